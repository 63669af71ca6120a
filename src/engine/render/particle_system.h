#pragma once

#include "engine/core/enum_names.h"
#include "engine/render/renderer.h"

#include <cstdint>

namespace kv::engine {

enum class ParticleShape : uint8_t { Point, Sphere, Cone };
enum class SimulationSpace : uint8_t { Local, World };

/// Emits and draws camera-facing particles. It plays when its object becomes active (playOnAwake) and stops
/// and clears when the object goes inactive. A looping system plays until stopped; a single run stops playing
/// once its duration is over and its last particle has died. Randomness comes from its own seeded generator,
/// so a run repeats exactly.
class ParticleSystem final : public Renderer {
public:
    static void Describe(ComponentTypeBuilder<ParticleSystem>& type);
    ParticleSystem();

    float duration = 5;
    bool looping = true;
    bool playOnAwake = true;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    float endSize = 1;  // size at the end of a particle's life, as a factor of its start size
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 1};  // colour factor at the end of a particle's life
    float gravityModifier = 0;
    float emissionRate = 10;  // particles a second
    int burstCount = 0;       // particles emitted at once in the first step after it starts
    int maxParticles = 1000;
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 1;
    float shapeAngle = 25;  // degrees of the cone's opening
    SimulationSpace simulationSpace = SimulationSpace::Local;
    uint32_t randomSeed = 1;

    void Play();
    /// Stops emitting; the living particles live on.
    void Stop();
    void Clear();
    bool isPlaying() const { return m_playing; }
    bool isEmitting() const { return m_emitting; }
    /// Emitting, or particles still living.
    bool IsAlive() const { return m_emitting || !m_particles.empty(); }
    size_t particleCount() const { return m_particles.size(); }
    /// Advances the simulation by some seconds.
    void Simulate(float seconds);

    Bounds bounds() const override;
    void CollectDraws(const DrawContext& context, std::vector<DrawItem>& out) override;
    void OnUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Particle {
        Vector3 position;  // in the simulation space
        Vector3 velocity;
        float age;
        float lifetime;
    };
    void Emit(int count);
    float Random01();
    Vector3 WorldPosition(const Particle& particle) const;

    std::vector<Particle> m_particles;
    Mesh m_mesh{"particles"};
    bool m_playing = false;
    bool m_emitting = false;
    bool m_burstPending = false;  // the burst goes out with the first step after Play
    float m_time = 0;
    float m_emitDebt = 0;
    uint64_t m_random = 1;
};

// The names of the enumerations above that component fields hold, for the component reference.
inline constexpr EnumName kParticleShapeNames[] = {{0, "Point"}, {1, "Sphere"}, {2, "Cone"}};
template <>
inline constexpr std::span<const EnumName> kEnumNames<ParticleShape> = kParticleShapeNames;

inline constexpr EnumName kSimulationSpaceNames[] = {{0, "Local"}, {1, "World"}};
template <>
inline constexpr std::span<const EnumName> kEnumNames<SimulationSpace> = kSimulationSpaceNames;

}  // namespace kv::engine
