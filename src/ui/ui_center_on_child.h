#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/gui/event_handlers.h"
#include "script/lua_handles.h"

#include <functional>
#include <string_view>
#include <vector>

namespace kv::engine {
class RectTransform;
class ScrollRect;
}  // namespace kv::engine

namespace kv {

/// What both paged views share: the scroll view, its pages, the glide to a page after a drag, and the script
/// callback told the page index.
class PagedScrollView : public engine::Component,
                        public engine::IEndDragHandler,
                        public engine::IDragHandler,
                        public engine::IScrollHandler {
public:
    void SetFuncCallback(script::LuaFunction func) { funcCallback = std::move(func); }

    void OnDrag(engine::PointerEventData&) override { bStatrMove = false; }
    void OnScroll(engine::PointerEventData&) override { bStatrMove = false; }
    void OnLateUpdate() override;
    void OnDestroy() override { funcCallback = {}; }

    bool inited() const { return bInited; }
    bool gliding() const { return bStatrMove; }
    int index() const { return iIndex; }
    int pageCount() const { return iChildNum; }
    float glideTarget() const { return fNearPos; }

    /// Invoked when a glide ends.
    std::function<void()> onMoveFinished;

protected:
    explicit PagedScrollView(float speed) : fSpeed(speed) {}

    /// The content's position on the scroll axis, as this form reads and writes it.
    virtual float ContentPosition() const = 0;
    virtual void SetContentPosition(float position) = 0;
    void Report();
    /// Prepares the scroll view for paging; false without one.
    bool TakeScrollView();

    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::RectTransform> rectTranContent;
    int iChildNum = 0;
    float fNearPos = 0;
    std::vector<float> arrCenterPoint;
    std::vector<engine::Ref<engine::RectTransform>> listChild;
    bool bStatrMove = false;
    bool bIsHorizontal = false;
    bool bInited = false;
    int iIndex = 0;
    float fItemSpece = 1;
    float fSpeed;
    float fScorllRate = 0.1f;
    script::LuaFunction funcCallback;
};

/// The first paged view: page centres from the pages' anchored positions and the scroll view's own size. Only
/// the current page and its neighbours stay active, and it can jump to a page.
class UICenterOnChild final : public PagedScrollView {
public:
    static constexpr std::string_view kName = "UICenterOnChild";
    UICenterOnChild() : PagedScrollView(150) {}

    void OnCreate() override;
    void Init();
    void Reset(int index);
    void SetPageActive(int index);
    void OnEndDrag(engine::PointerEventData& data) override;

private:
    float getNearPos(float pos);
    float ContentPosition() const override;
    void SetContentPosition(float position) override;
};

/// The second paged view: pages and the viewport's centre measured in the content's own space; it leaves page
/// activity alone and offers previous, next and instant page moves.
class UICenterOnChildV2 final : public PagedScrollView {
public:
    static constexpr std::string_view kName = "UICenterOnChildV2";
    UICenterOnChildV2() : PagedScrollView(100) {}

    void OnCreate() override;
    void Init();
    void MoveToPrePage();
    void MoveToNextPage();
    void ShowPageInstant(int newPageIndex);
    void OnEndDrag(engine::PointerEventData& data) override;

    std::vector<engine::RectTransform*> getActiveChildren() const;
    float getViewPortCenterInContentSpace();
    float getContentPreTargetPos();
    float getContentNextTargetPos();
    float getContentNearTargetPos();

private:
    float TargetOf(int page);
    void MoveToPage(int page);
    float ContentPosition() const override;
    void SetContentPosition(float position) override;

    engine::Ref<engine::RectTransform> rectTranViewPort;
    engine::Vector2 viewPortRectCenter{0};
    engine::Vector3 viewPortRectCenterInContentSpace{0};
    bool m_hasParts = false;
};

}  // namespace kv
