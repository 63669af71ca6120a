#pragma once

#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "framework/core/message.h"
#include "script/lua_handles.h"

#include <string_view>

namespace kv {

// Readers of message bodies for the entity verbs. Each raises kv::Error, naming the verb, when the body is not of
// the kind the verb takes, so that the handler stops before it changes anything.

/// A scene object, or the scene object of a component (a transform, for example).
engine::SceneObject& BodySceneObject(const Message& message);
/// A finite number; a number given as a text is not one.
float BodyNumber(const Message& message);
/// A number, or a text that parses as one ("7.5"); finite.
float BodyNumberOrText(const Message& message);
bool BodyBool(const Message& message);
/// A vector of three finite components.
engine::Vector3 BodyVector(const Message& message);
script::LuaFunction BodyFunction(const Message& message);
script::LuaTable BodyTable(const Message& message);
/// The text of a text body, or null when the body is nothing; other kinds raise.
const std::string* BodyTextOrNone(const Message& message);

/// Raises kv::Error unless every component is finite: a non-finite point is the caller's error.
engine::Vector3 RequireFinite(engine::Vector3 point, std::string_view what);
float RequireFinite(float value, std::string_view what);

}  // namespace kv
