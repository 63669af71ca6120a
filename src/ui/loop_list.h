#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "script/lua_handles.h"
#include "ui/ui_ex_helper.h"

#include <string_view>
#include <utility>
#include <vector>

namespace kv::engine {
class RectTransform;
class ScrollRect;
}  // namespace kv::engine

namespace kv {

/// A list of any length shown with a handful of item objects: enough to fill the scroll view's viewport plus one.
/// As the view scrolls, the item that has left it moves to the other end (the list object shifts so that nothing
/// moves on screen) and the script fills it with the data of its new place. It sits on the object that holds the
/// items, with a horizontal or vertical layout group, inside a scroll view that scrolls along that one axis.
class LoopList final : public engine::Component {
public:
    static constexpr std::string_view kName = "LoopList";

    /// Starts the list: items from the template, `count` data items, filled by the script function. On a list
    /// that runs already, only changes the count (Reset).
    void Init(engine::SceneObject* itemPrefab, int count, script::LuaFunction updateItemData);
    /// Changes the data count.
    void Reset(int newMockCount);

    void OnUpdate() override;
    void OnDestroy() override;

    bool inited() const { return m_inited; }
    int mockCount() const { return m_mockCount; }
    int initialCount() const { return m_initialCount; }
    int canFillOnePageCount() const { return m_canFillOnePageCount; }
    engine::SceneObject* firstCanViewGo() const { return m_firstCanViewGo.get(); }
    int firstCanViewGoMockIndex() const { return m_firstCanViewGoMockIndex; }

private:
    bool checkComponent();
    void CreateItems(int count);
    void setFirstCanViewGo(engine::SceneObject* item, int mockIndex);
    std::vector<engine::SceneObject*> ActiveChildren() const;
    engine::SceneObject* getFirstActiveChild() const;
    engine::SceneObject* getLastActiveChild() const;
    engine::SceneObject* getNextActiveChild(engine::SceneObject* item) const;
    engine::SceneObject* getPreActiveChild(engine::SceneObject* item) const;
    int ActiveBeforeFirst() const;
    int getFirstChildMockIndex() const;
    int getLastChildMockIndex() const;
    float ItemLength(engine::SceneObject& item) const;
    void Shift(engine::Vector2 by);
    void PlaceAt(const engine::Vector3& world);
    engine::SceneObject* moveFirstActiveChildToLast();
    engine::SceneObject* moveLastActiveChildToFirst();
    void checkAndMoveTopActiveChildrenToLast();
    void updateContentPivotWhileKeepContentWrapperWorldPos();
    void updateAllItemData();
    void UpdateItem(engine::SceneObject& item, int mockIndex);
    static void findChildAndSetText(engine::SceneObject& item, int mockIndex);
    engine::RectTransform& listRect() const;

    engine::Ref<engine::SceneObject> m_itemPrefab;
    int m_mockCount = 0;
    int m_canFillOnePageCount = 0;
    int m_initialCount = 0;
    script::LuaFunction m_updateItemDataCallback;
    std::vector<std::pair<engine::Ref<engine::SceneObject>, script::LuaTable>> m_goExtraLuaData;
    bool m_inited = false;
    engine::Ref<engine::SceneObject> m_firstCanViewGo;
    engine::Ref<engine::RectTransform> m_firstCanViewRect;
    int m_firstCanViewGoMockIndex = 0;
    float m_itemGoSpace = 0;
    engine::Ref<engine::ScrollRect> m_scrollRect;
    bool m_horizontal = false;
    UIExHelper::Corners m_viewPortCorners{};
};

}  // namespace kv
