/*
 * Glides a scroll view's content until one page stands in the middle, in two forms that measure
 * positions differently. Init records a centre for each page; the end of a drag or a page move
 * picks iIndex, turns it into the target fNearPos and sets bStatrMove, and OnLateUpdate then
 * carries the content there frame by frame. The shared base runs the glide and the script report,
 * and reaches the content through the virtual ContentPosition and SetContentPosition. Until Init
 * succeeds, bInited stays false and no glide runs.
 */
#include "ui/ui_center_on_child.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/scroll_rect.h"
#include "script/value.h"
#include "ui/script_calls.h"

#include <algorithm>
#include <cmath>

namespace kv {

using engine::RectTransform;

void PagedScrollView::OnLateUpdate() {
    if (!bStatrMove || !bInited || !scrollRect) return;
    const float dt = engine::Engine::Current().time().deltaTime();
    // Each frame covers the share t of the remaining way, so the glide slows towards its end:
    // speed 150, elasticity 0.1 and a frame of 0.02 s give 0.3. The clamp to 1 keeps a long frame
    // from overshooting.
    const float t = std::clamp(fSpeed * scrollRect->elasticity() * dt, 0.0f, 1.0f);
    float position = ContentPosition();
    position += (fNearPos - position) * t;
    // Ever smaller steps would near the target without quite reaching it, so the last unit is
    // jumped. The flag is cleared before the callback, which may therefore start a new glide.
    if (std::abs(position - fNearPos) < 1) {
        SetContentPosition(fNearPos);
        bStatrMove = false;
        if (onMoveFinished) onMoveFinished();
        return;
    }
    SetContentPosition(position);
}

void PagedScrollView::Report() {
    // Calls a local copy, so the script may replace or clear funcCallback while it runs. The index
    // counts from 0.
    if (auto callback = funcCallback) CallScriptGuarded("paged view", [&] { callback(iIndex); });
}

bool PagedScrollView::TakeScrollView() {
    scrollRect = sceneObject().GetComponent<engine::ScrollRect>();
    if (!scrollRect) return false;
    // An elastic pull-back or inertia would move the content against the glide. The elasticity
    // value is still read, as a factor of the glide's speed.
    scrollRect->SetMovementType(engine::ScrollRect::MovementType::Unrestricted);
    scrollRect->SetInertia(false);
    bIsHorizontal = scrollRect->horizontal();
    return true;
}

// The first form

void UICenterOnChild::OnCreate() {
    if (sceneObject().GetComponent<engine::ScrollRect>()) Init();
}

void UICenterOnChild::Init() {
    iIndex = 0;
    if (!TakeScrollView()) return;
    rectTranContent = scrollRect->content();
    if (!rectTranContent) return;
    listChild.clear();
    arrCenterPoint.clear();
    auto* own = dynamic_cast<RectTransform*>(&transform());
    const auto size = own ? own->rect() : engine::Rect{};
    fItemSpece = bIsHorizontal ? size.width : size.height;
    // Both lists grow together, so one index serves a page and its centre.
    for (auto* child : rectTranContent->children()) {
        auto* page = dynamic_cast<RectTransform*>(child);
        if (!page || !child->sceneObject().activeInHierarchy()) continue;
        listChild.emplace_back(page);
        const auto anchored = page->anchoredPosition();
        // The content position that centres the page: in a view 400 wide, a page at x 600 gives
        // -(600 - 200) = -400.
        arrCenterPoint.push_back(bIsHorizontal ? -(anchored.x - size.width / 2) : -(size.height / 2 + anchored.y));
    }
    iChildNum = static_cast<int>(listChild.size());
    bInited = true;
}

float UICenterOnChild::ContentPosition() const {
    if (!rectTranContent) return 0;
    const auto anchored = rectTranContent->anchoredPosition();
    return bIsHorizontal ? anchored.x : anchored.y;
}

void UICenterOnChild::SetContentPosition(float position) {
    if (!rectTranContent) return;
    auto anchored = rectTranContent->anchoredPosition();
    (bIsHorizontal ? anchored.x : anchored.y) = position;
    rectTranContent->SetAnchoredPosition(anchored);
}

float UICenterOnChild::getNearPos(float pos) {
    if (iChildNum == 0) return 0;
    // In a horizontal view 400 wide with centres 0 and -400, dragging from page 0 to -50 gives d =
    // 50; 50 / 400 = 0.125 exceeds fScorllRate (0.1), so page 1 is chosen. One drag changes the
    // index by one at most, however long it was.
    const float d = arrCenterPoint[static_cast<size_t>(iIndex)] - pos;
    if (fItemSpece != 0 && std::abs(d) / fItemSpece > fScorllRate) {
        if (d < 0) {
            if (iIndex > 0) --iIndex;
        } else if (iIndex < iChildNum - 1) {
            ++iIndex;
        }
    }
    return arrCenterPoint[static_cast<size_t>(iIndex)];
}

void UICenterOnChild::OnEndDrag(engine::PointerEventData&) {
    if (!bInited) return;
    bStatrMove = true;
    fNearPos = getNearPos(ContentPosition());
    Report();
    SetPageActive(iIndex);
}

void UICenterOnChild::Reset(int index) {
    if (!bInited || iChildNum == 0) return;
    index = std::clamp(index, 0, iChildNum - 1);
    // The content is in place at once; the glide started below has no way left to go and lets the
    // next late update invoke onMoveFinished.
    SetContentPosition(arrCenterPoint[static_cast<size_t>(index)]);
    fNearPos = arrCenterPoint[static_cast<size_t>(index)];
    bStatrMove = true;
    iIndex = index;
    Report();
    SetPageActive(index);
}

void UICenterOnChild::SetPageActive(int index) {
    // Index 3 leaves pages 2, 3 and 4 active.
    for (int j = 0; j < static_cast<int>(listChild.size()); ++j)
        if (auto& page = listChild[static_cast<size_t>(j)])
            page->sceneObject().SetActive(j >= index - 1 && j <= index + 1);
}

// The second form

void UICenterOnChildV2::OnCreate() { Init(); }

void UICenterOnChildV2::Init() {
    if (bInited) return;
    auto* scroll = sceneObject().GetComponent<engine::ScrollRect>();
    // Tested before anything changes, so an incomplete scroll view keeps its own settings.
    if (!scroll || !scroll->viewport() || !scroll->content()) return;
    TakeScrollView();
    rectTranViewPort = scroll->viewport();
    rectTranContent = scroll->content();
    // Set before the pages are counted: a view without pages still reports its index, while
    // bInited stays false so that Init can run again later.
    m_hasParts = true;
    listChild.clear();
    arrCenterPoint.clear();
    for (auto* page : getActiveChildren()) listChild.emplace_back(page);
    // The layout has to be settled first, or the rects and positions read below could be out of
    // date.
    engine::GuiSystem::Current().ForceUpdateCanvases();
    for (auto& page : listChild) {
        const auto rect = page->rect();
        const float local = bIsHorizontal ? page->localPosition().x : page->localPosition().y;
        // The offset of the page's middle from its pivot: rect x 0 and width 100 give 50, so a
        // page at 300 has its centre at 350.
        const float middle = bIsHorizontal ? rect.x + rect.width / 2 : rect.y + rect.height / 2;
        arrCenterPoint.push_back(local + middle);
        // The last page's size remains as the measure for the drag threshold.
        fItemSpece = bIsHorizontal ? rect.width : rect.height;
    }
    iChildNum = static_cast<int>(listChild.size());
    if (iChildNum == 0) return;
    bInited = true;
}

std::vector<RectTransform*> UICenterOnChildV2::getActiveChildren() const {
    std::vector<RectTransform*> pages;
    if (!rectTranContent) return pages;
    for (auto* child : rectTranContent->children())
        if (auto* page = dynamic_cast<RectTransform*>(child); page && child->sceneObject().activeSelf())
            pages.push_back(page);
    return pages;
}

float UICenterOnChildV2::getViewPortCenterInContentSpace() {
    if (!rectTranViewPort || !rectTranContent) return 0;
    const auto rect = rectTranViewPort->rect();
    viewPortRectCenter = {rect.x + rect.width / 2, rect.y + rect.height / 2};
    // World space links the two transforms. The result changes as the content moves, so it is
    // computed anew on each call.
    const auto world = rectTranViewPort->TransformPoint(engine::Vector3(viewPortRectCenter, 0));
    viewPortRectCenterInContentSpace = rectTranContent->InverseTransformPoint(world);
    return bIsHorizontal ? viewPortRectCenterInContentSpace.x : viewPortRectCenterInContentSpace.y;
}

float UICenterOnChildV2::TargetOf(int page) {
    if (iChildNum == 0) return ContentPosition();
    // With the content at 0, the viewport's middle at 200 and the page's centre at 500, the target
    // is 0 + (200 - 500) = -300.
    return ContentPosition() + (getViewPortCenterInContentSpace() - arrCenterPoint[static_cast<size_t>(page)]);
}

float UICenterOnChildV2::getContentPreTargetPos() { return TargetOf(std::max(iIndex - 1, 0)); }
float UICenterOnChildV2::getContentNextTargetPos() {
    return TargetOf(std::min(iIndex + 1, std::max(iChildNum - 1, 0)));
}
float UICenterOnChildV2::getContentNearTargetPos() { return TargetOf(iIndex); }

float UICenterOnChildV2::ContentPosition() const {
    if (!rectTranContent) return 0;
    return bIsHorizontal ? rectTranContent->localPosition().x : rectTranContent->localPosition().y;
}

void UICenterOnChildV2::SetContentPosition(float position) {
    if (!rectTranContent) return;
    auto local = rectTranContent->localPosition();
    (bIsHorizontal ? local.x : local.y) = position;
    local.z = 0;
    rectTranContent->SetLocalPosition(local);
}

void UICenterOnChildV2::MoveToPage(int page) {
    if (!m_hasParts) return;
    // Without pages there is nowhere to glide, so the script is told the unchanged index.
    if (!bInited) {
        Report();
        return;
    }
    bStatrMove = true;
    iIndex = page;
    fNearPos = TargetOf(iIndex);
    Report();
}

void UICenterOnChildV2::MoveToPrePage() { MoveToPage(std::max(iIndex - 1, 0)); }
void UICenterOnChildV2::MoveToNextPage() { MoveToPage(std::min(iIndex + 1, std::max(iChildNum - 1, 0))); }

void UICenterOnChildV2::OnEndDrag(engine::PointerEventData&) {
    if (!bInited) return;
    bStatrMove = true;
    // The signs run opposite to getNearPos: page centre 200, page width 400 and viewport middle
    // 250 give d = -50, a share of 0.125, and so the next page.
    const float d = arrCenterPoint[static_cast<size_t>(iIndex)] - getViewPortCenterInContentSpace();
    if (fItemSpece != 0 && std::abs(d) / fItemSpece > fScorllRate) {
        if (d < 0) {
            if (iIndex < iChildNum - 1) ++iIndex;
        } else if (iIndex > 0) {
            --iIndex;
        }
    }
    fNearPos = TargetOf(iIndex);
    Report();
}

void UICenterOnChildV2::ShowPageInstant(int newPageIndex) {
    if (!m_hasParts) return;
    bStatrMove = false;
    // An index out of range keeps the current page, which is still centred and reported. Stopping
    // the glide here does not invoke onMoveFinished.
    if (iChildNum > 0 && newPageIndex >= 0 && newPageIndex < iChildNum) iIndex = newPageIndex;
    if (bInited) SetContentPosition(TargetOf(iIndex));
    Report();
}

}  // namespace kv
