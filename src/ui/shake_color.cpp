/*
 * Flashes an image by easing its colour back and forth between a start colour and the same colour
 * at zero alpha. StartShake adds or reuses the component and sets its state, and OnUpdate steps
 * through the phases until the count is reached.
 */
#include "ui/shake_color.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

#include <algorithm>

namespace kv {

namespace {
engine::Color Lerp(const engine::Color& from, const engine::Color& to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}
}  // namespace

void ShakeColor::Describe(engine::ComponentTypeBuilder<ShakeColor>& type) {
    type.Field("_damageImage", &ShakeColor::_damageImage)
        .Field("damaged", &ShakeColor::damaged)
        .Field("_flashSpeed", &ShakeColor::_flashSpeed)
        .Field("_startColor", &ShakeColor::_startColor)
        .Field("_endColor", &ShakeColor::_endColor);
}

void ShakeColor::StartShake(engine::SceneObject& go, float speed, engine::Color startColor, int shakeTimes) {
    auto* shake = go.GetComponent<ShakeColor>();
    if (!shake) shake = &go.AddComponent<ShakeColor>();
    shake->_damageImage = go.GetComponent<engine::Image>();
    shake->_canUpdate = true;
    shake->_flashSpeed = speed;
    shake->_shakeTimes = shakeTimes;
    shake->_startColor = startColor;
    shake->_endColor = {startColor.r, startColor.g, startColor.b, 0};
    if (shake->_damageImage) shake->_damageImage->SetColor(shake->_endColor);
    // Length of one phase in seconds: alpha 1 at speed 4 gives 0.5. Speed 0 gives 0, which avoids
    // the division and ends a phase on every update.
    shake->_onceTime = speed != 0 ? 2 * startColor.a / speed : 0;
    shake->_startIndex = 0;
}

void ShakeColor::OnUpdate() {
    if (!_canUpdate || !_damageImage) return;
    const float dt = engine::Engine::Current().time().deltaTime();
    _culTime += dt;
    if (_culTime >= _onceTime) {
        // Time left over is dropped, so a long frame advances one phase at most.
        _culTime = 0;
        ++_startIndex;
    }
    // Each flash takes two phases, so 3 flashes end at index 6; a count of 0 ends on the first
    // update.
    if (_startIndex >= 2 * _shakeTimes) {
        _canUpdate = false;
        _damageImage->SetColor(_endColor);
        return;
    }
    const auto& target = _startIndex % 2 == 0 ? _startColor : _endColor;
    // Moves a fraction of the remaining distance, and the clamp keeps a long frame from
    // overshooting the target.
    _damageImage->SetColor(Lerp(_damageImage->color(), target, std::clamp(_flashSpeed * dt, 0.0f, 1.0f)));
}

}  // namespace kv
