/*
 * Simulates particles on the CPU and turns them into one mesh of camera-facing quads. Play resets
 * the clock, the emission debt and the generator; each Simulate step then moves and ages the
 * living particles, removes the dead, and calls Emit for the pending burst and the steady rate.
 * Emitting and playing are separate flags, so that particles born before Stop can live out their
 * time. Both bounds and CollectDraws read the particle list through WorldPosition, which hides the
 * simulation space from them.
 */
#include "engine/render/particle_system.h"

#include "engine/core/engine.h"
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kv::engine {

void ParticleSystem::Describe(ComponentTypeBuilder<ParticleSystem>& type) {
    DescribeRenderer(type);
    type.Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("shape", &ParticleSystem::shape)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("randomSeed", &ParticleSystem::randomSeed);
}

ParticleSystem::ParticleSystem() {
    shadowCastingMode = ShadowCastingMode::Off;
    receiveShadows = false;
    if (auto shader = Shader::Find("Particles/Additive"))
        SetSharedMaterial(std::make_shared<Material>(shader, "Default-Particle"));
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    // Stop alone would leave the living particles and m_playing as they were, so both are reset
    // here too.
    Stop();
    Clear();
    m_playing = false;
}

// Does nothing while emitting. After Stop it begins a new run, with clock, seed and burst reset,
// and leaves particles still living in place.
void ParticleSystem::Play() {
    if (m_playing && m_emitting) return;
    m_playing = m_emitting = true;
    m_time = 0;
    m_emitDebt = 0;
    m_random = static_cast<uint64_t>(randomSeed) * 0x9E3779B97F4A7C15ull + 1;
    m_burstPending = true;
}

void ParticleSystem::Stop() { m_emitting = false; }

void ParticleSystem::Clear() { m_particles.clear(); }

float ParticleSystem::Random01() {
    // A 64-bit linear congruential step; the high bits are well mixed.
    m_random = m_random * 6364136223846793005ull + 1442695040888963407ull;
    // The shift leaves 24 bits, which a float holds exactly, so the result runs from 0 up to but
    // never reaching 1.
    return static_cast<float>(m_random >> 40) / static_cast<float>(1u << 24);
}

void ParticleSystem::Emit(int count) {
    const float pi = std::numbers::pi_v<float>;
    // The cap counts living particles. What does not fit is dropped, not postponed, since Simulate
    // has already taken it off the debt.
    for (int i = 0; i < count && static_cast<int>(m_particles.size()) < std::max(maxParticles, 0); ++i) {
        Vector3 direction(0, 0, 1), start(0);
        if (shape == ParticleShape::Sphere) {
            float z = Random01() * 2 - 1, angle = Random01() * 2 * pi, r = std::sqrt(std::max(1 - z * z, 0.0f));
            direction = {r * std::cos(angle), r * std::sin(angle), z};
            start = direction * (shapeRadius * Random01());
        } else if (shape == ParticleShape::Cone) {
            // The angle is measured from the axis to the rim: 45 gives a spread of 1, so a
            // particle on the rim leaves at 45 degrees and one at the centre goes straight. The
            // clamp to 89 keeps the tangent finite.
            float spread = std::tan(glm::radians(std::clamp(shapeAngle, 0.0f, 89.0f)));
            // The square root spreads starts evenly over the disc's area; without it they would
            // crowd at the centre.
            float angle = Random01() * 2 * pi, distance = std::sqrt(Random01());
            Vector2 disc(std::cos(angle) * distance, std::sin(angle) * distance);
            start = Vector3(disc * shapeRadius, 0);
            direction = glm::normalize(Vector3(disc * spread, 1));
        }
        // The minimum lifetime keeps CollectDraws from dividing an age by zero.
        Particle particle{start, direction * startSpeed, 0, std::max(startLifetime, 0.001f)};
        // In world space the transform is applied once, at birth, so moving the object later
        // leaves the particle alone. Local particles are transformed whenever WorldPosition is
        // asked.
        if (simulationSpace == SimulationSpace::World) {
            particle.position = transform().TransformPoint(start);
            particle.velocity = transform().TransformDirection(particle.velocity);
        }
        m_particles.push_back(particle);
    }
}

void ParticleSystem::Simulate(float seconds) {
    // Written as a negation so that NaN is refused as well. A zero step changes nothing and leaves
    // a burst pending.
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    const Vector3 gravity = Vector3(0, -9.81f, 0) * gravityModifier;
    for (auto& particle : m_particles) {
        particle.age += seconds;
        particle.velocity += gravity * seconds;
        particle.position += particle.velocity * seconds;
    }
    // The dead go before anything is emitted, which frees their places under maxParticles for this
    // step's newcomers.
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (m_emitting && m_burstPending) {
        m_burstPending = false;
        Emit(burstCount);
    }
    if (m_emitting) {
        float emitting = seconds;
        // A single run emits only for what is left of its duration: with duration 5, m_time 4.75
        // and a step of 0.5, it emits for 0.25 seconds.
        if (!looping) emitting = std::max(std::min(seconds, duration - m_time), 0.0f);
        // Fractions of a particle carry over between steps. At a rate of 10 and steps of 0.0625
        // seconds the debt is 0.625, then 1.25, which emits one and keeps 0.25.
        m_emitDebt += std::max(emissionRate, 0.0f) * emitting;
        auto whole = static_cast<int>(m_emitDebt);
        m_emitDebt -= static_cast<float>(whole);
        Emit(whole);
        m_time += seconds;
        if (!looping && m_time >= duration) m_emitting = false;
    }
    if (m_playing && !m_emitting && m_particles.empty() && !looping) m_playing = false;
}

void ParticleSystem::OnUpdate() {
    if (m_playing) Simulate(Engine::Current().time().deltaTime());
}

Vector3 ParticleSystem::WorldPosition(const Particle& particle) const {
    return simulationSpace == SimulationSpace::World ? particle.position
                                                     : transform().TransformPoint(particle.position);
}

Bounds ParticleSystem::bounds() const {
    Bounds box{transform().position(), {0, 0, 0}};
    if (m_particles.empty()) return box;
    // Starts at a particle rather than at the object, whose own position may lie far from a
    // world-space trail.
    box = {WorldPosition(m_particles[0]), {0, 0, 0}};
    for (const auto& particle : m_particles) box.Encapsulate(WorldPosition(particle));
    box.extents += Vector3(startSize * std::max(endSize, 1.0f) * 0.5f);
    return box;
}

void ParticleSystem::CollectDraws(const DrawContext& context, std::vector<DrawItem>& out) {
    const Transform& camera = context.camera.transform();
    const Vector3 right = camera.right(), up = camera.up();
    auto& vertices = m_mesh.mutableVertices();
    auto& colors = m_mesh.mutableColors();
    auto& uv = m_mesh.mutableUV();
    auto& normals = m_mesh.mutableNormals();
    auto& triangles = m_mesh.mutableTriangles();
    vertices.clear();
    colors.clear();
    uv.clear();
    normals.clear();
    triangles.clear();
    for (const auto& particle : m_particles) {
        float t = std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
        // With startSize 2 and endSize 3, a particle halfway through its life is 4 wide, so half
        // is 2.
        float half = startSize * (1 + (endSize - 1) * t) * 0.5f;
        Color factor{1 + (endColor.r - 1) * t, 1 + (endColor.g - 1) * t, 1 + (endColor.b - 1) * t,
                     1 + (endColor.a - 1) * t};
        Color color{startColor.r * factor.r, startColor.g * factor.g, startColor.b * factor.b, startColor.a * factor.a};
        Vector3 center = WorldPosition(particle);
        // Index of this quad's first corner. For the second particle it is 4, giving triangles 4,
        // 5, 6 and 4, 6, 7.
        auto base = static_cast<uint32_t>(vertices.size());
        vertices.insert(vertices.end(), {center - (right + up) * half, center + (up - right) * half,
                                         center + (right + up) * half, center + (right - up) * half});
        colors.insert(colors.end(), 4, color);
        uv.insert(uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        normals.insert(normals.end(), 4, -camera.forward());
        triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    m_mesh.MarkChanged();
    // The vertices are already in world space, hence the identity matrix; the object's own would
    // move local particles twice.
    if (!m_particles.empty()) AddMeshItems(m_mesh, Matrix4(1), context, out);
}

}  // namespace kv::engine
