#include "engine/core/scene_object.h"
#include "framework/core/lua_behaviour.h"
#include "script/module.h"
#include "script/state.h"

namespace kv {

namespace {

/// A read and write property of the process-wide trigger functions.
template <class Class>
void TriggerProperty(Class& cls, const std::string& name, script::LuaFunction LuaBehaviour::Triggers::*field) {
    cls.StaticProperty(
        name, [field] { return LuaBehaviour::triggers().*field; },
        [field](script::LuaFunction function) { LuaBehaviour::triggers().*field = std::move(function); });
}

}  // namespace

void BindLuaBehaviour(script::State& state) {
    using LB = LuaBehaviour;
    using engine::SceneObject;
    using script::LuaFunction;
    auto cls = state.ModuleAt("ZuravodadO").Class<LB, View>("LuaBehaviour");
    cls.Method("SetScrollValueChangeEvent",
               [](LB& lb, SceneObject* go, LuaFunction f) { lb.SetScrollValueChangeEvent(go, std::move(f)); })
        .Method("SetInputTextChangeEvent",
                [](LB& lb, SceneObject* go, LuaFunction f) { lb.SetInputTextChangeEvent(go, std::move(f)); })
        .Method("AddClick", [](LB& lb, SceneObject* go, LuaFunction f) { lb.AddClick(go, std::move(f)); })
        .Method("AddDragListener", [](LB& lb, SceneObject* go, LuaFunction f) { lb.AddDragListener(go, std::move(f)); })
        .Method("AddValueChangeCallBack",
                [](LB& lb, SceneObject* go, LuaFunction f) { lb.AddValueChangeCallBack(go, std::move(f)); })
        .Method("AddButtonPressed",
                [](LB& lb, SceneObject* go, LuaFunction f) { lb.AddButtonPressed(go, std::move(f)); })
        .Method("AddSubClick", [](LB& lb, SceneObject* go, LuaFunction f) { lb.AddSubClick(go, std::move(f)); })
        .Method("ClearSubClick", [](LB& lb, SceneObject* go) { lb.ClearSubClick(go); })
        .Method("ClearAllSubClick", &LB::ClearAllSubClick)
        .Method("ClearClick", &LB::ClearClick);
    TriggerProperty(cls, "clickTriggerCallBack", &LB::Triggers::clickTriggerCallBack);
    TriggerProperty(cls, "dragTriggerCallBack", &LB::Triggers::dragTriggerCallBack);
    TriggerProperty(cls, "toggleValueChangeCallBack", &LB::Triggers::toggleValueChangeCallBack);
    TriggerProperty(cls, "editorListener", &LB::Triggers::editorListener);
    TriggerProperty(cls, "editorValueChangeListener", &LB::Triggers::editorValueChangeListener);
    TriggerProperty(cls, "editorDragListener", &LB::Triggers::editorDragListener);
}

}  // namespace kv
