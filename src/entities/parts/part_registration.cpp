#include "entities/parts/part_registration.h"

#include "entities/entity_bindings.h"
#include "entities/mono_entity.h"
#include "entities/part_makers.h"
#include "entities/parts/find_path_part.h"
#include "entities/parts/follow_part.h"
#include "entities/parts/move_part.h"

namespace kv {

void RegisterEntityParts() {
    RegisterEntities();
    auto& makers = PartMakers::Instance();
    makers.move = [](MonoEntity& entity, float speed) {
        return std::make_unique<MovePart>(entity.sceneObject(), speed, entity);
    };
    makers.follow = [](MonoEntity& entity, engine::Ref<engine::Transform> target, float speed,
                       engine::Vector3 relativePos) {
        return std::make_unique<FollowPart>(entity.sceneObject(), std::move(target), speed, relativePos, entity);
    };
    makers.findPath = [](MonoEntity& entity, const script::LuaTable& args) {
        return std::make_unique<FindPathPart>(args, entity);
    };
}

}  // namespace kv
