#pragma once

#include "entities/part.h"
#include "script/lua_handles.h"

namespace kv {

/// Calls a script function with the other collider's scene object whenever another collider enters one of the
/// entity's trigger colliders.
class TriggerPart final : public Part {
public:
    TriggerPart(script::LuaFunction callback, MonoEntity& entity);

    /// "ENTITY_TRIGGERPART_TRIGGER_ENTER": a body that is no scene object raises kv::Error.
    void OnMessage(const Message& message) override;
    void OnRemove() override;

private:
    script::LuaFunction _luaFucTriggerEnterCallBack;
};

/// Calls a script function, without arguments, when the player taps the entity.
class CanBeTouchPart final : public Part {
public:
    CanBeTouchPart(script::LuaFunction callback, MonoEntity& entity);

    void OnMessage(const Message& message) override;
    void OnRemove() override;

private:
    script::LuaFunction _luaFucCallBack;
};

}  // namespace kv
