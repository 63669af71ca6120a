#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/gui/event_handlers.h"
#include "script/lua_handles.h"
#include "ui/ui_ex_helper.h"

#include <string_view>
#include <vector>

namespace kv::engine {
class RectTransform;
class ScrollRect;
}  // namespace kv::engine

namespace kv {

/// Tells the script when each item of a scroll view's content comes into the viewport or leaves it, with (inView,
/// child). It watches the children active at its first frame, against the viewport where it stood then, and
/// tests only the neighbourhood of the first children in view each frame.
class UIPageEnterExitCallback final : public engine::Component {
public:
    static constexpr std::string_view kName = "UIPageEnterExitCallback";

    void Init(script::LuaFunction funcCallback);

    void OnStart() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

    bool inited() const { return m_inited; }

private:
    void InitialFlags();
    bool checkChildInViewAndNotifyChange(int index);
    void Notify(bool inView, engine::RectTransform& child);

    engine::Ref<engine::ScrollRect> m_scrollRect;
    std::vector<engine::Ref<engine::RectTransform>> activeChildren;
    std::vector<bool> activeChildrenInViewFlag;
    UIExHelper::Corners viewPortWorldCorners{};
    bool m_inited = false;
    script::LuaFunction funcCallback;
};

/// Forwards every change of the scroll view on its object to the script, with whether a drag is under way:
/// (isDraging, normalised position).
class ScrollViewListener final : public engine::Component,
                                 public engine::IBeginDragHandler,
                                 public engine::IDragHandler,
                                 public engine::IEndDragHandler {
public:
    static constexpr std::string_view kName = "ScrollViewListener";

    void Init(script::LuaFunction onChange);

    /// The scroll view moves its content on the first drag event, before this component hears of it: the drag
    /// counts from its beginning.
    void OnBeginDrag(engine::PointerEventData& data) override { OnDrag(data); }
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;
    void OnDestroy() override;

    bool isDraging = false;

private:
    engine::Ref<engine::ScrollRect> m_scrollRect;
    int m_listener = -1;
    script::LuaFunction luafuncOnScrollValueChange;
};

}  // namespace kv
