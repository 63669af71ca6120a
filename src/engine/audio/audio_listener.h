#pragma once

#include "engine/core/component.h"

namespace kv::engine {

/// The ears of the scene: sound is heard from where this component's object stands, facing along its +z. One
/// listener hears at a time, the one enabled last among those still enabled; with none, nothing is heard. The
/// volume is the master volume of everything heard.
class AudioListener final : public Component {
public:
    static float volume();
    static void SetVolume(float volume);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace kv::engine
