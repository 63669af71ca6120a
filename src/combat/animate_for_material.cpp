/*
 * Animates material properties from lists of timed keys, one AnimateTrack for each list. On first
 * activation each component finds its material and keeps it; every activation restarts the tracks.
 * OnUpdate then passes the frame time to StepTrack, whose callbacks mix two neighbouring keys and
 * write the result to the material. Without a material the updates do nothing.
 */
#include "combat/animate_for_material.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/gui/image.h"
#include "engine/render/renderer.h"

namespace kv {
namespace {

float FrameTime() { return engine::Engine::Current().time().deltaTime(); }

/// The renderer's own copy of its material, or null without a renderer.
engine::MaterialPtr OwnMaterial(const engine::Component& component) {
    auto* renderer = component.sceneObject().GetComponent<engine::Renderer>();
    return renderer ? renderer->material() : nullptr;
}

// Decides by a case-sensitive search in the shader's name; a material without a shader counts as
// no particle.
bool IsParticleShader(const engine::Material& material) {
    const std::string& shader = material.shader() ? material.shader()->name() : std::string();
    return shader.find("Additive") != std::string::npos || shader.find("Blend") != std::string::npos;
}

}  // namespace

// The numbers must come in the order that Numbers() writes them: time, then red, green, blue and
// alpha.
AnimateForMaterial::AnimateMatColorAction AnimateForMaterial::AnimateMatColorAction::FromNumbers(const double* n) {
    return {static_cast<float>(n[0]),
            {static_cast<float>(n[1]), static_cast<float>(n[2]), static_cast<float>(n[3]), static_cast<float>(n[4])}};
}

// Offset comes before scale, both in Numbers() and in the struct's fields, which this initialises
// by position.
AnimateForMaterial::AniamteMatTitingAction AnimateForMaterial::AniamteMatTitingAction::FromNumbers(const double* n) {
    return {static_cast<float>(n[0]),
            {static_cast<float>(n[1]), static_cast<float>(n[2])},
            {static_cast<float>(n[3]), static_cast<float>(n[4])}};
}

void AnimateForMaterial::Describe(engine::ComponentTypeBuilder<AnimateForMaterial>& type) {
    type.Field("lstTimeKey", &AnimateForMaterial::lstTimeKey)
        .Field("_bIsLoopColor", &AnimateForMaterial::_bIsLoopColor)
        .Field("lstTimeTitingKey", &AnimateForMaterial::lstTimeTitingKey)
        .Field("_bIsLoopTiting", &AnimateForMaterial::_bIsLoopTiting)
        .Field("_Mat", &AnimateForMaterial::_Mat);
}

void AnimateForMaterial::SetUp() {
    // Set before the search, so that a search that finds nothing is not repeated at later
    // activations.
    m_setUp = true;
    if (auto material = OwnMaterial(*this)) {
        // The renderer's material replaces one set on the template; the image is tried only when
        // neither exists.
        _Mat = material;
    } else if (!_Mat) {
        if (auto* image = sceneObject().GetComponent<engine::Image>()) {
            // An image without a material of its own draws with the interface's default one.
            auto shared = std::dynamic_pointer_cast<engine::Material>(image->material());
            // Copied so that the animation does not change other users of the image's material.
            // The image must then be given the copy, or it would go on drawing with the old one.
            if (shared)
                _Mat = std::make_shared<engine::Material>(*shared, shared->name());
            else if (auto shader = engine::Shader::Find("UI/Default"))
                _Mat = std::make_shared<engine::Material>(shader, "UI/Default");
            if (_Mat) image->SetMaterial(_Mat);
        }
    }
    // Worked out last, because it depends on whichever material was chosen above.
    _isParticle = _Mat && IsParticleShader(*_Mat);
}

void AnimateForMaterial::OnEnable() {
    if (!m_setUp) SetUp();
    m_color.Restart(!lstTimeKey.empty());
    m_tiling.Restart(!lstTimeTitingKey.empty());
}

void AnimateForMaterial::OnDisable() {
    // Without colour keys the colour is left alone, as this component would never write it back.
    if (_Mat && !lstTimeKey.empty()) WriteColor({0, 0, 0, 0});
}

// Needs _Mat to be set; the callers check that.
void AnimateForMaterial::WriteColor(const engine::Color& color) {
    if (_isParticle)
        _Mat->SetColor("_TintColor", color);
    else
        _Mat->SetColor(color);
}

void AnimateForMaterial::OnUpdate() {
    if (!_Mat) return;
    // Read once, so both tracks advance by the same time.
    const float dt = FrameTime();
    auto colour = [this](const AnimateMatColorAction& a, const AnimateMatColorAction& b, float f) {
        WriteColor(Mix(a.color, b.color, f));
    };
    // On EndFrame the tiling track is not stepped at all in this update, so its time stands still
    // for that frame. The order of the two tracks therefore matters.
    if (StepTrack(m_color, lstTimeKey, _bIsLoopColor, dt, colour,
                  [this](const AnimateMatColorAction& last) { WriteColor(last.color); }) == TrackStep::EndFrame)
        return;
    auto tiling = [this](const AniamteMatTitingAction& a, const AniamteMatTitingAction& b, float f) {
        _Mat->SetTextureScale("_MainTex", Mix(a.scale, b.scale, f));
        _Mat->SetTextureOffset("_MainTex", Mix(a.offset, b.offset, f));
    };
    // The empty last callback writes nothing, so the tiling keeps the values last mixed.
    StepTrack(m_tiling, lstTimeTitingKey, _bIsLoopTiting, dt, tiling, [](const AniamteMatTitingAction&) {});
}

// _Mat is not registered here, since OnEnable overwrites it with the renderer's material.
void AnimateForShader::Describe(engine::ComponentTypeBuilder<AnimateForShader>& type) {
    type.Field("lstTimeKey", &AnimateForShader::lstTimeKey)
        .Field("_bIsLoopColor", &AnimateForShader::_bIsLoopColor)
        .Field("_strAttrName", &AnimateForShader::_strAttrName);
}

void AnimateForShader::OnEnable() {
    if (!m_setUp) {
        m_setUp = true;
        // There is no fallback to an image: without a renderer _Mat becomes null and OnUpdate
        // returns at once.
        _Mat = OwnMaterial(*this);
    }
    m_track.Restart(!lstTimeKey.empty());
}

void AnimateForShader::OnUpdate() {
    if (!_Mat) return;
    StepTrack(
        m_track, lstTimeKey, _bIsLoopColor, FrameTime(),
        [this](const AnimateMatValueAction& a, const AnimateMatValueAction& b, float f) {
            _Mat->SetFloat(_strAttrName, Mix(a.value, b.value, f));
        },
        [](const AnimateMatValueAction&) {});
}

}  // namespace kv
