#pragma once

#include "engine/core/component_type.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/ui_behaviour.h"

namespace kv::engine {

/// What an element asks of the layout that places it: least, preferred and flexible sizes per axis (negative:
/// no opinion). Among several on one object the highest priority with an opinion wins.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const { return -1; }
    virtual float preferredWidth() const { return -1; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return -1; }
    virtual float preferredHeight() const { return -1; }
    virtual float flexibleHeight() const { return -1; }
    virtual int layoutPriority() const { return 0; }
};

/// A component that sets rectangles during layout: the horizontal pass first, then the vertical one.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

/// Overrides the sizes the other components of its object report, or takes the object out of its parent's layout.
class LayoutElement final : public UiBehaviour, public ILayoutElement {
public:
    static void Describe(ComponentTypeBuilder<LayoutElement>& type);

    bool ignoreLayout() const { return m_ignoreLayout; }
    void SetIgnoreLayout(bool ignore);
    void SetMinWidth(float value) { Set(m_minWidth, value); }
    void SetMinHeight(float value) { Set(m_minHeight, value); }
    void SetPreferredWidth(float value) { Set(m_preferredWidth, value); }
    void SetPreferredHeight(float value) { Set(m_preferredHeight, value); }
    void SetFlexibleWidth(float value) { Set(m_flexibleWidth, value); }
    void SetFlexibleHeight(float value) { Set(m_flexibleHeight, value); }
    void SetLayoutPriority(int priority);

    float minWidth() const override { return m_minWidth; }
    float preferredWidth() const override { return m_preferredWidth; }
    float flexibleWidth() const override { return m_flexibleWidth; }
    float minHeight() const override { return m_minHeight; }
    float preferredHeight() const override { return m_preferredHeight; }
    float flexibleHeight() const override { return m_flexibleHeight; }
    int layoutPriority() const override { return m_layoutPriority; }

    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }

private:
    void Set(float& field, float value);
    void SetDirty();

    bool m_ignoreLayout = false;
    float m_minWidth = -1, m_minHeight = -1;
    float m_preferredWidth = -1, m_preferredHeight = -1;
    float m_flexibleWidth = -1, m_flexibleHeight = -1;
    int m_layoutPriority = 1;
};

/// Reads the layout sizes of an element from every layout element component on its object.
namespace layout_utility {
float GetMinSize(const RectTransform& rect, int axis);
float GetPreferredSize(const RectTransform& rect, int axis);
float GetFlexibleSize(const RectTransform& rect, int axis);
inline float GetMinWidth(const RectTransform& rect) { return GetMinSize(rect, 0); }
inline float GetPreferredWidth(const RectTransform& rect) { return GetPreferredSize(rect, 0); }
inline float GetMinHeight(const RectTransform& rect) { return GetMinSize(rect, 1); }
inline float GetPreferredHeight(const RectTransform& rect) { return GetPreferredSize(rect, 1); }
/// Whether a layout group leaves this child alone.
bool IgnoresLayout(const RectTransform& rect);
}  // namespace layout_utility

/// Lays out a layout root at once: sizes are gathered bottom up and rectangles set top down, widths before heights.
void RebuildLayout(RectTransform& root);
/// The element that a change of this one makes lay out: the topmost ancestor in an unbroken chain of layout groups.
RectTransform& FindLayoutRoot(RectTransform& rect);

}  // namespace kv::engine
