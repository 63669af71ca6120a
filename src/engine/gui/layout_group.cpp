/*
 * Arranges child elements in rows, columns or grids, and resizes elements to the space their
 * content asks for. The horizontal input pass collects the children into m_rectChildren and stores
 * the width totals; the vertical input pass and both placing passes reuse that list, so the
 * horizontal input pass has to come first. The placing passes compare the stored totals or cell
 * sizes with the element's real rectangle and move children through SetChildAlongAxis. Setters do
 * no layout themselves: they store a value and call SetDirty, which marks the element at the
 * GuiSystem.
 */
#include "engine/gui/layout_group.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/gui/gui_system.h"

#include <algorithm>
#include <cmath>

namespace kv::engine {

// --- LayoutGroup ---

void LayoutGroup::SetPadding(RectOffset padding) {
    m_paddingLeft = padding.left;
    m_paddingRight = padding.right;
    m_paddingTop = padding.top;
    m_paddingBottom = padding.bottom;
    SetDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor alignment) {
    m_childAlignment = alignment;
    SetDirty();
}

// Does nothing without a rectangle, while the engine is not running, or while the component or its
// object is being destroyed. GuiSystem::Current() is reached only once all of these checks have
// passed.
void LayoutGroup::SetDirty() {
    auto* rect = rectTransform();
    if (rect && Engine::Running() && !IsDestroying() && !sceneObject().IsDestroying())
        GuiSystem::Current().MarkLayoutForRebuild(*rect);
}

void LayoutGroup::OnEnable() {
    GuiSystem::Current().RegisterLayoutGroup(*this);
    SetDirty();
}

void LayoutGroup::OnDisable() {
    // The service is looked up and may be absent here, whereas OnEnable takes it for granted.
    if (auto* system = Engine::Current().FindService<GuiSystem>()) system->UnregisterLayoutGroup(*this);
    SetDirty();
}

// Rebuilds both child lists from scratch. The filter has to stay the same as in ChildrenChanged,
// or that method would report a change after every pass.
void LayoutGroup::CalculateLayoutInputHorizontal() {
    m_rectChildren.clear();
    m_lastChildren.clear();
    for (auto* child : transform().children()) {
        auto* rect = dynamic_cast<RectTransform*>(child);
        if (!rect || !child->sceneObject().activeInHierarchy() || child->sceneObject().IsDestroying()) continue;
        // Children that ignore layout are remembered too, because ChildrenChanged does not ask
        // about that setting; only m_rectChildren leaves them out.
        m_lastChildren.push_back(child);
        if (!layout_utility::IgnoresLayout(*rect)) m_rectChildren.push_back(rect);
    }
}

// Compares the current children with m_lastChildren position by position. If the last pass saw A,
// B, C and now A, C remain, C meets B at index 1 and the answer is true; if A, B remain, the loop
// finds no difference and the final count, 2 against 3, reveals it. The stored pointers are
// compared but not dereferenced.
bool LayoutGroup::ChildrenChanged() const {
    size_t seen = 0;
    for (auto* child : transform().children()) {
        if (!dynamic_cast<RectTransform*>(child) || !child->sceneObject().activeInHierarchy() ||
            child->sceneObject().IsDestroying())
            continue;
        if (seen >= m_lastChildren.size() || m_lastChildren[seen] != child) return true;
        ++seen;
    }
    return seen != m_lastChildren.size();
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    m_totalMin[axis] = min;
    m_totalPreferred[axis] = preferred;
    m_totalFlexible[axis] = flexible;
}

Vector2 LayoutGroup::rectSize() const {
    auto* rect = rectTransform();
    return rect ? rect->rect().size() : Vector2(0);
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    // The vertical fraction is turned round because offsets on axis 1 count downwards from the top
    // edge, while the fraction is measured the other way.
    return axis == 0 ? AnchorFractionX(m_childAlignment) : 1.0f - AnchorFractionY(m_childAlignment);
}

// Spreads the space left over according to the alignment. With width 300, padding 10 left and 20
// right, content 170 and alignment 0.5, the surplus is 100 and the start is 10 + 50 = 60. Content
// that is too large gives a negative surplus, so centred content sticks out on both sides.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const RectOffset pad = padding();
    const float required =
        requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? pad.horizontal() : pad.vertical());
    const float surplus = rectSize()[axis] - required;
    return static_cast<float>(axis == 0 ? pad.left : pad.top) + surplus * GetAlignmentOnAxis(axis);
}

// A negative size means that the child keeps its own; it is then only read, to work out where the
// pivot goes.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float size) {
    const float used = size >= 0 ? size : child.rect().size()[axis];
    Vector2 anchorMin = child.anchorMin(), anchorMax = child.anchorMax();
    // Both anchors meet on one edge, so that sizeDelta on this axis is the size itself and not a
    // difference from the parent's size.
    anchorMin[axis] = anchorMax[axis] = axis == 0 ? 0.0f : 1.0f;  // from the left, from the top
    child.SetAnchors(anchorMin, anchorMax);
    if (size >= 0) {
        Vector2 delta = child.sizeDelta();
        delta[axis] = size;
        child.SetSizeDelta(delta);
    }
    Vector2 anchored = child.anchoredPosition();
    // The anchored position refers to the pivot, not to the child's edge. Position 20, width 100
    // and pivot 0.5 give 70. Vertically, y grows upwards while position counts down: position 20,
    // height 40 and pivot 0.25 give -20 - 30 = -50.
    anchored[axis] = axis == 0 ? position + used * child.pivot().x : -position - used * (1 - child.pivot().y);
    child.SetAnchoredPosition(anchored);
}

// --- HorizontalOrVerticalLayoutGroup ---

void HorizontalOrVerticalLayoutGroup::SetSpacing(float spacing) {
    m_spacing = spacing;
    SetDirty();
}

void HorizontalOrVerticalLayoutGroup::SetChildForceExpand(bool width, bool height) {
    m_childForceExpandWidth = width;
    m_childForceExpandHeight = height;
    SetDirty();
}

void HorizontalOrVerticalLayoutGroup::SetChildControlSize(bool width, bool height) {
    m_childControlWidth = width;
    m_childControlHeight = height;
    SetDirty();
}

// A child whose size is not controlled counts as rigid: its present size is both minimum and
// preferred. Force expand still gives it a flexible share of at least 1, which widens its cell but
// not the child.
void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform& child, int axis, bool controlSize, bool forceExpand,
                                                    float& min, float& preferred, float& flexible) const {
    if (controlSize) {
        min = layout_utility::GetMinSize(child, axis);
        preferred = layout_utility::GetPreferredSize(child, axis);
        flexible = layout_utility::GetFlexibleSize(child, axis);
    } else {
        min = preferred = child.rect().size()[axis];
        flexible = 0;
    }
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

// Adds up what the children need on one axis and stores it for SetChildrenAlongAxis and for the
// groups or fitters that ask.
void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const RectOffset pad = padding();
    const float combinedPadding = static_cast<float>(axis == 0 ? pad.horizontal() : pad.vertical());
    const bool controlSize = axis == 0 ? m_childControlWidth : m_childControlHeight;
    const bool forceExpand = axis == 0 ? m_childForceExpandWidth : m_childForceExpandHeight;
    // True when the axis runs across the line of children: the height of a row or the width of a
    // column. There the largest child decides; along the line the children add up.
    const bool alongOtherAxis = isVertical != (axis == 1);

    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    for (auto* child : m_rectChildren) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + m_spacing;
            totalPreferred += preferred + m_spacing;
            totalFlexible += flexible;
        }
    }
    // The loop added a gap after each child, one more than lies between them. Padding 10, widths
    // 50 and 30 and spacing 5 give 10 + 55 + 35 - 5 = 95. Without children no gap was added, so
    // none is taken off.
    if (!alongOtherAxis && !m_rectChildren.empty()) {
        totalMin -= m_spacing;
        totalPreferred -= m_spacing;
    }
    // Preferred is raised to the minimum at least, which keeps the division by their difference in
    // SetChildrenAlongAxis from turning negative.
    SetLayoutInputForAxis(totalMin, std::max(totalMin, totalPreferred), totalFlexible, axis);
}

// Needs the totals that CalcAlongAxis stored for the same axis, and the same isVertical value.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const RectOffset pad = padding();
    const float size = rectSize()[axis];
    const bool controlSize = axis == 0 ? m_childControlWidth : m_childControlHeight;
    const bool forceExpand = axis == 0 ? m_childForceExpandWidth : m_childForceExpandHeight;
    const float alignment = GetAlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical != (axis == 1);

    if (alongOtherAxis) {
        const float innerSize = size - static_cast<float>(axis == 0 ? pad.horizontal() : pad.vertical());
        for (auto* child : m_rectChildren) {
            float min, preferred, flexible;
            GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
            // Across the line each child is sized on its own. With size 100 and padding 20, a
            // child with minimum 20 and preferred 50 gets 50, but 80 if it is flexible.
            const float required = std::clamp(innerSize, min, flexible > 0 ? size : std::max(min, preferred));
            const float start = GetStartOffset(axis, required);
            if (controlSize) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                // The child keeps its size and is aligned inside the cell it was granted.
                const float offsetInCell = (required - child->rect().size()[axis]) * alignment;
                SetChildAlongAxis(*child, axis, start + offsetInCell);
            }
        }
        return;
    }

    const float totalMin = axis == 0 ? minWidth() : minHeight();
    const float totalPreferred = axis == 0 ? preferredWidth() : preferredHeight();
    const float totalFlexible = axis == 0 ? flexibleWidth() : flexibleHeight();
    float position = static_cast<float>(axis == 0 ? pad.left : pad.top);
    // With no flexible child to take up the spare space, the line as a whole is aligned.
    // GetStartOffset adds the padding itself, so it is subtracted from the total first.
    if (totalFlexible == 0 && totalPreferred < size)
        position =
            GetStartOffset(axis, totalPreferred - static_cast<float>(axis == 0 ? pad.horizontal() : pad.vertical()));
    float minToPreferred = 0;
    // Says how far all children grow from minimum to preferred: totals 100 and 200 in a size of
    // 150 give 0.5. Below the total minimum it stays 0 and the children overflow. Equal totals are
    // skipped, as they would divide by zero.
    if (totalMin != totalPreferred)
        minToPreferred = std::clamp((size - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f);
    float perFlexible = 0;
    // Space beyond the preferred total is shared by flexible weight: size 300, preferred 200 and
    // total weight 2 give 50 for each unit.
    if (size > totalPreferred && totalFlexible > 0) perFlexible = (size - totalPreferred) / totalFlexible;

    for (auto* child : m_rectChildren) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        const float childSize = min + (preferred - min) * minToPreferred + flexible * perFlexible;
        if (controlSize) {
            SetChildAlongAxis(*child, axis, position, childSize);
        } else {
            const float offsetInCell = (childSize - child->rect().size()[axis]) * alignment;
            SetChildAlongAxis(*child, axis, position + offsetInCell);
        }
        // Advances by the cell and not by the child's real size, so an uncontrolled child does not
        // shift those after it.
        position += childSize + m_spacing;
    }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    // The base pass must come first, since CalcAlongAxis reads the m_rectChildren it fills.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}

// --- GridLayoutGroup ---

void GridLayoutGroup::Describe(ComponentTypeBuilder<GridLayoutGroup>& type) {
    DescribeGroup(type);
    type.Field("cellSize", &GridLayoutGroup::m_cellSize)
        .Field("spacing", &GridLayoutGroup::m_spacing)
        .Field("startCorner", &GridLayoutGroup::m_startCorner)
        .Field("startAxis", &GridLayoutGroup::m_startAxis)
        .Field("constraint", &GridLayoutGroup::m_constraint)
        .Field("constraintCount", &GridLayoutGroup::m_constraintCount);
}

void GridLayoutGroup::SetCellSize(Vector2 size) {
    m_cellSize = size;
    SetDirty();
}

void GridLayoutGroup::SetSpacing(Vector2 spacing) {
    m_spacing = spacing;
    SetDirty();
}

void GridLayoutGroup::SetStart(Corner corner, Axis axis) {
    m_startCorner = corner;
    m_startAxis = axis;
    SetDirty();
}

void GridLayoutGroup::SetConstraint(Constraint constraint, int count) {
    m_constraint = constraint;
    // At least 1, because the count serves as a divisor when rows or columns are worked out.
    m_constraintCount = std::max(1, count);
    SetDirty();
}

namespace {
// Divides rounding up, without floating point: 7 by 3 is (7 + 2) / 3 = 3, and a count of 0 gives
// 0. The divisor must be positive.
int CeilDiv(size_t count, int by) {
    return static_cast<int>((count + static_cast<size_t>(by) - 1) / static_cast<size_t>(by));
}
}  // namespace

namespace {
// How many cells of a size (and gap) fit into the space: at least one, also for sizes that are no numbers.
int CellsThatFit(float available, float cell, float gap) {
    // The last cell needs no gap after it, so one gap is added to the space: 320 with cells of 100
    // and gaps of 10 gives 330 / 110 = 3. The small addend keeps rounding errors from losing a
    // cell that fits exactly.
    const float fit = std::floor((available + gap + 0.001f) / (cell + gap));
    // The cap is applied before the cast, because converting a float beyond the range of int is
    // undefined.
    return std::isfinite(fit) && fit >= 1 ? static_cast<int>(std::min(fit, 100000.0f)) : 1;
}
}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const size_t count = m_rectChildren.size();
    int minColumns = 1, preferredColumns = 1;
    if (m_constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = m_constraintCount;
    } else if (m_constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(count, m_constraintCount);
    } else {
        // Without a constraint the preferred shape is about square: 10 children ask for 4 columns,
        // while the minimum stays at one.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    }
    auto width = [&](int columns) {
        return static_cast<float>(padding().horizontal()) + (m_cellSize.x + m_spacing.x) * static_cast<float>(columns) -
               m_spacing.x;
    };
    SetLayoutInputForAxis(width(minColumns), width(preferredColumns), -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const size_t count = m_rectChildren.size();
    int rows = 1;
    if (m_constraint == Constraint::FixedColumnCount) {
        rows = CeilDiv(count, m_constraintCount);
    } else if (m_constraint == Constraint::FixedRowCount) {
        rows = m_constraintCount;
    } else {
        // The number of columns follows from the element's actual width, so that width has to be
        // set before this pass. At 320 wide, with cells of 100 and gaps of 10, 7 children take 3
        // columns and so 3 rows.
        const int columns =
            CellsThatFit(rectSize().x - static_cast<float>(padding().horizontal()), m_cellSize.x, m_spacing.x);
        rows = CeilDiv(count, columns);
    }
    const float height = static_cast<float>(padding().vertical()) +
                         (m_cellSize.y + m_spacing.y) * static_cast<float>(rows) - m_spacing.y;
    SetLayoutInputForAxis(height, height, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    // Sizes are set in the horizontal pass; positions need both axes, so they are set in the vertical one.
    if (axis == 0) {
        for (auto* child : m_rectChildren) {
            SetChildAlongAxis(*child, 0, 0, m_cellSize.x);
            SetChildAlongAxis(*child, 1, 0, m_cellSize.y);
        }
        return;
    }
    const Vector2 size = rectSize();
    const auto count = static_cast<int>(m_rectChildren.size());
    int cellsX = 1, cellsY = 1;
    if (m_constraint == Constraint::FixedColumnCount) {
        cellsX = m_constraintCount;
        cellsY = count > 0 ? (count + cellsX - 1) / cellsX : 1;
    } else if (m_constraint == Constraint::FixedRowCount) {
        cellsY = m_constraintCount;
        cellsX = count > 0 ? (count + cellsY - 1) / cellsY : 1;
    } else {
        cellsX = CellsThatFit(size.x - static_cast<float>(padding().horizontal()), m_cellSize.x, m_spacing.x);
        cellsY = CellsThatFit(size.y - static_cast<float>(padding().vertical()), m_cellSize.y, m_spacing.y);
    }
    // Relies on the order of the Corner values: the remainder is 1 for the right-hand corners and
    // the quotient is 1 for the lower ones.
    const int cornerX = static_cast<int>(m_startCorner) % 2;
    const int cornerY = static_cast<int>(m_startCorner) / 2;
    int perMainAxis, actualX, actualY;
    if (m_startAxis == Axis::Horizontal) {
        perMainAxis = cellsX;
        actualX = std::clamp(cellsX, 1, std::max(1, count));
        // Only lines that hold children count, so that the occupied block is aligned and not the
        // whole grid: 5 children with 3 cells per row and room for 4 rows use 2 rows.
        actualY = std::clamp(cellsY, 1, std::max(1, (count + perMainAxis - 1) / perMainAxis));
    } else {
        perMainAxis = cellsY;
        actualY = std::clamp(cellsY, 1, std::max(1, count));
        actualX = std::clamp(cellsX, 1, std::max(1, (count + perMainAxis - 1) / perMainAxis));
    }
    const Vector2 required(static_cast<float>(actualX) * m_cellSize.x + static_cast<float>(actualX - 1) * m_spacing.x,
                           static_cast<float>(actualY) * m_cellSize.y + static_cast<float>(actualY - 1) * m_spacing.y);
    const Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
    for (int i = 0; i < count; ++i) {
        int x, y;
        if (m_startAxis == Axis::Horizontal) {
            x = i % perMainAxis;
            y = i / perMainAxis;
        } else {
            x = i / perMainAxis;
            y = i % perMainAxis;
        }
        // Cells are numbered from the upper left and then mirrored for the other corners: with 3
        // columns, column 0 becomes 2.
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        auto& child = *m_rectChildren[static_cast<size_t>(i)];
        SetChildAlongAxis(child, 0, start.x + (m_cellSize.x + m_spacing.x) * static_cast<float>(x), m_cellSize.x);
        SetChildAlongAxis(child, 1, start.y + (m_cellSize.y + m_spacing.y) * static_cast<float>(y), m_cellSize.y);
    }
}

// --- ContentSizeFitter ---

void ContentSizeFitter::Describe(ComponentTypeBuilder<ContentSizeFitter>& type) {
    type.Field("horizontalFit", &ContentSizeFitter::m_horizontalFit)
        .Field("verticalFit", &ContentSizeFitter::m_verticalFit);
}

void ContentSizeFitter::SetHorizontalFit(FitMode fit) {
    m_horizontalFit = fit;
    SetDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode fit) {
    m_verticalFit = fit;
    SetDirty();
}

void ContentSizeFitter::SetDirty() {
    auto* rect = rectTransform();
    if (rect && Engine::Running() && !IsDestroying() && !sceneObject().IsDestroying())
        GuiSystem::Current().MarkLayoutForRebuild(*rect);
}

// Sets one axis of its own rectangle from the layout size reported for the same element; an
// unconstrained axis is left as it is.
void ContentSizeFitter::Fit(int axis) {
    auto* rect = rectTransform();
    const FitMode fit = axis == 0 ? m_horizontalFit : m_verticalFit;
    if (!rect || fit == FitMode::Unconstrained) return;
    const float size = fit == FitMode::MinSize ? layout_utility::GetMinSize(*rect, axis)
                                               : layout_utility::GetPreferredSize(*rect, axis);
    rect->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

}  // namespace kv::engine
