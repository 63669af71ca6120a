#pragma once

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "framework/core/view.h"
#include "script/lua_handles.h"
#include "script/value.h"

#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace kv::engine {
class SceneObject;
}
namespace kv::script {
class State;
}

namespace kv {

/// Connects a scene object to the script table named like it: calls the table's Awake when added and OnClick on a
/// click, publishes the object as NAME.transform and NAME.gameObject when it starts, and keeps the script functions a
/// panel's script attaches to its buttons, toggles, scroll views, input fields, presses and drags, releasing them
/// when the panel goes. Nothing reaches a script until the scripts have started (`initialize`). Main thread only.
class LuaBehaviour : public View {
public:
    /// The script state is running with its first scripts; from then on every behaviour calls its table.
    static bool initialize();
    static void SetInitialize(bool started);

    /// Called after every click, drag and toggle change delivered through a behaviour; the scripts set them.
    struct Triggers {
        script::LuaFunction clickTriggerCallBack;
        script::LuaFunction dragTriggerCallBack;
        script::LuaFunction toggleValueChangeCallBack;
        // Exposed to the scripts for their editor tools; nothing here calls them.
        script::LuaFunction editorListener;
        script::LuaFunction editorValueChangeListener;
        script::LuaFunction editorDragListener;
    };
    static Triggers& triggers();

    /// How a behaviour sets an object's one press, release and drag callback. The interface layer points these at
    /// the listener its widgets share (`GUI_EventTriggrListener`), so that the callback set last wins, whoever set
    /// it; without them the engine's event trigger carries the callbacks. Each answers false when go is missing.
    struct PointerListener {
        using Press = std::function<void(engine::SceneObject* sender)>;
        using Drag = std::function<void(engine::SceneObject* sender, engine::Vector2 delta)>;
        std::function<bool(engine::SceneObject* go, Press down, Press up)> setPress;
        std::function<bool(engine::SceneObject* go, Drag drag)> setDrag;
    };
    static PointerListener& pointerListener();

    /// Calls NAME.func of this object's table (every "(Clone)" cut from the name): its results, or nothing before
    /// the scripts have started.
    std::optional<script::ValueList> CallMethod(std::string_view func, std::span<const script::Value> args = {});

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void OnClick();
    void OnClickEvent(engine::SceneObject* go);

    void SetScrollValueChangeEvent(engine::SceneObject* scrollObj, script::LuaFunction func);
    void SetInputTextChangeEvent(engine::SceneObject* inputObj, script::LuaFunction func);
    void AddClick(engine::SceneObject* go, script::LuaFunction func);
    void AddDragListener(engine::SceneObject* go, script::LuaFunction func);
    void AddValueChangeCallBack(engine::SceneObject* go, script::LuaFunction func);
    void AddButtonPressed(engine::SceneObject* obj, script::LuaFunction func);
    void AddSubClick(engine::SceneObject* go, script::LuaFunction func);
    void ClearSubClick(engine::SceneObject* go);
    void ClearAllSubClick();
    void ClearClick();

    /// Waits one second of game time, then collects the script memory.
    engine::Routine DelayClearMemory();

protected:
    /// The start-time step alone: publishes the object to its table once the scripts run.
    void PublishToScripts();

private:
    using FunctionLists = std::vector<std::pair<engine::Ref<engine::SceneObject>, std::vector<script::LuaFunction>>>;
    static std::vector<script::LuaFunction>& ListOf(FunctionLists& lists, engine::SceneObject& go);
    /// Releases the functions of every object that still exists, strips its button's click listeners and empties
    /// its list; vanished objects keep theirs.
    static void ReleaseLists(FunctionLists& lists);

    FunctionLists dicButtons;
    FunctionLists dicSubBtnEvent;
    script::LuaFunction luafuncOnScrollValueChange;
    script::LuaFunction luaInputTextChange;
};

/// Exposes LuaBehaviour to the scripts; added to the script bindings by the client's start-up.
void BindLuaBehaviour(script::State& state);

}  // namespace kv
