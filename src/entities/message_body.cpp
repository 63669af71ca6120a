/*
 * Turns the loosely typed body of a message into the one type a handler needs, or raises an error
 * that starts with the message's name. The readers share two helpers: WrongBody for a body of the
 * wrong kind, and RequireFinite for numbers and points that are NaN or infinite. They change
 * nothing themselves, so a handler that reads its body first fails with its state untouched.
 */
#include "entities/message_body.h"

#include "base/error.h"
#include "base/text.h"
#include "script/value.h"

#include <cmath>

namespace kv {
namespace {

using script::Value;

// Never returns, which is why the readers below can end on this call without a return statement.
[[noreturn]] void WrongBody(const Message& message, std::string_view expected) {
    throw Error("{}: the body must be {}, not {}", message.NameText(), expected,
                Value::KindName(message.Body().kind()));
}

}  // namespace

engine::Vector3 RequireFinite(engine::Vector3 point, std::string_view what) {
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
        throw Error("{}: the point ({}, {}, {}) is not finite", what, point.x, point.y, point.z);
    return point;
}

float RequireFinite(float value, std::string_view what) {
    if (!std::isfinite(value)) throw Error("{}: the number {} is not finite", what, value);
    return value;
}

engine::SceneObject& BodySceneObject(const Message& message) {
    if (auto* ref = message.Body().Get<script::ObjectRef>()) {
        // The reference may outlive its object. Both casts yield null for a null pointer, so a
        // destroyed object reaches its own error below, while a live object of another type falls
        // through to WrongBody.
        auto* object = ref->get();
        if (auto* sceneObject = dynamic_cast<engine::SceneObject*>(object)) return *sceneObject;
        if (auto* component = dynamic_cast<engine::Component*>(object)) return component->sceneObject();
        if (!object) throw Error("{}: the scene object is destroyed", message.NameText());
    }
    WrongBody(message, "a scene object");
}

float BodyNumber(const Message& message) {
    const auto kind = message.Body().kind();
    if (kind != Value::Kind::Number && kind != Value::Kind::Int64) WrongBody(message, "a number");
    // The check runs on the narrowed float, the value the caller will use. Narrowing also rounds
    // large integers: 16777217 arrives as 16777216.
    return RequireFinite(static_cast<float>(message.Body().ToNumber()), message.NameText());
}

float BodyNumberOrText(const Message& message) {
    if (auto* text = message.Body().Get<std::string>()) {
        auto parsed = text::ParseNumber(*text);
        if (!parsed) throw Error("{}: \"{}\" is not a number", message.NameText(), *text);
        return RequireFinite(static_cast<float>(*parsed), message.NameText());
    }
    return BodyNumber(message);
}

bool BodyBool(const Message& message) {
    // Only a real boolean passes; the number 1 or the text "true" raises.
    if (auto* flag = message.Body().Get<bool>()) return *flag;
    WrongBody(message, "a boolean");
}

engine::Vector3 BodyVector(const Message& message) {
    if (auto* vector = message.Body().Get<engine::Vector3>()) return RequireFinite(*vector, message.NameText());
    WrongBody(message, "a vector");
}

script::LuaFunction BodyFunction(const Message& message) {
    if (auto* function = message.Body().Get<script::LuaFunction>()) return *function;
    WrongBody(message, "a script function");
}

script::LuaTable BodyTable(const Message& message) {
    if (auto* table = message.Body().Get<script::LuaTable>()) return *table;
    WrongBody(message, "a script table");
}

// The pointer leads into the message's own body, so use or copy the text before the message
// changes or goes away.
const std::string* BodyTextOrNone(const Message& message) {
    if (message.Body().IsNil()) return nullptr;
    if (auto* text = message.Body().Get<std::string>()) return text;
    WrongBody(message, "a text");
}

}  // namespace kv
