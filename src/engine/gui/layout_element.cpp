/*
 * Supplies the sizes that layout groups work with and runs the layout passes over a tree of
 * rectangles. A changed LayoutElement marks its own rectangle and its parent's for rebuilding
 * through the GUI system. The size queries in layout_utility merge the answers of an object's
 * enabled layout components into one value per axis. RebuildLayout does the actual work, one axis
 * after the other.
 */
#include "engine/gui/layout_element.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/layout_group.h"

#include <algorithm>

namespace kv::engine {

void LayoutElement::Describe(ComponentTypeBuilder<LayoutElement>& type) {
    type.Field("ignoreLayout", &LayoutElement::m_ignoreLayout)
        .Field("minWidth", &LayoutElement::m_minWidth)
        .Field("minHeight", &LayoutElement::m_minHeight)
        .Field("preferredWidth", &LayoutElement::m_preferredWidth)
        .Field("preferredHeight", &LayoutElement::m_preferredHeight)
        .Field("flexibleWidth", &LayoutElement::m_flexibleWidth)
        .Field("flexibleHeight", &LayoutElement::m_flexibleHeight)
        .Field("layoutPriority", &LayoutElement::m_layoutPriority);
}

void LayoutElement::SetIgnoreLayout(bool ignore) {
    if (ignore == m_ignoreLayout) return;
    m_ignoreLayout = ignore;
    SetDirty();
}

void LayoutElement::SetLayoutPriority(int priority) {
    m_layoutPriority = priority;
    SetDirty();
}

void LayoutElement::Set(float& field, float value) {
    // Setting the same value again causes no rebuild.
    if (field == value) return;
    field = value;
    SetDirty();
}

void LayoutElement::SetDirty() {
    auto* rect = rectTransform();
    // OnDisable comes here too, so it may run while the object or the engine is going away;
    // nothing is marked then.
    if (!rect || !Engine::Running() || IsDestroying() || sceneObject().IsDestroying()) return;
    GuiSystem::Current().MarkLayoutForRebuild(*rect);
    // An element that leaves or joins a layout changes its old parent's layout too.
    if (auto* parent = dynamic_cast<RectTransform*>(rect->parent())) GuiSystem::Current().MarkLayoutForRebuild(*parent);
}

namespace layout_utility {
namespace {

// The winning opinion among the layout element components of the object, or the fallback.
float LayoutProperty(const RectTransform& rect, float (ILayoutElement::*property)() const, float fallback) {
    float value = fallback;
    int priority = -1000;
    for (auto& component : rect.sceneObject().components()) {
        auto* element = dynamic_cast<ILayoutElement*>(component.get());
        if (!element || !component->IsActiveAndEnabled()) continue;
        const float candidate = (element->*property)();
        // Skipped before priorities are compared, so a component with no opinion never hides one
        // of lower priority.
        if (candidate < 0) continue;
        const int candidatePriority = element->layoutPriority();
        // Priority beats size: a preferred width of 80 at priority 1 wins over 120 at priority 0.
        // At equal priority the larger value wins, in whatever order the components stand.
        if (candidatePriority > priority) {
            value = candidate;
            priority = candidatePriority;
        } else if (candidatePriority == priority) {
            value = std::max(value, candidate);
        }
    }
    return value;
}

}  // namespace

float GetMinSize(const RectTransform& rect, int axis) {
    return LayoutProperty(rect, axis == 0 ? &ILayoutElement::minWidth : &ILayoutElement::minHeight, 0);
}

float GetPreferredSize(const RectTransform& rect, int axis) {
    const float preferred =
        LayoutProperty(rect, axis == 0 ? &ILayoutElement::preferredWidth : &ILayoutElement::preferredHeight, 0);
    // The preferred size is never below the least one: minimum 50 with preferred 30 gives 50.
    return std::max(GetMinSize(rect, axis), preferred);
}

float GetFlexibleSize(const RectTransform& rect, int axis) {
    return LayoutProperty(rect, axis == 0 ? &ILayoutElement::flexibleWidth : &ILayoutElement::flexibleHeight, 0);
}

bool IgnoresLayout(const RectTransform& rect) {
    auto* element = rect.sceneObject().GetComponent<LayoutElement>();
    return element && element->IsActiveAndEnabled() && element->ignoreLayout();
}

}  // namespace layout_utility

namespace {

bool HasLayoutGroup(const Transform& transform) {
    auto* group = transform.sceneObject().GetComponent<LayoutGroup>();
    return group && group->IsActiveAndEnabled();
}

template <class Visit>
void PostOrder(Transform& at, Visit visit) {
    // An inactive object ends the walk for its whole subtree, so it is neither measured nor
    // placed.
    if (!at.sceneObject().activeInHierarchy()) return;
    for (auto* child : at.children()) PostOrder(*child, visit);
    visit(at);
}

template <class Visit>
void PreOrder(Transform& at, Visit visit) {
    if (!at.sceneObject().activeInHierarchy()) return;
    visit(at);
    for (auto* child : at.children()) PreOrder(*child, visit);
}

void LayoutAxis(RectTransform& root, int axis) {
    // Children are measured before their parent, whose own sizes may be built from theirs.
    PostOrder(root, [axis](Transform& at) {
        for (auto& component : at.sceneObject().components())
            if (auto* element = dynamic_cast<ILayoutElement*>(component.get());
                element && component->IsActiveAndEnabled()) {
                if (axis == 0)
                    element->CalculateLayoutInputHorizontal();
                else
                    element->CalculateLayoutInputVertical();
            }
    });
    // Parents go first here, so a child's controllers run after the parent's have set its
    // rectangle and can divide the final size.
    PreOrder(root, [axis](Transform& at) {
        for (auto& component : at.sceneObject().components())
            if (auto* controller = dynamic_cast<ILayoutController*>(component.get());
                controller && component->IsActiveAndEnabled()) {
                if (axis == 0)
                    controller->SetLayoutHorizontal();
                else
                    controller->SetLayoutVertical();
            }
    });
}

}  // namespace

RectTransform& FindLayoutRoot(RectTransform& rect) {
    RectTransform* root = &rect;
    while (auto* parent = dynamic_cast<RectTransform*>(root->parent())) {
        // The first parent without an enabled group ends the climb, even if one further up has a
        // group. With groups on Panel and Row, a label in Panel/Row leads to Panel; with a group
        // on Row alone, to Row.
        if (!HasLayoutGroup(*parent)) break;
        root = parent;
    }
    return *root;
}

void RebuildLayout(RectTransform& root) {
    // Widths are final before heights are measured, so a height that depends on the width, such as
    // that of wrapped text, can be worked out from it.
    LayoutAxis(root, 0);
    LayoutAxis(root, 1);
}

}  // namespace kv::engine
