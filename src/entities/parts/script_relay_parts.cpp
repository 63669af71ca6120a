/*
 * Relays two entity messages to script functions. Each part holds its callback from construction
 * until OnRemove, and a message that arrives after that finds the callback empty and is ignored.
 */
#include "entities/parts/script_relay_parts.h"

#include "entities/entity_message_name.h"
#include "entities/message_body.h"

namespace kv {
namespace {

// A message without a name matches no verb.
bool Named(const Message& message, EntityMsg verb) {
    return message.Name() && LookupEntityMessage(*message.Name()) == verb;
}

// Releasing alone is not relied on: the handle is also emptied, because OnMessage tests it before
// calling.
void Drop(script::LuaFunction& callback) {
    callback.Release();
    callback = {};
}

}  // namespace

TriggerPart::TriggerPart(script::LuaFunction callback, MonoEntity& entity)
    : _luaFucTriggerEnterCallBack(std::move(callback)) {
    SetEntity(entity);
}

void TriggerPart::OnMessage(const Message& message) {
    if (!Named(message, EntityMsg::ENTITY_TRIGGERPART_TRIGGER_ENTER) || !_luaFucTriggerEnterCallBack) return;
    engine::Ref<engine::SceneObject> other(&BodySceneObject(message));
    // The callback may remove this part; it runs on a copy of the handle.
    const script::LuaFunction callback = _luaFucTriggerEnterCallBack;
    callback(other);
}

void TriggerPart::OnRemove() {
    removed = true;
    Drop(_luaFucTriggerEnterCallBack);
}

CanBeTouchPart::CanBeTouchPart(script::LuaFunction callback, MonoEntity& entity)
    : _luaFucCallBack(std::move(callback)) {
    SetEntity(entity);
}

void CanBeTouchPart::OnMessage(const Message& message) {
    if (!Named(message, EntityMsg::ENTITY_BEING_TOUCH) || !_luaFucCallBack) return;
    // A copy again, since OnRemove empties the member and may run during the call.
    const script::LuaFunction callback = _luaFucCallBack;
    callback();
}

void CanBeTouchPart::OnRemove() {
    Part::OnRemove();
    Drop(_luaFucCallBack);
}

}  // namespace kv
