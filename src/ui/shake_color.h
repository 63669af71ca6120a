#pragma once

#include "engine/core/component.h"
#include "engine/core/component_type.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/gui/image.h"

#include <string_view>

namespace kv {

/// Flashes an image between a colour and transparency a number of times: each flash fades in towards the colour
/// and out again, every phase lasting twice the colour's alpha over the speed, and the image ends transparent.
class ShakeColor final : public engine::Component {
public:
    static constexpr std::string_view kName = "ShakeColor";
    static void Describe(engine::ComponentTypeBuilder<ShakeColor>& type);

    /// Starts (or restarts) the flash of the object's image, adding the component when missing.
    static void StartShake(engine::SceneObject& go, float speed, engine::Color startColor, int shakeTimes);

    void OnUpdate() override;

    engine::Ref<engine::Image> _damageImage;
    bool damaged = false;
    float _flashSpeed = 0;
    engine::Color _startColor{0, 0, 0, 1};
    engine::Color _endColor{0, 0, 0, 0};
    bool _canUpdate = false;
    int _shakeTimes = 0;
    float _onceTime = 0;
    float _culTime = 0;
    int _startIndex = 0;
};

}  // namespace kv
