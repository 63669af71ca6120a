/*
 * Registers CameraShakeData with the script runtime, so that scripts can build presets and reach
 * their fields by name.
 */
#include "combat/camera_shake_data.h"
#include "combat/combat_bindings.h"
#include "script/state.h"

namespace kv {

void BindCameraShakeData(script::State& state) {
    // Each Doc text belongs to the entry just before it, so the pairs must stay together when
    // entries move.
    state.Global()
        .Class<CameraShakeData>("CameraShakeData")
        .Doc("One camera shake preset, handed over with \"CAMERA_SHAKE_DATA_INIT\" (docs/scripting.md).")
        .Constructor<int32_t, std::string, float, int32_t>()
        .Doc("A preset of a type (0 to 12), a magnitude as text, seconds and an ease (21 linear).")
        .Field("type", &CameraShakeData::type)
        .Doc("The shake's type, 0 to 12.")
        .Field("magintude", &CameraShakeData::magintude)
        .Doc("How far it shakes, as text.")
        .Field("duration", &CameraShakeData::duration)
        .Doc("Seconds it lasts.")
        .Field("method", &CameraShakeData::method)
        .Doc("The ease: 0 to 31 pick a curve, 21 is linear.");
}

}  // namespace kv
