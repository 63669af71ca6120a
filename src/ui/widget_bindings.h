#pragma once

#include "script/lua_handles.h"

#include <string_view>

namespace kv::engine {
class SceneObject;
}

namespace kv {

/// Adds what scripts see of the widgets and tweens (TweenEngine, TweenAction, TweenEventDelegate, UI_JoyStick and
/// the widget helpers of Util) to every script state made from now on.
void RegisterWidgetBindings();

/// Adds a widget chosen by key to object, as the scripts' Util.AddComponentByKey does; an unknown key is logged.
void AddComponentByKey(std::string_view key, engine::SceneObject* object, script::LuaFunction func);

}  // namespace kv
