#pragma once

#include "engine/core/component_type.h"
#include "engine/core/enum_names.h"
#include "engine/gui/layout_element.h"
#include "engine/gui/text_anchor.h"

#include <vector>

namespace kv::engine {

/// Space kept free inside a layout group's rectangle.
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

/// Places the active direct children of its element (those that do not ignore layout) and reports the space
/// they need, so that groups nest and size fitters can fit them.
class LayoutGroup : public UiBehaviour, public ILayoutElement, public ILayoutController {
public:
    RectOffset padding() const { return {m_paddingLeft, m_paddingRight, m_paddingTop, m_paddingBottom}; }
    void SetPadding(RectOffset padding);
    TextAnchor childAlignment() const { return m_childAlignment; }
    void SetChildAlignment(TextAnchor alignment);

    void CalculateLayoutInputHorizontal() override;
    float minWidth() const override { return m_totalMin[0]; }
    float preferredWidth() const override { return m_totalPreferred[0]; }
    float flexibleWidth() const override { return m_totalFlexible[0]; }
    float minHeight() const override { return m_totalMin[1]; }
    float preferredHeight() const override { return m_totalPreferred[1]; }
    float flexibleHeight() const override { return m_totalFlexible[1]; }

    /// The children laid out at the last pass.
    const std::vector<RectTransform*>& rectChildren() const { return m_rectChildren; }
    /// Whether the set or order of laid-out children differs from the last pass (checked before each drawing).
    bool ChildrenChanged() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override { SetDirty(); }

protected:
    template <class T>
    static void DescribeGroup(ComponentTypeBuilder<T>& type) {
        type.Field("paddingLeft", static_cast<int T::*>(&T::m_paddingLeft))
            .Field("paddingRight", static_cast<int T::*>(&T::m_paddingRight))
            .Field("paddingTop", static_cast<int T::*>(&T::m_paddingTop))
            .Field("paddingBottom", static_cast<int T::*>(&T::m_paddingBottom))
            .Field("childAlignment", static_cast<TextAnchor T::*>(&T::m_childAlignment));
    }

    void SetDirty();
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    /// Places a child along an axis from the upper left corner, and sizes it when a size is given.
    void SetChildAlongAxis(RectTransform& child, int axis, float position, float size = -1);
    /// Where content needing this much space (padding excluded) starts along the axis, after alignment.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float GetAlignmentOnAxis(int axis) const;
    Vector2 rectSize() const;

    int m_paddingLeft = 0, m_paddingRight = 0, m_paddingTop = 0, m_paddingBottom = 0;
    TextAnchor m_childAlignment = TextAnchor::UpperLeft;
    std::vector<RectTransform*> m_rectChildren;

private:
    std::vector<const Transform*> m_lastChildren;
    Vector2 m_totalMin{0}, m_totalPreferred{0}, m_totalFlexible{0};
};

/// Places children in a row or a column, with spacing, optionally sizing them from their layout sizes and giving
/// them the free space.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return m_spacing; }
    void SetSpacing(float spacing);
    void SetChildForceExpand(bool width, bool height);
    void SetChildControlSize(bool width, bool height);

protected:
    template <class T>
    static void DescribeLine(ComponentTypeBuilder<T>& type) {
        DescribeGroup(type);
        type.Field("spacing", static_cast<float T::*>(&T::m_spacing))
            .Field("childForceExpandWidth", static_cast<bool T::*>(&T::m_childForceExpandWidth))
            .Field("childForceExpandHeight", static_cast<bool T::*>(&T::m_childForceExpandHeight))
            .Field("childControlWidth", static_cast<bool T::*>(&T::m_childControlWidth))
            .Field("childControlHeight", static_cast<bool T::*>(&T::m_childControlHeight));
    }
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

    float m_spacing = 0;
    bool m_childForceExpandWidth = true;
    bool m_childForceExpandHeight = true;
    bool m_childControlWidth = false;
    bool m_childControlHeight = false;

private:
    void GetChildSizes(RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min, float& preferred,
                       float& flexible) const;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    static void Describe(ComponentTypeBuilder<HorizontalLayoutGroup>& type) { DescribeLine(type); }
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    static void Describe(ComponentTypeBuilder<VerticalLayoutGroup>& type) { DescribeLine(type); }
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

/// Places children in cells of one size, filling rows or columns from a chosen corner.
class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    static void Describe(ComponentTypeBuilder<GridLayoutGroup>& type);

    Vector2 cellSize() const { return m_cellSize; }
    void SetCellSize(Vector2 size);
    Vector2 spacing() const { return m_spacing; }
    void SetSpacing(Vector2 spacing);
    void SetStart(Corner corner, Axis axis);
    void SetConstraint(Constraint constraint, int count);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

private:
    void SetCellsAlongAxis(int axis);

    Vector2 m_cellSize{100, 100};
    Vector2 m_spacing{0, 0};
    Corner m_startCorner = Corner::UpperLeft;
    Axis m_startAxis = Axis::Horizontal;
    Constraint m_constraint = Constraint::Flexible;
    int m_constraintCount = 2;
};

/// Sizes its own element to the least or preferred size of what it holds.
class ContentSizeFitter final : public UiBehaviour, public ILayoutController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    static void Describe(ComponentTypeBuilder<ContentSizeFitter>& type);

    FitMode horizontalFit() const { return m_horizontalFit; }
    FitMode verticalFit() const { return m_verticalFit; }
    void SetHorizontalFit(FitMode fit);
    void SetVerticalFit(FitMode fit);

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }
    void OnRectTransformDimensionsChange() override { SetDirty(); }

private:
    void Fit(int axis);
    void SetDirty();

    FitMode m_horizontalFit = FitMode::Unconstrained;
    FitMode m_verticalFit = FitMode::Unconstrained;
};

// The names of the enumerations above that component fields hold, for the component reference.
inline constexpr EnumName kGridCornerNames[] = {
    {0, "UpperLeft"}, {1, "UpperRight"}, {2, "LowerLeft"}, {3, "LowerRight"}};
template <>
inline constexpr std::span<const EnumName> kEnumNames<GridLayoutGroup::Corner> = kGridCornerNames;

inline constexpr EnumName kGridAxisNames[] = {{0, "Horizontal"}, {1, "Vertical"}};
template <>
inline constexpr std::span<const EnumName> kEnumNames<GridLayoutGroup::Axis> = kGridAxisNames;

inline constexpr EnumName kGridConstraintNames[] = {{0, "Flexible"}, {1, "FixedColumnCount"}, {2, "FixedRowCount"}};
template <>
inline constexpr std::span<const EnumName> kEnumNames<GridLayoutGroup::Constraint> = kGridConstraintNames;

inline constexpr EnumName kFitModeNames[] = {{0, "Unconstrained"}, {1, "MinSize"}, {2, "PreferredSize"}};
template <>
inline constexpr std::span<const EnumName> kEnumNames<ContentSizeFitter::FitMode> = kFitModeNames;

}  // namespace kv::engine
