/*
 * Translates script tween options into engine arguments and brings the engine's callbacks back to
 * script functions. An object tween converts its table, stores the start and completion functions
 * on the hang object under the tweened object, adds handler names and targets to the arguments,
 * and launches. The engine later reports a handler name to OnTweenCallback, which finds the
 * function by the tweened object passed as argument. Value tweens have no tweened object, so their
 * three functions sit in single fields per hang object. TweenEventDelegate is a separate receiver
 * that passes three fixed handler names to native callbacks.
 */
#include "ui/tween_action.h"

#include "base/error.h"
#include "base/text.h"
#include "engine/core/scene_object.h"
#include "framework/core/util_log.h"

#include <algorithm>

namespace kv {

using engine::SceneObject;
using script::LuaFunction;
using script::LuaTable;
using script::Value;

namespace {

// Everything is read through its text form, so the number 0.5 and the string "0.5" give the same
// result. Text that does not parse throws with the option's name.
float ParseFloat(const Value& value, std::string_view key) {
    const std::string text = value.kind() == Value::Kind::String ? value.ToText() : value.ToString();
    auto number = text::ParseNumber(text);
    if (!number) throw Error("tween option \"{}\": \"{}\" is no number", key, text);
    return static_cast<float>(*number);
}

// Accepts a real bool or the words true and false in any letter case; anything else, such as "1",
// throws instead of counting as false.
bool ParseBool(const Value& value, std::string_view key) {
    if (auto* b = value.Get<bool>()) return *b;
    const auto lower = text::ToLowerAscii(value.ToString());
    if (lower == "true") return true;
    if (lower == "false") return false;
    throw Error("tween option \"{}\": \"{}\" is no bool", key, value.ToString());
}

/// The numbers of a script list of exactly `count` entries; none for a list of another length.
std::optional<std::vector<float>> Numbers(const Value& value, std::string_view key, size_t count) {
    auto* table = value.Get<LuaTable>();
    if (!table) throw Error("tween option \"{}\" must be a table", key);
    // A wrong length is not an error: the caller leaves the option out and the tween is launched
    // without it. A value that is no table, or an entry that is no number, does throw.
    if (table->Length() != count) return std::nullopt;
    std::vector<float> numbers;
    // Script lists count from 1, while the resulting vector counts from 0.
    for (size_t i = 1; i <= count; ++i) numbers.push_back(ParseFloat(table->At(static_cast<int64_t>(i)), key));
    return numbers;
}

// A value that is no function gives an empty handle, which callers treat as no callback.
LuaFunction FunctionOf(const Value& value) {
    auto* function = value.Get<LuaFunction>();
    return function ? *function : LuaFunction();
}

struct ObjectOptions {
    TweenArgs args;
    LuaFunction complete, start;
};

/// The engine table of an object tween's script options.
ObjectOptions ConvertObjectOptions(const LuaTable& table) {
    ObjectOptions out;
    const TweenArgs raw = TweenArgs::FromScript(table);
    for (auto& [key, value] : raw.values()) {
        if (key == "_color") {
            // Scripts put the fourth colour component first: {0.5, 1, 0, 0} becomes Color(1, 0, 0,
            // 0.5).
            if (auto n = Numbers(value, key, 4))
                out.args.Set("color", engine::Color((*n)[1], (*n)[2], (*n)[3], (*n)[0]));
        } else if (key == "_position" || key == "_scale") {
            // Dropping the underscore gives the engine's key, so "_position" is stored as
            // "position".
            if (auto n = Numbers(value, key, 3))
                out.args.Set(key.substr(1), engine::Vector3((*n)[0], (*n)[1], (*n)[2]));
        } else if (key == "_r" || key == "_g" || key == "_b" || key == "_a" || key == "_x" || key == "_y" ||
                   key == "_z" || key == "_time" || key == "_delay") {
            out.args.Set(key.substr(1), static_cast<double>(ParseFloat(value, key)));
        } else if (key == "_easetype" || key == "_looptype" || key == "_name") {
            out.args.Set(key.substr(1), value.kind() == Value::Kind::String ? value.ToText() : value.ToString());
        } else if (key == "_islocal" || key == "_includechildren") {
            out.args.Set(key.substr(1), ParseBool(value, key));
        } else if (key == "_isugui") {
            // The one option here whose engine key is more than its script key without the
            // underscore.
            out.args.Set("use_ugui", ParseBool(value, key));
        } else if (key == "_callback") {
            out.complete = FunctionOf(value);
        } else if (key == "_callback_start") {
            out.start = FunctionOf(value);
        }
    }
    return out;
}

struct ValueOptions {
    TweenArgs args;
    LuaFunction start, update, complete;
};

// Takes fewer options than an object tween: keys not named here, for instance "_delay" or
// "_looptype", are skipped without an error.
ValueOptions ConvertValueOptions(const LuaTable& table) {
    ValueOptions out;
    const TweenArgs raw = TweenArgs::FromScript(table);
    for (auto& [key, value] : raw.values()) {
        if (key == "_from" || key == "_to" || key == "_speed" || key == "_time")
            out.args.Set(key.substr(1), static_cast<double>(ParseFloat(value, key)));
        else if (key == "_easetype")
            out.args.Set("easetype", value.kind() == Value::Kind::String ? value.ToText() : value.ToString());
        else if (key == "_onValueToStart")
            out.start = FunctionOf(value);
        else if (key == "_onValueToUpdate")
            out.update = FunctionOf(value);
        else if (key == "_onValueToComplete")
            out.complete = FunctionOf(value);
    }
    return out;
}

// Reuses the component already on the hang object, so its tweens share the same registries. Throws
// without a hang object, which lets callers dereference the pointer afterwards.
TweenAction& ActionOn(SceneObject* hangObj) {
    if (!hangObj) throw Error("the hang object is missing");
    auto* action = hangObj->GetComponent<TweenAction>();
    return action ? *action : hangObj->AddComponent<TweenAction>();
}

SceneObject* ObjectOf(engine::Transform* transform) { return transform ? &transform->sceneObject() : nullptr; }

}  // namespace

void TweenAction::ObjectTween(const LuaTable& table, SceneObject* tweened, SceneObject* hangObj,
                              EngineOperation operation, Names names, bool clearTweens) {
    // A missing target only warns and is checked first, so ColorFrom, which passes its target as
    // hang object too, warns on null instead of throwing.
    if (!tweened) {
        Util::LogWarning("targetObj is null");
        return;
    }
    // Conversion comes before any change of state: a bad option throws while the registries and
    // running tweens are still untouched.
    auto options = ConvertObjectOptions(table);
    auto& action = ActionOn(hangObj);
    // Both registries are keyed by the tweened object, not by the tween. If MoveTo and then
    // ScaleTo run on one object and hang object, each with "_callback", the second function
    // replaces the first, and the tween that finishes first consumes it.
    if (options.complete) Register(action.m_dicCallback, *tweened, options.complete);
    if (options.start) Register(action.m_dicStartCallback, *tweened, options.start);
    auto& args = options.args;
    args.Set("oncomplete", std::string(names.complete));
    args.Set("oncompletetarget", script::ObjectRef(hangObj));
    // The tweened object travels as the callback's parameter because Consume uses it as the key.
    args.Set("oncompleteparams", script::ObjectRef(tweened));
    args.Set("onstart", std::string(names.start));
    args.Set("onstarttarget", script::ObjectRef(hangObj));
    args.Set("onstartparams", script::ObjectRef(tweened));
    // Old tweens on the object and its children go before the launch, so that the sweep cannot
    // take the new one with it.
    if (clearTweens)
        for (auto* tween : tweened->GetComponentsInChildren<TweenEngine>(true)) tween->Destroy();
    operation(*tweened, args);
}

// The only operation here that clears earlier tweens; the others leave them in place.
void TweenAction::ColorTo(const LuaTable& args, engine::Transform* targetTrans, SceneObject* hangObj) {
    ObjectTween(args, ObjectOf(targetTrans), hangObj, &TweenEngine::ColorTo, {"onColorToOver", "onStartColorTo"}, true);
}
void TweenAction::MoveTo(const LuaTable& args, engine::Transform* targetTrans, SceneObject* hangObj) {
    ObjectTween(args, ObjectOf(targetTrans), hangObj, &TweenEngine::MoveTo, {"onMoveToOver", "onStartMoveto"}, false);
}
void TweenAction::ColorFrom(const LuaTable& args, SceneObject* targetObj) {
    ObjectTween(args, targetObj, targetObj, &TweenEngine::ColorFrom, {"onColorFromOver", "onStartColorFrom"}, false);
}
void TweenAction::RotateAdd(const LuaTable& args, engine::Transform* targetTrans, SceneObject* hangObj) {
    ObjectTween(args, ObjectOf(targetTrans), hangObj, &TweenEngine::RotateAdd, {"onRotateToOver", "onStartRotateAdd"},
                false);
}
void TweenAction::RotateTo(const LuaTable& args, engine::Transform* targetTrans, SceneObject* hangObj) {
    ObjectTween(args, ObjectOf(targetTrans), hangObj, &TweenEngine::RotateTo, {"onRotateToOver", "onStartRotateto"},
                false);
}
void TweenAction::ScaleFrom(const LuaTable& args, engine::Transform* targetTrans, SceneObject* hangObj) {
    ObjectTween(args, ObjectOf(targetTrans), hangObj, &TweenEngine::ScaleFrom, {"onScaleFromOver", "onStartScaleFrom"},
                false);
}
// Shares its handler names with ScaleFrom, as RotateAdd shares its completion name with RotateTo.
// This does not mix up functions, since the name only selects the registry and the object selects
// the entry.
void TweenAction::ScaleTo(const LuaTable& args, engine::Transform* targetTrans, SceneObject* hangObj) {
    ObjectTween(args, ObjectOf(targetTrans), hangObj, &TweenEngine::ScaleTo, {"onScaleFromOver", "onStartScaleFrom"},
                false);
}

void TweenAction::ValueTo(const LuaTable& table, SceneObject* hangObj) {
    auto options = ConvertValueOptions(table);
    auto& action = ActionOn(hangObj);
    // A hang object holds one set of value functions, so a second ValueTo on it replaces all
    // three, including with empty ones where its table names none.
    action.initValueToData(options.start, options.update, options.complete);
    auto& args = options.args;
    args.Set("onstart", std::string("onValueToStart"));
    args.Set("onupdate", std::string("onValueToUpdate"));
    args.Set("oncomplete", std::string("onValueToComplete"));
    for (auto key : {"onstarttarget", "onupdatetarget", "oncompletetarget"}) args.Set(key, script::ObjectRef(hangObj));
    // The hang object itself carries the value tween, so StopAction on it reaches this tween as
    // well.
    TweenEngine::ValueTo(*hangObj, args);
}

void TweenAction::StopAction(SceneObject* target) {
    if (target) TweenEngine::Stop(*target);
}

// Replaces in place to keep at most one entry per object; Consume relies on that, as it removes
// only the first match.
void TweenAction::Register(Registry& registry, SceneObject& key, LuaFunction function) {
    for (auto& [object, held] : registry)
        if (object.get() == &key) {
            held = std::move(function);
            return;
        }
    registry.emplace_back(&key, std::move(function));
}

void TweenAction::Consume(Registry& registry, const Value& argument) {
    auto* ref = argument.Get<script::ObjectRef>();
    if (!ref) return;
    // The second test keeps an empty reference in the argument from matching an entry whose object
    // is gone, as both would compare as null.
    auto found = std::find_if(registry.begin(), registry.end(),
                              [&](auto& entry) { return entry.first.get() == ref->get() && entry.first; });
    if (found == registry.end()) return;
    // Taken out and erased before the call: the function may start another tween on the same
    // object, and its new entry must neither be erased here nor invalidate the iterator.
    LuaFunction function = std::move(found->second);
    registry.erase(found);
    function(argument);
    function.Release();
}

void TweenAction::ClearEventByObject(SceneObject* key) {
    std::erase_if(m_dicCallback, [key](auto& entry) { return entry.first.get() == key; });
}

void TweenAction::initValueToData(LuaFunction start, LuaFunction update, LuaFunction complete) {
    luaOnValueToStart = std::move(start);
    luaOnValueToUpdate = std::move(update);
    luaOnValueToComplete = std::move(complete);
}

// Looks at completion functions only; a registered start function does not count.
bool TweenAction::HasCompletion(SceneObject& key) const {
    return std::any_of(m_dicCallback.begin(), m_dicCallback.end(),
                       [&](auto& entry) { return entry.first.get() == &key; });
}

// Returns whether the handler name is known, not whether a function ran: a known name with nothing
// registered still gives true.
bool TweenAction::OnTweenCallback(std::string_view handler, const Value& argument) {
    // Dead entries (their objects destroyed) would otherwise stay until the hang object goes.
    std::erase_if(m_dicCallback, [](auto& entry) { return !entry.first; });
    std::erase_if(m_dicStartCallback, [](auto& entry) { return !entry.first; });
    if (handler == "onColorFromOver" || handler == "onColorToOver" || handler == "onMoveToOver" ||
        handler == "onRotateToOver" || handler == "onScaleFromOver") {
        Consume(m_dicCallback, argument);
    } else if (handler == "onStartColorFrom" || handler == "onStartColorTo" || handler == "onStartMoveto" ||
               handler == "onStartRotateAdd" || handler == "onStartRotateto" || handler == "onStartScaleFrom") {
        Consume(m_dicStartCallback, argument);
    } else if (handler == "onValueToStart") {
        // Emptied before the call, so that a ValueTo begun inside the start function can store its
        // own without losing it afterwards.
        if (auto start = std::exchange(luaOnValueToStart, {})) {
            start();
            start.Release();
        }
    } else if (handler == "onValueToUpdate") {
        // The function stays in its field because updates repeat. The local copy keeps it alive if
        // the script replaces the field during the call, and a nil argument reaches the script as
        // 0.
        if (auto update = luaOnValueToUpdate) update(argument.IsNil() ? Value(0.0) : argument);
    } else if (handler == "onValueToComplete") {
        if (auto complete = luaOnValueToComplete) {
            // Taken out before the call, so that a ValueTo started by the callback keeps its own set.
            luaOnValueToComplete = {};
            // The update function ends together with the completion. Without a completion function
            // this branch is not entered and the update function stays until it is replaced or the
            // component is destroyed.
            auto update = std::exchange(luaOnValueToUpdate, {});
            complete();
            complete.Release();
            // If the completion callback started a ValueTo with the same update function, that
            // function is in use again and must not be released.
            if (update && !(update == luaOnValueToUpdate)) update.Release();
        }
    } else {
        return false;
    }
    return true;
}

// Drops the held functions without calling them, so tweens cut short by the hang object's end
// report no completion.
void TweenAction::OnDestroy() {
    m_dicCallback.clear();
    m_dicStartCallback.clear();
    luaOnValueToStart = luaOnValueToUpdate = luaOnValueToComplete = {};
}

// One shared instance serves the slots of every delegate; it is const, so no slot can alter it for
// the others.
const TweenEventDelegate::CallbackPtr& TweenEventDelegate::DoNothing() {
    static const CallbackPtr nothing = std::make_shared<const OnTweenEventCallback>();
    return nothing;
}

void TweenEventDelegate::onstart(const Value& param) {
    // Copying the pointer keeps the callback alive while it runs, even if it assigns a new one to
    // its own slot.
    if (auto callback = onStartCallback) callback->Invoke(param);
}
void TweenEventDelegate::onupdate(const Value& param) {
    if (auto callback = onUpdateCallback) callback->Invoke(param);
}
void TweenEventDelegate::oncomplete(const Value& param) {
    if (auto callback = onCompleteCallback) callback->Invoke(param);
}

bool TweenEventDelegate::OnTweenCallback(std::string_view handler, const Value& argument) {
    if (handler == "onstart")
        onstart(argument);
    else if (handler == "onupdate")
        onupdate(argument);
    else if (handler == "oncomplete")
        oncomplete(argument);
    else
        return false;
    return true;
}

}  // namespace kv
