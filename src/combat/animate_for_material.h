#pragma once

#include "combat/animate_track.h"
#include "engine/core/component.h"
#include "engine/render/material.h"

#include <string_view>
#include <vector>

namespace kv {

/// Plays keyed colours and main-texture tiling on a material of an effect, from the keys set on its template. It
/// starts over each time its object is activated and leaves the colour transparent black when deactivated, so a
/// pooled effect starts invisible until its first colour key.
class AnimateForMaterial final : public engine::Component {
public:
    static constexpr std::string_view kName = "AnimateForMaterial";

    struct AnimateMatColorAction {
        static constexpr size_t kNumbers = 5;
        float time = 0;
        engine::Color color;
        std::array<double, kNumbers> Numbers() const { return {time, color.r, color.g, color.b, color.a}; }
        static AnimateMatColorAction FromNumbers(const double* n);
    };
    struct AniamteMatTitingAction {
        static constexpr size_t kNumbers = 5;
        float time = 0;
        engine::Vector2 offset{0, 0};
        engine::Vector2 scale{1, 1};
        std::array<double, kNumbers> Numbers() const { return {time, offset.x, offset.y, scale.x, scale.y}; }
        static AniamteMatTitingAction FromNumbers(const double* n);
    };

    static void Describe(engine::ComponentTypeBuilder<AnimateForMaterial>& type);

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    std::vector<AnimateMatColorAction> lstTimeKey;
    bool _bIsLoopColor = false;
    std::vector<AniamteMatTitingAction> lstTimeTitingKey;
    bool _bIsLoopTiting = false;
    /// The material animated: set on the template, or found when the animator first becomes active.
    engine::MaterialPtr _Mat;
    bool _isParticle = false;

private:
    void SetUp();
    void WriteColor(const engine::Color& color);

    bool m_setUp = false;
    AnimateTrack m_color;   // _index, _curTime, _isRunning
    AnimateTrack m_tiling;  // _index2, _curTime2, _isRunningTiting
};

/// Plays keyed values of one float property of its renderer's material.
class AnimateForShader final : public engine::Component {
public:
    static constexpr std::string_view kName = "AnimateForShader";

    struct AnimateMatValueAction {
        static constexpr size_t kNumbers = 2;
        float time = 0;
        float value = 0;
        std::array<double, kNumbers> Numbers() const { return {time, value}; }
        static AnimateMatValueAction FromNumbers(const double* n) {
            return {static_cast<float>(n[0]), static_cast<float>(n[1])};
        }
    };

    static void Describe(engine::ComponentTypeBuilder<AnimateForShader>& type);

    void OnEnable() override;
    void OnUpdate() override;

    std::vector<AnimateMatValueAction> lstTimeKey;
    bool _bIsLoopColor = false;
    std::string _strAttrName;
    engine::MaterialPtr _Mat;

private:
    bool m_setUp = false;
    AnimateTrack m_track;
};

}  // namespace kv
