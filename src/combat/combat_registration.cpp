#include "combat/combat_bindings.h"
#include "framework/core/lua_manager.h"

namespace kv {

void RegisterCombat() {
    ScriptBindings::Instance().Add("SkillInfo", BindSkillInfo);
    ScriptBindings::Instance().Add("CameraShakeData", BindCameraShakeData);
}

}  // namespace kv
