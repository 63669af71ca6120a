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
    auto cls = state.ModuleAt("ZuravodadO")
                   .Class<LB, View>("LuaBehaviour")
                   .Doc(
                       "A panel's behaviour: ties an object to the script table of its name and routes its clicks, "
                       "drags and value changes to script functions.");
    cls.Method("SetScrollValueChangeEvent",
               [](LB& lb, SceneObject* go, LuaFunction f) { lb.SetScrollValueChangeEvent(go, std::move(f)); })
        .Doc("Calls function(position) whenever the scroll view of the object moves, in place of any earlier one.")
        .Method("SetInputTextChangeEvent",
                [](LB& lb, SceneObject* go, LuaFunction f) { lb.SetInputTextChangeEvent(go, std::move(f)); })
        .Doc("Calls function(text) whenever the input field of the object changes, in place of any earlier one.")
        .Method("AddClick", [](LB& lb, SceneObject* go, LuaFunction f) { lb.AddClick(go, std::move(f)); })
        .Doc("Calls function(object) on each click of the object's button; raises when it has no button.")
        .Method("AddDragListener", [](LB& lb, SceneObject* go, LuaFunction f) { lb.AddDragListener(go, std::move(f)); })
        .Doc("Calls function(object, delta) while the object is dragged; raises for a missing object.")
        .Method("AddValueChangeCallBack",
                [](LB& lb, SceneObject* go, LuaFunction f) { lb.AddValueChangeCallBack(go, std::move(f)); })
        .Doc("Calls function(object, isOn) whenever the object's toggle changes; raises when it has no toggle.")
        .Method("AddButtonPressed",
                [](LB& lb, SceneObject* go, LuaFunction f) { lb.AddButtonPressed(go, std::move(f)); })
        .Doc("Calls function(true, object) when the object is pressed and function(false, object) when released.")
        .Method("AddSubClick", [](LB& lb, SceneObject* go, LuaFunction f) { lb.AddSubClick(go, std::move(f)); })
        .Doc("AddClick for an item of a list, which ClearSubClick and ClearAllSubClick remove alone.")
        .Method("ClearSubClick", [](LB& lb, SceneObject* go) { lb.ClearSubClick(go); })
        .Doc("Removes the item clicks of one object.")
        .Method("ClearAllSubClick", &LB::ClearAllSubClick)
        .Doc("Removes every item click that this behaviour added.")
        .Method("ClearClick", &LB::ClearClick)
        .Doc("Removes every click, press and drag that this behaviour added.");
    TriggerProperty(cls, "clickTriggerCallBack", &LB::Triggers::clickTriggerCallBack);
    TriggerProperty(cls, "dragTriggerCallBack", &LB::Triggers::dragTriggerCallBack);
    TriggerProperty(cls, "toggleValueChangeCallBack", &LB::Triggers::toggleValueChangeCallBack);
    TriggerProperty(cls, "editorListener", &LB::Triggers::editorListener);
    TriggerProperty(cls, "editorValueChangeListener", &LB::Triggers::editorValueChangeListener);
    TriggerProperty(cls, "editorDragListener", &LB::Triggers::editorDragListener);
}

}  // namespace kv
