#include "framework/core/lua_behaviour.h"

#include "base/error.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/gui/button.h"
#include "engine/gui/event_data.h"
#include "engine/gui/event_trigger.h"
#include "engine/gui/input_field.h"
#include "engine/gui/scroll_rect.h"
#include "engine/gui/toggle.h"
#include "framework/core/lua_manager.h"
#include "framework/core/util_script.h"
#include "script/module.h"
#include "script/state.h"

namespace kv {

using engine::SceneObject;
using script::LuaFunction;
using script::Value;

namespace {

struct BehaviourSwitch {
    bool initialize = false;
    LuaBehaviour::Triggers triggers;
    LuaBehaviour::PointerListener pointerListener;
};

BehaviourSwitch& Switch() { return engine::Engine::Current().Service<BehaviourSwitch>(); }

void CallTrigger(const LuaFunction& trigger, const Value& first, const Value& second = {}) {
    if (!trigger) return;
    if (second.IsNil())
        trigger(first);
    else
        trigger(first, second);
}

engine::EventTrigger& ListenerOf(SceneObject& object) {
    if (auto* listener = object.GetComponent<engine::EventTrigger>()) return *listener;
    return object.AddComponent<engine::EventTrigger>();
}

/// Sets the one delegate of a kind on an object's listener, replacing the one set before.
void SetDelegate(SceneObject& object, engine::EventTriggerType type,
                 std::function<void(engine::BaseEventData&)> delegate) {
    auto& event = ListenerOf(object).On(type);
    event.RemoveAllListeners();
    event.AddListener(std::move(delegate));
}

void ClearClickListeners(SceneObject& go) {
    if (auto* button = go.GetComponent<engine::Button>()) button->onClick().RemoveAllListeners();
}

}  // namespace

bool LuaBehaviour::initialize() { return Switch().initialize; }
void LuaBehaviour::SetInitialize(bool started) { Switch().initialize = started; }
LuaBehaviour::Triggers& LuaBehaviour::triggers() { return Switch().triggers; }
LuaBehaviour::PointerListener& LuaBehaviour::pointerListener() { return Switch().pointerListener; }

std::optional<script::ValueList> LuaBehaviour::CallMethod(std::string_view func, std::span<const Value> args) {
    if (!initialize()) return std::nullopt;
    return Util::CallMethod(sceneObject().name(), func, args);
}

void LuaBehaviour::OnCreate() {
    const Value args[] = {Value(&sceneObject())};
    CallMethod("Awake", args);
}

void LuaBehaviour::OnStart() { PublishToScripts(); }

void LuaBehaviour::PublishToScripts() {
    auto* host = Manager<LuaManager>();
    if (!host || !initialize() || !host->lua()) return;
    const std::string& name = sceneObject().name();
    auto& state = *host->lua();
    // Every step of a dotted name is a table or is missing (and made); a step holding anything else is not
    // overwritten.
    for (size_t end = name.find('.');; end = name.find('.', end + 1)) {
        const std::string step = name.substr(0, end);
        const Value existing = state.Get(step);
        if (existing.IsNil()) break;
        if (!existing.Is<script::LuaTable>())
            throw Error(step + " is not a table, so " + name + ".transform cannot be set");
        if (end == std::string::npos) break;
    }
    state.ModuleAt(name).Set("transform", Value(&transform())).Set("gameObject", Value(&sceneObject()));
}

void LuaBehaviour::OnDestroy() {
    luafuncOnScrollValueChange = {};
    luaInputTextChange = {};
    ClearClick();
    ClearAllSubClick();
    SetManagerCache(ManagerName::Lua, nullptr);
}

void LuaBehaviour::OnClick() { CallMethod("OnClick"); }

void LuaBehaviour::OnClickEvent(SceneObject* go) {
    const Value args[] = {Value(go)};
    CallMethod("OnClick", args);
}

std::vector<LuaFunction>& LuaBehaviour::ListOf(FunctionLists& lists, SceneObject& go) {
    for (auto& [object, functions] : lists)
        if (object.get() == &go) return functions;
    return lists.emplace_back(engine::Ref<SceneObject>(go), std::vector<LuaFunction>{}).second;
}

void LuaBehaviour::AddClick(SceneObject* go, LuaFunction func) {
    if (!go) return;
    ListOf(dicButtons, *go).push_back(func);
    auto* button = go->GetComponent<engine::Button>();
    if (!button) throw Error("AddClick: " + go->name() + " has no button");
    button->onClick().AddListener([func, target = engine::Ref<SceneObject>(go)] {
        func(Value(target.get()));
        CallTrigger(triggers().clickTriggerCallBack, Value(target.get()));
    });
}

void LuaBehaviour::AddSubClick(SceneObject* go, LuaFunction func) {
    auto* button = go ? go->GetComponent<engine::Button>() : nullptr;
    if (!button) return;
    ListOf(dicSubBtnEvent, *go).push_back(func);
    button->onClick().AddListener([func, target = engine::Ref<SceneObject>(go)] {
        func(Value(target.get()));
        CallTrigger(triggers().clickTriggerCallBack, Value(target.get()));
    });
}

void LuaBehaviour::AddButtonPressed(SceneObject* obj, LuaFunction func) {
    if (!obj) return;
    ListOf(dicButtons, *obj).push_back(func);
    // A released function stays in the delegates but no longer runs.
    PointerListener::Press down = [func](SceneObject* sender) { func(true, Value(sender)); };
    PointerListener::Press up = [func](SceneObject* sender) { func(false, Value(sender)); };
    if (auto& shared = pointerListener(); shared.setPress) {
        shared.setPress(obj, std::move(down), std::move(up));
        return;
    }
    auto sender = engine::Ref<SceneObject>(obj);
    SetDelegate(*obj, engine::EventTriggerType::PointerDown,
                [down, sender](engine::BaseEventData&) { down(sender.get()); });
    SetDelegate(*obj, engine::EventTriggerType::PointerUp, [up, sender](engine::BaseEventData&) { up(sender.get()); });
}

void LuaBehaviour::AddDragListener(SceneObject* go, LuaFunction func) {
    PointerListener::Drag drag = [func](SceneObject* sender, engine::Vector2 delta) {
        func(Value(sender), Value(delta));
        CallTrigger(triggers().dragTriggerCallBack, Value(sender), Value(delta));
    };
    if (auto& shared = pointerListener(); shared.setDrag) {
        if (!shared.setDrag(go, std::move(drag))) throw Error("AddDragListener: the object is missing");
        return;
    }
    if (!go) throw Error("AddDragListener: the object is missing");
    auto sender = engine::Ref<SceneObject>(go);
    SetDelegate(*go, engine::EventTriggerType::Drag, [drag, sender](engine::BaseEventData& data) {
        auto* pointer = dynamic_cast<engine::PointerEventData*>(&data);
        drag(sender.get(), pointer ? pointer->delta : engine::Vector2{0, 0});
    });
}

void LuaBehaviour::AddValueChangeCallBack(SceneObject* go, LuaFunction func) {
    if (!go) return;
    auto* toggle = go->GetComponent<engine::Toggle>();
    if (!toggle) throw Error("AddValueChangeCallBack: " + go->name() + " has no toggle");
    toggle->onValueChanged().AddListener([func, target = engine::Ref<SceneObject>(go)](bool isOn) {
        func(Value(target.get()), isOn);
        CallTrigger(triggers().toggleValueChangeCallBack, Value(target.get()), Value(isOn));
    });
}

void LuaBehaviour::SetScrollValueChangeEvent(SceneObject* scrollObj, LuaFunction func) {
    auto* scroll = scrollObj ? scrollObj->GetComponent<engine::ScrollRect>() : nullptr;
    if (!scroll) return;
    scroll->onValueChanged().RemoveAllListeners();
    luafuncOnScrollValueChange = std::move(func);
    scroll->onValueChanged().AddListener([self = engine::Ref<LuaBehaviour>(this)](engine::Vector2 position) {
        if (self && self->luafuncOnScrollValueChange) self->luafuncOnScrollValueChange(position);
    });
}

void LuaBehaviour::SetInputTextChangeEvent(SceneObject* inputObj, LuaFunction func) {
    auto* input = inputObj ? inputObj->GetComponent<engine::InputField>() : nullptr;
    if (!input) return;
    input->onValueChanged().RemoveAllListeners();
    luaInputTextChange = std::move(func);
    input->onValueChanged().AddListener([self = engine::Ref<LuaBehaviour>(this)](const std::string& text) {
        if (self && self->luaInputTextChange) self->luaInputTextChange(text);
    });
}

void LuaBehaviour::ClearSubClick(SceneObject* go) {
    if (!go || !go->GetComponent<engine::Button>()) return;
    auto entry = std::find_if(dicSubBtnEvent.begin(), dicSubBtnEvent.end(),
                              [go](const auto& pair) { return pair.first.get() == go; });
    if (entry == dicSubBtnEvent.end()) return;
    ClearClickListeners(*go);
    dicSubBtnEvent.erase(entry);
}

void LuaBehaviour::ReleaseLists(FunctionLists& lists) {
    for (auto& [object, functions] : lists) {
        if (!object) continue;
        for (auto& function : functions)
            if (function) function.Release();
        ClearClickListeners(*object);
        functions.clear();
    }
}

void LuaBehaviour::ClearAllSubClick() { ReleaseLists(dicSubBtnEvent); }
void LuaBehaviour::ClearClick() { ReleaseLists(dicButtons); }

engine::Routine LuaBehaviour::DelayClearMemory() {
    co_await engine::Seconds{1.0f};
    Util::ClearLuaMemory();
}

}  // namespace kv
