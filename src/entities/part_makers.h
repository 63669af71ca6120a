#pragma once

#include "engine/animation/clip_player.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "script/lua_handles.h"

#include <functional>
#include <memory>
#include <string>

namespace kv {

class MonoEntity;
class Part;

/// How an entity makes the parts whose classes live in the layer above it. That layer fills these in when it is
/// registered; a kind without a maker (its layer is not linked in) is skipped: an entity asked to add one adds nothing,
/// as for a part it does not hold.
struct PartMakers {
    /// The running client's makers.
    static PartMakers& Instance();

    std::function<std::unique_ptr<Part>(MonoEntity& entity, float speed)> move;
    std::function<std::unique_ptr<Part>(MonoEntity& entity, engine::Ref<engine::Transform> target, float speed,
                                        engine::Vector3 relativePos)>
        follow;
    std::function<std::unique_ptr<Part>(MonoEntity& entity, const script::LuaTable& args)> findPath;
    /// The name plate, from the body of "ENTITY_ADD_HUD_NAME".
    std::function<std::unique_ptr<Part>(MonoEntity& entity, const script::LuaTable& args)> hud;
    /// The speech bubble, held over the child of that name (or the entity itself).
    std::function<std::unique_ptr<Part>(MonoEntity& entity, const std::string& bindName)> hudTalk;
    /// Also gives the clip player's object the relay of clip events when it is not the entity's own.
    std::function<std::unique_ptr<Part>(MonoEntity& entity, engine::ClipPlayer& animation)> animate;
    std::function<std::unique_ptr<Part>(MonoEntity& entity)> skill;
    std::function<std::unique_ptr<Part>(MonoEntity& entity, script::LuaFunction callback)> trigger;
    std::function<std::unique_ptr<Part>(MonoEntity& entity, int32_t shaderType)> skinRender;
    std::function<std::unique_ptr<Part>(MonoEntity& entity, script::LuaFunction callback)> canBeTouch;
    std::function<std::unique_ptr<Part>(MonoEntity& entity)> ghost;
    std::function<std::unique_ptr<Part>(MonoEntity& entity)> billboard;
    std::function<std::unique_ptr<Part>(MonoEntity& entity)> checkVisible;
    /// Not a part, but as much the interface's: shows the sprite that the body of "ENTITY_SET_DROP_ITEM_IMG"
    /// names ("name" in the atlas bundle "bundleName") on the entity's sprite renderer.
    std::function<void(MonoEntity& entity, const script::LuaTable& args)> dropItemImage;
};

}  // namespace kv
