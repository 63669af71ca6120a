#include "engine/core/scene_object.h"
#include "framework/core/lua_behaviour.h"
#include "script/module.h"
#include "script/state.h"

namespace kv {

namespace {

/// A read and write property of the process-wide trigger functions.
template <class Class>
void TriggerProperty(Class& cls, const std::string& name, script::LuaFunction LuaBehaviour::Triggers::*field,
                     const char* doc) {
    cls.StaticProperty(
           name, [field] { return LuaBehaviour::triggers().*field; },
           [field](script::LuaFunction function) { LuaBehaviour::triggers().*field = std::move(function); })
        .Doc(doc);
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
    TriggerProperty(cls, "clickTriggerCallBack", &LB::Triggers::clickTriggerCallBack,
                    "Called with the object after every click a behaviour delivers.");
    TriggerProperty(cls, "dragTriggerCallBack", &LB::Triggers::dragTriggerCallBack,
                    "Called with the object and the delta after every drag a behaviour delivers.");
    TriggerProperty(cls, "toggleValueChangeCallBack", &LB::Triggers::toggleValueChangeCallBack,
                    "Called with the object and the state after every toggle change a behaviour delivers.");
    TriggerProperty(cls, "editorListener", &LB::Triggers::editorListener, "Kept for the scripts; nothing calls it.");
    TriggerProperty(cls, "editorValueChangeListener", &LB::Triggers::editorValueChangeListener,
                    "Kept for the scripts; nothing calls it.");
    TriggerProperty(cls, "editorDragListener", &LB::Triggers::editorDragListener,
                    "Kept for the scripts; nothing calls it.");
}

}  // namespace kv
