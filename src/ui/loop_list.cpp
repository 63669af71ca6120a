/*
 * Shows a long run of data with about a page of item objects, which are moved from one end of the
 * list to the other as the user scrolls. Init checks the scroll area, creates the items and fills
 * them; OnUpdate then compares the first visible item with the viewport and recycles items at
 * either end. Data indices are not stored per item: they follow from m_firstCanViewGo, its
 * m_firstCanViewGoMockIndex and the order of the active children, so these must change together.
 * UpdateItem passes an item and its index to the script callback. Until Init has succeeded
 * OnUpdate does nothing, and a later Init acts as a Reset.
 */
#include "ui/loop_list.h"

#include "base/log.h"
#include "base/number_cast.h"
#include "engine/core/clone.h"
#include "engine/core/scene_object.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/layout_group.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/scroll_rect.h"
#include "engine/gui/text.h"
#include "script/value.h"

#include <algorithm>
#include <cmath>

namespace kv {

using engine::RectTransform;
using engine::SceneObject;
using engine::Vector3;

namespace {

// Null when the object has a plain transform, which callers must allow for.
RectTransform* RectOf(SceneObject& object) { return dynamic_cast<RectTransform*>(&object.transform()); }

Vector3 WorldVector(const engine::Transform& transform, const Vector3& local) {
    // A fourth component of 0 leaves out the translation, so a length is scaled and turned but not
    // moved.
    return Vector3(transform.localToWorldMatrix() * engine::Vector4(local, 0));
}

}  // namespace

// The reference cast throws std::bad_cast if the list does not sit on a RectTransform.
RectTransform& LoopList::listRect() const { return dynamic_cast<RectTransform&>(transform()); }

bool LoopList::checkComponent() {
    auto* scroll = sceneObject().GetComponentInParent<engine::ScrollRect>();
    if (!scroll) {
        log::Error("LoopList没有在父层级中找到ScrollRect！");
        return false;
    }
    // Equal flags mean that both directions scroll or neither does; the list needs exactly one to
    // know its axis.
    if (scroll->horizontal() == scroll->vertical()) {
        log::Error("LoopList只支持ScrollRect，横向滚动或纵向滚动！");
        return false;
    }
    m_horizontal = scroll->horizontal();
    if (m_horizontal) {
        auto* group = sceneObject().GetComponent<engine::HorizontalLayoutGroup>();
        if (!group) {
            log::Error("LoopList中ScrollRect水平滚动，但没有HorizontalLayoutGroup!");
            return false;
        }
        // The spacing is part of the step by which the list shifts when an item changes ends, so
        // it has to match the layout group's.
        m_itemGoSpace = group->spacing();
    } else {
        auto* group = sceneObject().GetComponent<engine::VerticalLayoutGroup>();
        if (!group) {
            log::Error("LoopList中ScrollRect垂直滚动，但没有VerticalLayoutGroup!");
            return false;
        }
        m_itemGoSpace = group->spacing();
    }
    if (!scroll->viewport()) {
        log::Error("LoopList中ScrollRect没有指定viewPort");
        return false;
    }
    m_scrollRect = scroll;
    return true;
}

void LoopList::Init(SceneObject* itemPrefab, int count, script::LuaFunction updateItemData) {
    // A repeated call keeps the first prefab and callback and takes over just the count.
    if (m_inited) {
        Reset(count);
        return;
    }
    // On failure m_inited stays false, so Init can be called again once the scene is set up.
    if (!checkComponent()) return;
    m_updateItemDataCallback = std::move(updateItemData);
    m_itemPrefab = itemPrefab;
    m_mockCount = std::max(count, 0);
    m_viewPortCorners = m_scrollRect->viewport()->GetWorldCorners();
    if (itemPrefab) {
        auto* itemRect = RectOf(*itemPrefab);
        const auto view = m_scrollRect->viewport()->rect();
        const auto item = itemRect ? itemRect->rect() : engine::Rect{};
        // With a view of 500 and items of 120, ceil(4.17) + 2 makes a page of 7. An item without a
        // size gives a page of 1 instead of a division by zero.
        const float viewSize = m_horizontal ? view.width : view.height;
        const float itemSize = m_horizontal ? item.width : item.height;
        // A page of items, one more for the item that is partly out at each edge while the view stands between
        // two items, and the spare that scrolling keeps above the first visible one.
        m_canFillOnePageCount = itemSize > 0 ? SaturatingCast<int>(std::ceil(viewSize / itemSize) + 2) : 1;
        m_initialCount = 0;
        // Short data gets no surplus objects: 3 entries on a page of 7 make 3 items.
        CreateItems(std::min(m_canFillOnePageCount, m_mockCount));
    } else {
        log::Error("LoopList, 没有itemPrefab！");
    }
    // The first item must be tied to index 0 before updateAllItemData, which derives the other
    // indices from it. With no items it is null, and both the fill and OnUpdate do nothing.
    setFirstCanViewGo(getFirstActiveChild(), 0);
    updateAllItemData();
    m_inited = true;
}

void LoopList::CreateItems(int count) {
    if (count <= 0 || !m_itemPrefab) return;
    for (int i = 0; i < count; ++i) engine::Instantiate(*m_itemPrefab, &transform());
    m_initialCount += count;
    // One rebuild after the loop covers all the new items.
    updateContentPivotWhileKeepContentWrapperWorldPos();
}

void LoopList::Reset(int newMockCount) {
    newMockCount = std::max(newMockCount, 0);
    if (m_initialCount < newMockCount && m_initialCount < m_canFillOnePageCount) {
        // Tops the items up to a page at most: with 3 made and a page of 7, a new count of 5 adds
        // 2 and a count of 20 adds 4.
        CreateItems(std::min(newMockCount, m_canFillOnePageCount) - m_initialCount);
    } else if (newMockCount < m_initialCount) {
        log::Error("LoopList.Reset 此处有一个bug，条目会飞出去！没有执行返回！");
        return;
    }
    if (!m_firstCanViewGo) {
        // A list started empty begins now, as a start does.
        setFirstCanViewGo(getFirstActiveChild(), 0);
    } else {
        const int first = getFirstChildMockIndex();
        const int last = getLastChildMockIndex();
        // The items in use reach past the new end. Say they show 13 to 19: a count of 17 moves
        // three from the back to the front, giving 10 to 16, while a count of 10 lies before all
        // of them, so the index drops by 10 and they show 3 to 9.
        if (newMockCount < last + 1) {
            if (newMockCount < first + 1)
                m_firstCanViewGoMockIndex -= last - (newMockCount - 1);
            else
                for (int i = 0; i < last + 1 - newMockCount; ++i) moveLastActiveChildToFirst();
        }
    }
    m_mockCount = newMockCount;
    // Every item is filled again, since the data behind an unchanged index may be new.
    updateAllItemData();
}

void LoopList::setFirstCanViewGo(SceneObject* item, int mockIndex) {
    // Item, rectangle and index describe one thing and are set together here; changing one alone
    // would shift the index of every item.
    m_firstCanViewGo = item;
    m_firstCanViewRect = item ? RectOf(*item) : nullptr;
    m_firstCanViewGoMockIndex = mockIndex;
}

std::vector<SceneObject*> LoopList::ActiveChildren() const {
    // Sibling order is data order, and inactive children take no index.
    std::vector<SceneObject*> active;
    for (auto* child : transform().children())
        if (child->sceneObject().activeInHierarchy()) active.push_back(&child->sceneObject());
    return active;
}

SceneObject* LoopList::getFirstActiveChild() const {
    for (auto* child : transform().children())
        if (child->sceneObject().activeInHierarchy()) return &child->sceneObject();
    return nullptr;
}

SceneObject* LoopList::getLastActiveChild() const {
    auto& children = transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if ((*it)->sceneObject().activeInHierarchy()) return &(*it)->sceneObject();
    return nullptr;
}

SceneObject* LoopList::getNextActiveChild(SceneObject* item) const {
    auto active = ActiveChildren();
    auto at = std::find(active.begin(), active.end(), item);
    // Null at the end of the list and also for an item that is not an active child.
    return at == active.end() || at + 1 == active.end() ? nullptr : *(at + 1);
}

SceneObject* LoopList::getPreActiveChild(SceneObject* item) const {
    auto active = ActiveChildren();
    auto at = std::find(active.begin(), active.end(), item);
    return at == active.end() || at == active.begin() ? nullptr : *(at - 1);
}

int LoopList::ActiveBeforeFirst() const {
    auto active = ActiveChildren();
    auto at = std::find(active.begin(), active.end(), m_firstCanViewGo.get());
    // This is also the number of spare items above the view. If the first visible item is no
    // longer active, the search runs to the end and the result is the count of all active
    // children.
    return static_cast<int>(at - active.begin());
}

int LoopList::getFirstChildMockIndex() const {
    if (!m_firstCanViewGo) return -1;
    // With data 12 first in view and one spare before it, the first child shows 11.
    return m_firstCanViewGoMockIndex - ActiveBeforeFirst();
}

int LoopList::getLastChildMockIndex() const {
    // Seven active children with one before the first visible leave five after it, so a first
    // visible index of 12 makes the last 17.
    const int after = static_cast<int>(ActiveChildren().size()) - ActiveBeforeFirst() - 1;
    return m_firstCanViewGoMockIndex + after;
}

float LoopList::ItemLength(SceneObject& item) const {
    auto* rect = RectOf(item);
    if (!rect) return m_itemGoSpace;
    return m_itemGoSpace + (m_horizontal ? rect->rect().width : rect->rect().height);
}

void LoopList::PlaceAt(const Vector3& world) {
    // Moved through its anchored position, which layout rebuilds keep (a world position set directly is not).
    auto& list = listRect();
    const Vector3 local = list.parent() ? list.parent()->InverseTransformPoint(world) : world;
    // The distance is measured in the parent's space, the same space in which the anchored
    // position moves, and depth is left alone.
    const Vector3 delta = local - list.localPosition();
    list.SetAnchoredPosition(list.anchoredPosition() + engine::Vector2(delta.x, delta.y));
}

void LoopList::Shift(engine::Vector2 by) {
    auto& list = listRect();
    list.SetAnchoredPosition(list.anchoredPosition() + by);
}

SceneObject* LoopList::moveFirstActiveChildToLast() {
    auto* item = getFirstActiveChild();
    if (!item) return nullptr;
    // Taking the first item away pulls the others back by one step, so the list shifts forward by
    // the same length and the visible items stay put: right by 110, or down by 110, for an item of
    // 100 with spacing 10. The shift must precede the rebuild, which keeps whatever position it
    // finds. The returned item still shows its old data until the caller fills it.
    item->transform().SetAsLastSibling();
    const float s = ItemLength(*item);
    Shift(m_horizontal ? engine::Vector2(s, 0) : engine::Vector2(0, -s));
    updateContentPivotWhileKeepContentWrapperWorldPos();
    return item;
}

SceneObject* LoopList::moveLastActiveChildToFirst() {
    auto* item = getLastActiveChild();
    if (!item) return nullptr;
    // The mirror case: an item put in front pushes the others on by one step, so the list shifts
    // left or up to make up for it.
    item->transform().SetAsFirstSibling();
    const float s = ItemLength(*item);
    Shift(m_horizontal ? engine::Vector2(-s, 0) : engine::Vector2(0, s));
    updateContentPivotWhileKeepContentWrapperWorldPos();
    return item;
}

void LoopList::checkAndMoveTopActiveChildrenToLast() {
    const int before = ActiveBeforeFirst();
    // Read once before the loop, because each move changes what getLastChildMockIndex returns.
    const int last = getLastChildMockIndex();
    if (last >= m_mockCount) {
        log::Error("LoopList，lastChildMockIndex >= mockCount 错误！");
        return;
    }
    // One spare item stays above the first visible one, except at the top of the data.
    const int moves = std::min(m_mockCount - 1 - last, m_firstCanViewGoMockIndex != 0 ? before - 1 : before);
    // With 20 entries, children showing 0 to 6 and index 2 first in view, two items lie before it:
    // min(13, 2 - 1) gives one move, and that item gets index 7. The first term stops the moves at
    // the end of the data, and a negative result moves nothing.
    for (int i = 0; i < moves; ++i)
        if (auto* item = moveFirstActiveChildToLast()) UpdateItem(*item, last + 1 + i);
}

void LoopList::updateContentPivotWhileKeepContentWrapperWorldPos() {
    auto& list = listRect();
    // Where the list stands before its layout is rebuilt is where it stays.
    const Vector3 worldPosition = list.position();
    // The sizes read below are valid only after this rebuild, since children were just added or
    // reordered.
    engine::GuiSystem::Current().ForceRebuildLayoutImmediate(list);
    auto* wrapper = list.parent() ? dynamic_cast<RectTransform*>(list.parent()) : nullptr;
    if (!wrapper) return;
    const auto size = list.rect();
    // The wrapper is the list's parent, so resizing it can carry the list along; that is why the
    // list is put back before its centre is measured.
    wrapper->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.width);
    wrapper->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.height);
    PlaceAt(worldPosition);
    // The wrapper's pivot moves so that its rectangle lies where the list's does: centre over centre.
    const auto r = list.rect();
    // The rectangle's centre goes from the list's space to the world and then into the space in
    // which the wrapper's own position is given, so the two centres can be compared.
    Vector3 q = list.TransformPoint(Vector3(r.x + r.width / 2, r.y + r.height / 2, 0));
    if (auto* above = wrapper->parent()) q = above->InverseTransformPoint(q);
    const auto wrapperSize = wrapper->rect();
    const auto wrapperPivot = wrapper->pivot();
    // Centre from position and pivot: at x = 100, 400 wide, with pivot 0.25, it is 100 - 400 *
    // (0.25 - 0.5) = 200. This takes the wrapper as neither scaled nor turned within its parent.
    const engine::Vector2 centre(wrapper->localPosition().x - wrapperSize.width * (wrapperPivot.x - 0.5f),
                                 wrapper->localPosition().y - wrapperSize.height * (wrapperPivot.y - 0.5f));
    engine::Vector2 pivot = wrapperPivot;
    // Lowering the pivot moves the rectangle forward: if the list's centre is at 240 and the
    // wrapper's at 200, the pivot goes from 0.25 to 0.15 and the centre lands on 240. A zero size
    // keeps its pivot, as there is nothing to divide by.
    if (wrapperSize.width != 0) pivot.x -= (q.x - centre.x) / wrapperSize.width;
    if (wrapperSize.height != 0) pivot.y -= (q.y - centre.y) / wrapperSize.height;
    wrapper->SetPivot(pivot);
    // The list is placed against the wrapper's rectangle, which the new pivot moved: measure it there first.
    list.SetAnchoredPosition(list.anchoredPosition());
    // Last step, after the pivot is final: the list returns to where it stood on entry, so the
    // user sees no jump.
    PlaceAt(worldPosition);
}

void LoopList::updateAllItemData() {
    int index = getFirstChildMockIndex();
    // Without a first visible item there is no index to count from.
    if (index < 0 && !m_firstCanViewGo) return;
    for (auto* item : ActiveChildren()) UpdateItem(*item, index++);
}

void LoopList::UpdateItem(SceneObject& item, int mockIndex) {
    // The script may destroy the item during the call; this reference then tests false and the
    // label step is skipped.
    const engine::Ref<SceneObject> keep(&item);
    if (m_updateItemDataCallback) {
        // A table returned by the script is kept for the item object, not for the index, and
        // passed as a third argument the next time that object is filled. Scripts can so keep what
        // they looked up on it.
        auto extra = std::find_if(m_goExtraLuaData.begin(), m_goExtraLuaData.end(),
                                  [&](auto& entry) { return entry.first.get() == &item; });
        std::optional<script::ValueList> results;
        // The script may destroy this list, or start another; the handle stays alive for the call.
        auto callback = m_updateItemDataCallback;
        if (extra != m_goExtraLuaData.end())
            results = callback(script::ObjectRef(&item), mockIndex, extra->second);
        else
            results = callback(script::ObjectRef(&item), mockIndex);
        if (results && !results->empty())
            if (auto* table = results->front().Get<script::LuaTable>()) {
                // Searched again because the callback may have changed the collection, which would
                // make the iterator found before the call invalid.
                auto again = std::find_if(m_goExtraLuaData.begin(), m_goExtraLuaData.end(),
                                          [&](auto& entry) { return entry.first.get() == &item; });
                if (again != m_goExtraLuaData.end())
                    again->second = *table;
                else
                    m_goExtraLuaData.emplace_back(&item, *table);
            }
    }
    if (keep) findChildAndSetText(item, mockIndex);
}

void LoopList::findChildAndSetText(SceneObject& item, int mockIndex) {
    // The number label is optional; an item without this child gets its content from the script
    // alone.
    auto* child = item.transform().Find("represent_number");
    if (!child) return;
    if (auto* label = child->sceneObject().GetComponent<engine::Text>()) label->SetText(std::to_string(mockIndex));
}

void LoopList::OnUpdate() {
    if (!m_inited || !m_firstCanViewGo || !m_scrollRect) return;
    if (!m_firstCanViewRect) {
        log::Error("LoopList.Update firstCanViewRect == null");
        return;
    }
    auto* viewport = m_scrollRect->viewport();
    if (!viewport) return;
    m_viewPortCorners = viewport->GetWorldCorners();
    const auto item = m_firstCanViewRect->GetWorldCorners();
    // Three cases: an item wholly in view may let the list step back, one partly in view changes
    // nothing, and one wholly out hands its role to the next. The first visible item moves by at
    // most one per update, so a fast scroll is caught up over several frames.
    if (!UIExHelper::isCornersAInCornersB(item, m_viewPortCorners)) {
        if (UIExHelper::isCornersAOverlapCornersB(item, m_viewPortCorners)) return;
        auto* next = getNextActiveChild(m_firstCanViewGo.get());
        if (!next) return;
        // Must come before the recycling, which counts the items before the new first one.
        setFirstCanViewGo(next, m_firstCanViewGoMockIndex + 1);
        checkAndMoveTopActiveChildrenToLast();
        return;
    }
    if (m_firstCanViewGoMockIndex <= 0) return;
    // Makes sure there is an item to step back to: with index 5 first in view and nothing before
    // it, the last child comes to the front and is filled with 4.
    if (!getPreActiveChild(m_firstCanViewGo.get()))
        if (auto* moved = moveLastActiveChildToFirst()) UpdateItem(*moved, m_firstCanViewGoMockIndex - 1);
    // The margin is converted to world units because the corners are: a spacing of 10 under a
    // scale of 0.5 gives 6.5. The previous item counts as showing once the gap between the view's
    // edge and the first item is at least that wide.
    const float c = WorldVector(m_scrollRect->transform(), Vector3(m_itemGoSpace + 3, 0, 0)).x;
    // Read again, since bringing an item to the front has just rebuilt the layout.
    const auto corners = m_firstCanViewRect->GetWorldCorners();
    const bool previousShows =
        m_horizontal ? m_viewPortCorners[0].x <= corners[0].x - c : corners[1].y + c <= m_viewPortCorners[1].y;
    if (!previousShows) return;
    auto* previous = getPreActiveChild(m_firstCanViewGo.get());
    if (!previous) return;
    int index = m_firstCanViewGoMockIndex - 1;
    if (index < 0) {
        index = 0;
        log::Error("LoopList: 出错firstCanViewGoMockIndex < 0 !");
    }
    setFirstCanViewGo(previous, index);
}

void LoopList::OnDestroy() {
    // Lets go of the script function and the tables it returned, so the list no longer holds them.
    // A call still running in UpdateItem has its own copy of the function.
    m_updateItemDataCallback = {};
    m_goExtraLuaData.clear();
}

}  // namespace kv
