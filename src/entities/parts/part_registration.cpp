/*
 * Connects the concrete entity and part classes to the places that look them up.
 * RegisterEntityParts registers the entity bindings, then the component types under their names,
 * and last fills the shared PartMakers with one factory per kind of part. Each factory builds its
 * part for the entity it is given and returns it as a unique_ptr, so the caller owns the result.
 */
#include "entities/parts/part_registration.h"

#include "engine/core/component_type.h"
#include "engine/core/engine.h"
#include "entities/entity_bindings.h"
#include "entities/entity_controllers.h"
#include "entities/mono_entity.h"
#include "entities/part_makers.h"
#include "entities/parts/animate_part.h"
#include "entities/parts/billboard_part.h"
#include "entities/parts/check_visible_part.h"
#include "entities/parts/find_path_part.h"
#include "entities/parts/follow_part.h"
#include "entities/parts/move_part.h"
#include "entities/parts/script_relay_parts.h"
#include "entities/parts/skin_render_part.h"

namespace kv {
namespace {

/// An entity type that receives its own clip player's events by name.
template <class Entity>
void RegisterEntityType(engine::ComponentTypes& types, const char* name) {
    // A name that is already taken is left alone, so repeated calls neither register the type
    // twice nor add its handler again.
    if (types.Find(name)) return;
    engine::ComponentTypeBuilder<Entity>(types.Register<Entity>(name))
        .Handler("callSkillEventTrigger", &MonoEntity::callSkillEventTrigger);
}

void RegisterComponentTypes(engine::ComponentTypes& types) {
    if (!types.Find("EntityAnimationHelper")) types.Register<EntityAnimationHelper>("EntityAnimationHelper");
    RegisterEntityType<MonoEntity>(types, "MonoEntity");
    RegisterEntityType<MainPlayerController>(types, "MainPlayerController");
    RegisterEntityType<OtherPlayerController>(types, "OtherPlayerController");
    RegisterEntityType<MonsterController>(types, "MonsterController");
    RegisterEntityType<RoleModelController>(types, "RoleModelController");
}

}  // namespace

void RegisterEntityParts() {
    RegisterEntities();
    // Takes the type registry from the current engine, so the engine must be running with that
    // service before this call.
    RegisterComponentTypes(engine::Engine::Current().Service<engine::ComponentTypes>());
    auto& makers = PartMakers::Instance();
    makers.move = [](MonoEntity& entity, float speed) {
        // A speed that is not finite makes the constructor raise an error, and no part is
        // returned.
        return std::make_unique<MovePart>(entity.sceneObject(), speed, entity);
    };
    makers.follow = [](MonoEntity& entity, engine::Ref<engine::Transform> target, float speed,
                       engine::Vector3 relativePos) {
        // The speed is handed through, but FollowPart does not use it.
        return std::make_unique<FollowPart>(entity.sceneObject(), std::move(target), speed, relativePos, entity);
    };
    makers.findPath = [](MonoEntity& entity, const script::LuaTable& args) {
        return std::make_unique<FindPathPart>(args, entity);
    };
    makers.animate = [](MonoEntity& entity, engine::ClipPlayer& animation) {
        // The relay is ensured on the scene object that carries the clip player, before the part
        // is built.
        AnimatePart::EnsureRelay(animation.sceneObject(), entity);
        return std::make_unique<AnimatePart>(animation, entity);
    };
    makers.trigger = [](MonoEntity& entity, script::LuaFunction callback) {
        return std::make_unique<TriggerPart>(std::move(callback), entity);
    };
    makers.canBeTouch = [](MonoEntity& entity, script::LuaFunction callback) {
        return std::make_unique<CanBeTouchPart>(std::move(callback), entity);
    };
    makers.skinRender = [](MonoEntity& entity, int32_t shaderType) {
        // A plain cast: the number passed in must correspond to a ShaderType value.
        return std::make_unique<SkinRenderPart>(entity, static_cast<ShaderType>(shaderType));
    };
    makers.billboard = [](MonoEntity& entity) { return std::make_unique<BillboardPart>(entity); };
    makers.checkVisible = [](MonoEntity& entity) { return std::make_unique<CheckVisiblePart>(entity); };
}

}  // namespace kv
