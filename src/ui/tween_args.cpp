/*
 * Stores tween options as a small list of key and value pairs and reads them back as typed values.
 * A script table enters through FromScript unchanged, and Clean makes a normalised copy with
 * lower-case keys and single-precision numbers. The typed readers share one lookup: an absent key
 * gives an empty result or the fallback, while a value of the wrong kind mostly throws with the
 * key's name.
 */
#include "ui/tween_args.h"

#include "base/error.h"
#include "base/text.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "script/lua_handles.h"

namespace kv {

using script::Value;

namespace {

// Marked noreturn so that the readers can end with this call and need no return value after it.
[[noreturn]] void WrongKind(std::string_view key, std::string_view expected, const Value& value) {
    throw Error("tween option \"{}\" must be {}, not {}", key, expected, Value::KindName(value.kind()));
}

// Rounds to single precision but keeps a double: the integer 16777217 becomes 16777216. Other
// kinds pass unchanged.
Value AsFloat(const Value& value) {
    if (value.kind() == Value::Kind::Number || value.kind() == Value::Kind::Int64)
        return Value(static_cast<double>(static_cast<float>(value.ToNumber())));
    return value;
}

}  // namespace

TweenArgs TweenArgs::Clean(const TweenArgs& table) {
    TweenArgs cleaned;
    cleaned.m_values.reserve(table.size() + 4);  // room for the id, target, type and method of the launch
    for (auto& [key, value] : table.m_values) {
        if (value.IsNil()) throw Error("tween option \"{}\" is null", key);
        // Keys that differ only in case merge here: with "Time" and then "time", the later value
        // wins and keeps the earlier one's place.
        cleaned.Set(text::ToLowerAscii(key), AsFloat(value));
    }
    return cleaned;
}

TweenArgs TweenArgs::FromScript(const script::LuaTable& table) {
    TweenArgs args;
    table.ForEach([&](const Value& key, const Value& value) {
        // List entries and other keys that are not strings are skipped without an error.
        if (key.kind() == Value::Kind::String) args.Set(key.ToText(), value);
    });
    return args;
}

// The pointer goes into the list's own storage, so a later Set or Erase can leave it dangling.
const Value* TweenArgs::Find(std::string_view key) const {
    for (auto& [name, value] : m_values)
        if (name == key) return &value;
    return nullptr;
}

// Keeps keys unique by replacing in place, which is why Find may stop at the first match. The
// comparison is case-sensitive.
void TweenArgs::Set(std::string_view key, Value value) {
    for (auto& [name, held] : m_values)
        if (name == key) {
            held = std::move(value);
            return;
        }
    m_values.emplace_back(std::string(key), std::move(value));
}

void TweenArgs::Erase(std::string_view key) {
    std::erase_if(m_values, [key](auto& entry) { return entry.first == key; });
}

std::optional<float> TweenArgs::Float(std::string_view key) const {
    auto* value = Find(key);
    if (!value) return std::nullopt;
    // Numeric text is not parsed here: "2" throws, unlike in the conversion of script options.
    if (value->kind() != Value::Kind::Number && value->kind() != Value::Kind::Int64) WrongKind(key, "a number", *value);
    return static_cast<float>(value->ToNumber());
}

bool TweenArgs::Bool(std::string_view key, bool fallback) const {
    auto* value = Find(key);
    if (!value) return fallback;
    if (auto* b = value->Get<bool>()) return *b;
    // Text other than the two words falls through to the error, as a number does.
    if (auto* s = value->Get<std::string>()) {
        auto lower = text::ToLowerAscii(*s);
        if (lower == "true") return true;
        if (lower == "false") return false;
    }
    WrongKind(key, "a bool", *value);
}

std::optional<std::string> TweenArgs::Text(std::string_view key) const {
    auto* value = Find(key);
    if (!value) return std::nullopt;
    if (auto* s = value->Get<std::string>()) return *s;
    // Only the Number kind is turned into text. An Int64 throws, unless Clean has already made it
    // a Number.
    if (value->kind() == Value::Kind::Number) return text::NumberText(value->ToNumber());
    WrongKind(key, "a text", *value);
}

std::optional<engine::Color> TweenArgs::ColorOf(std::string_view key) const {
    auto* value = Find(key);
    if (!value) return std::nullopt;
    if (auto* c = value->Get<engine::Color>()) return *c;
    // Components are taken over in order, so Vector4(1, 0, 0, 0.5) reads as Color(1, 0, 0, 0.5).
    if (auto* v = value->Get<engine::Vector4>()) return engine::Color(v->x, v->y, v->z, v->w);
    WrongKind(key, "a colour", *value);
}

std::optional<engine::Vector3> TweenArgs::Vector3Of(std::string_view key) const {
    auto* value = Find(key);
    if (!value) return std::nullopt;
    if (auto* v = value->Get<engine::Vector3>()) return *v;
    // A 2-vector is widened with zero: (3, 4) reads as (3, 4, 0).
    if (auto* v = value->Get<engine::Vector2>()) return engine::Vector3(*v, 0);
    WrongKind(key, "a 3-vector", *value);
}

engine::SceneObject* TweenArgs::ObjectOf(std::string_view key) const {
    auto* value = Find(key);
    if (!value) return nullptr;
    auto* ref = value->Get<script::ObjectRef>();
    if (!ref) WrongKind(key, "a scene object", *value);
    if (auto* object = dynamic_cast<engine::SceneObject*>(ref->get())) return object;
    // A component stands for the object it sits on. A reference to anything else, or an empty one,
    // gives null without an error.
    if (auto* component = dynamic_cast<engine::Component*>(ref->get())) return &component->sceneObject();
    return nullptr;
}

engine::Transform* TweenArgs::TransformOf(std::string_view key) const {
    auto* value = Find(key);
    if (!value) return nullptr;
    auto* ref = value->Get<script::ObjectRef>();
    // Unlike ObjectOf, this does not throw for a value that is no reference, so a caller can test
    // for a transform and then read the same key as another type.
    if (!ref) return nullptr;
    if (auto* transform = dynamic_cast<engine::Transform*>(ref->get())) return transform;
    if (auto* object = dynamic_cast<engine::SceneObject*>(ref->get())) return &object->transform();
    return nullptr;
}

bool TweenArgs::SameValue(const Value& a, const Value& b) { return a == b; }

}  // namespace kv
