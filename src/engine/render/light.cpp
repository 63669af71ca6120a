/*
 * Ties lights to the render system while they are enabled, and binds the fields of lights and
 * bloom to the names their component types know them by.
 */
#include "engine/render/light.h"

#include "engine/core/engine.h"
#include "engine/render/render_system.h"

namespace kv::engine {

void Light::Describe(ComponentTypeBuilder<Light>& type) {
    type.Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength)
        .Field("shadowBias", &Light::shadowBias)
        .Field("cullingMask", &Light::cullingMask);
}

void Light::OnEnable() { RenderSystem::Get().Add(*this); }

// Looks the system up with Find and checks it, unlike OnEnable: when there is none, the light has
// no list to leave.
void Light::OnDisable() {
    if (auto* system = RenderSystem::Find()) system->Remove(*this);
}

void Bloom::Describe(ComponentTypeBuilder<Bloom>& type) {
    type.Field("threshold", &Bloom::threshold)
        .Field("intensity", &Bloom::intensity)
        .Field("blurSize", &Bloom::blurSize)
        .Field("blurIterations", &Bloom::blurIterations);
}

}  // namespace kv::engine
