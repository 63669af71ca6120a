#include "combat/camera_shake_data.h"
#include "combat/combat_bindings.h"
#include "script/state.h"

namespace kv {

void BindCameraShakeData(script::State& state) {
    state.Global()
        .Class<CameraShakeData>("CameraShakeData")
        .Doc("One camera shake preset, handed over with \"CAMERA_SHAKE_DATA_INIT\" (docs/scripting.md).")
        .Constructor<int32_t, std::string, float, int32_t>()
        .Field("type", &CameraShakeData::type)
        .Field("magintude", &CameraShakeData::magintude)
        .Field("duration", &CameraShakeData::duration)
        .Field("method", &CameraShakeData::method);
}

}  // namespace kv
