#include "meadow_map.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <glm/exponential.hpp>
#include <glm/geometric.hpp>
#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>

namespace kv::sample {

namespace {

constexpr float kMaxSlope = 0.9f;                   // rise per unit beyond which the ground cannot be walked
constexpr glm::vec3 kSpawnGround{20, 0, 22};        // x and z of the hero's start, on the flat of the meadow
constexpr glm::vec3 kGuardGround{21.5f, 0, 24.2f};  // the guard, a few steps ahead and to the right of the start,
                                                    // inside the circle the other player walks
constexpr int kBorder = 2;                          // cells along each side held by the ring of trees

/// Directions of the navigation grid's links, in the order of their bits.
constexpr int kDirectionX[8] = {0, 1, 0, -1, 1, 1, -1, -1};
constexpr int kDirectionZ[8] = {-1, 0, 1, 0, -1, 1, 1, -1};

/// A repeatable generator for the placement of props.
class Dice {
public:
    explicit Dice(uint32_t seed) : m_state(seed) {}
    float Next() {  // 0 to 1
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<float>(m_state & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
    }
    float Between(float low, float high) { return low + (high - low) * Next(); }

private:
    uint32_t m_state;
};

float Hill(float x, float z, float cx, float cz, float height, float radius) {
    const float d2 = (x - cx) * (x - cx) + (z - cz) * (z - cz);
    return height * std::exp(-d2 / (radius * radius));
}

void PutInt32(std::string& out, int32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF));
}
void PutUInt16(std::string& out, uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}
void PutFloat(std::string& out, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    PutInt32(out, static_cast<int32_t>(bits));
}

float Slope(float x, float z) {
    const float dx = MeadowMap::Ground(x + 0.5f, z) - MeadowMap::Ground(x - 0.5f, z);
    const float dz = MeadowMap::Ground(x, z + 0.5f) - MeadowMap::Ground(x, z - 0.5f);
    return std::sqrt(dx * dx + dz * dz);
}

/// How far a point lies from the dirt path, an oval loop around the middle of the meadow.
float PathDistance(float x, float z) {
    return std::abs(glm::length(glm::vec2(x - 30, z - 30) * glm::vec2(1, 1.3f)) - 13);
}

}  // namespace

MeadowMap::MeadowMap() {
    m_spawn = {kSpawnGround.x, Ground(kSpawnGround.x, kSpawnGround.z), kSpawnGround.z};
    m_guard = {kGuardGround.x, Ground(kGuardGround.x, kGuardGround.z), kGuardGround.z};
    PlaceProps();
    MarkWalkable();
}

float MeadowMap::Ground(float x, float z) {
    float h = 0.6f + 0.25f * std::sin(x * 0.35f) * std::cos(z * 0.3f);
    h += Hill(x, z, 48, 46, 5.5f, 7);  // the big hill, north-east
    h += Hill(x, z, 12, 50, 3.5f, 6);
    h += Hill(x, z, 50, 14, 3.0f, 5.5f);
    h += Hill(x, z, 36, 30, 1.2f, 4);  // a knoll on the meadow
    // The land rises towards the border, so the meadow sits in a shallow bowl.
    const float edge = std::min(std::min(x, z), std::min(kSize - x, kSize - z));
    h += 2.0f * std::exp(-edge / 3.0f);
    return glm::clamp(h, 0.0f, kHeightSpan);
}

void MeadowMap::PlaceProps() {
    Dice dice(20261229);
    auto put = [&](const char* model, float x, float z, float scale, float block) {
        m_props.push_back({model, {x, Ground(x, z), z}, dice.Between(0, 360), scale, block});
    };
    // A ring of trees along the border.
    for (int i = 0; i + 3 <= kSize; i += 3)
        for (float inset : {1.0f, kSize - 1.0f}) {
            const float along = static_cast<float>(i) + dice.Between(0.8f, 2.2f);
            put("Tree", along, inset + dice.Between(-0.4f, 0.4f), dice.Between(0.85f, 1.25f), 0.6f);
            put("Tree", inset + dice.Between(-0.4f, 0.4f), along, dice.Between(0.85f, 1.25f), 0.6f);
        }
    // Groves, rock clusters and crates on the meadow, clear of the start and of the path.
    const struct {
        const char* model;
        float x, z, spread, scale, block;
        int count;
    } groups[] = {{"Tree", 12, 40, 4, 1.1f, 0.6f, 6},    {"Tree", 44, 20, 3, 1.0f, 0.6f, 4},
                  {"Tree", 52, 34, 3, 1.2f, 0.6f, 3},    {"Rock", 26, 44, 3, 1.0f, 1.0f, 4},
                  {"Rock", 40, 12, 2.5f, 1.2f, 1.0f, 3}, {"Rock", 8, 16, 2, 0.9f, 1.0f, 2},
                  {"Crate", 24, 19, 1, 1.0f, 0.7f, 2}};
    for (auto& group : groups)
        for (int i = 0; i < group.count; ++i) {
            const float x = group.x + dice.Between(-group.spread, group.spread);
            const float z = group.z + dice.Between(-group.spread, group.spread);
            if (glm::length(glm::vec2(x - kSpawnGround.x, z - kSpawnGround.z)) < 3 || PathDistance(x, z) < 1.5f)
                continue;
            put(group.model, x, z, group.scale * dice.Between(0.8f, 1.2f), group.block * group.scale);
        }
    for (glm::vec2 at : {glm::vec2{34, 24}, glm::vec2{38, 36}, glm::vec2{26, 34}})
        m_monsters.push_back({at.x, Ground(at.x, at.y), at.y});
}

void MeadowMap::MarkWalkable() {
    m_walkable.assign(static_cast<size_t>(kSize) * kSize, true);
    for (int z = 0; z < kSize; ++z)
        for (int x = 0; x < kSize; ++x) {
            const glm::vec2 centre{x + 0.5f, z + 0.5f};
            bool open = x >= kBorder && z >= kBorder && x < kSize - kBorder && z < kSize - kBorder &&
                        Slope(centre.x, centre.y) <= kMaxSlope;
            for (const Prop& prop : m_props)
                if (glm::length(centre - glm::vec2(prop.position.x, prop.position.z)) < prop.blockRadius + 0.5f)
                    open = false;
            m_walkable[static_cast<size_t>(z) * kSize + x] = open;
        }
}

/// Numbers the connected walkable regions from 1; blocked cells get 0.
std::vector<int> MeadowMap::Areas() const {
    std::vector<int> area(static_cast<size_t>(kSize) * kSize, 0);
    int next = 1;
    for (int start = 0; start < kSize * kSize; ++start) {
        if (area[start] != 0 || !m_walkable[start]) continue;
        std::deque<int> open{start};
        area[start] = next;
        while (!open.empty()) {
            const int cell = open.front();
            open.pop_front();
            for (int d = 0; d < 4; ++d) {
                const int x = cell % kSize + kDirectionX[d], z = cell / kSize + kDirectionZ[d];
                if (x < 0 || z < 0 || x >= kSize || z >= kSize) continue;
                const int neighbour = z * kSize + x;
                if (m_walkable[neighbour] && area[neighbour] == 0) {
                    area[neighbour] = next;
                    open.push_back(neighbour);
                }
            }
        }
        ++next;
    }
    return area;
}

std::string MeadowMap::HeightMapFile() const {
    std::string out;
    PutInt32(out, kSize);  // width and depth: 16-bit values in 4-byte slots
    PutInt32(out, kSize);
    PutFloat(out, kHeightSpan);
    PutFloat(out, 1);  // grid size
    PutFloat(out, 0);  // origin x
    PutFloat(out, 0);  // origin z
    PutFloat(out, 0);  // origin y
    out.push_back(16);
    for (int x = 0; x <= kSize; ++x)  // x-major: all of column x, then the next
        for (int z = 0; z <= kSize; ++z) {
            const float sample = Ground(static_cast<float>(x), static_cast<float>(z)) / kHeightSpan * 65535.0f;
            PutUInt16(out, static_cast<uint16_t>(std::lround(glm::clamp(sample, 0.0f, 65535.0f))));
        }
    return out;
}

std::string MeadowMap::NavigationMapFile() const {
    constexpr uint8_t kBlockWalk = 1;
    constexpr uint16_t kWalkableAfterErosion = 1 << 8;
    const std::vector<int> area = Areas();
    std::string out;
    PutInt32(out, kSize);
    PutInt32(out, kSize);
    PutInt32(out, 1);  // node size
    PutInt32(out, 0);  // reserved
    auto open = [&](int x, int z) { return x >= 0 && z >= 0 && x < kSize && z < kSize && Walkable(x, z); };
    for (int z = 0; z < kSize; ++z)
        for (int x = 0; x < kSize; ++x) {
            const bool walkable = Walkable(x, z);
            uint16_t links = 0;
            for (int d = 0; walkable && d < 8; ++d) {
                const int dx = kDirectionX[d], dz = kDirectionZ[d];
                // A diagonal step may not cut a blocked corner.
                const bool clear =
                    d < 4 ? open(x + dx, z + dz) : open(x + dx, z + dz) && open(x + dx, z) && open(x, z + dz);
                if (clear) links |= static_cast<uint16_t>(1u << d);
            }
            // Steeper ground costs more to cross, so paths keep to the flat where they can.
            const auto penalty = static_cast<uint32_t>(std::lround(Slope(x + 0.5f, z + 0.5f) * 400));
            PutInt32(out, static_cast<int32_t>(walkable ? penalty : 0));
            PutInt32(out, static_cast<int32_t>(static_cast<uint32_t>(area[static_cast<size_t>(z) * kSize + x]) << 1));
            PutUInt16(out, walkable ? static_cast<uint16_t>(links | kWalkableAfterErosion) : uint16_t{0});
            out.push_back(static_cast<char>(walkable ? 0 : kBlockWalk));
        }
    return out;
}

std::string MeadowMap::LayoutFile() const {
    auto point = [](glm::vec3 p) { return nlohmann::json::array({p.x, p.y, p.z}); };
    nlohmann::json layout;
    layout["size"] = {kSize, kSize};
    layout["spawn"] = point(m_spawn);
    layout["guard"] = point(m_guard);
    layout["monsters"] = nlohmann::json::array();
    for (glm::vec3 at : m_monsters) layout["monsters"].push_back(point(at));
    layout["props"] = nlohmann::json::array();
    for (const Prop& prop : m_props)
        layout["props"].push_back(
            {{"model", prop.model}, {"position", point(prop.position)}, {"turn", prop.turn}, {"scale", prop.scale}});
    return layout.dump(1);
}

std::string MeadowMap::LayoutScript() const {
    auto point = [](glm::vec3 p) { return fmt::format("{{x = {:.2f}, y = {:.2f}, z = {:.2f}}}", p.x, p.y, p.z); };
    std::string monsters;
    for (glm::vec3 at : m_monsters) monsters += "        " + point(at) + ",\n";
    return fmt::format(
        "-- Where things stand on the meadow, written by the sample's content generator from the map it makes.\n"
        "return {{\n"
        "    size = {},\n"
        "    spawn = {},\n"
        "    guard = {},\n"
        "    monsters = {{\n{}    }},\n"
        "}}\n",
        kSize, point(m_spawn), point(m_guard), monsters);
}

Image MeadowMap::ControlImage() const {
    // One texel per cell; texture rows run from the bottom up, picture rows from the top down.
    Image image(kSize, kSize);
    for (int z = 0; z < kSize; ++z)
        for (int x = 0; x < kSize; ++x) {
            const float cx = x + 0.5f, cz = z + 0.5f;
            const float rock = glm::smoothstep(0.5f, 1.0f, Slope(cx, cz)) + glm::smoothstep(4.5f, 6.0f, Ground(cx, cz));
            const float path = 1 - glm::smoothstep(0.6f, 1.6f, PathDistance(cx, cz));
            const float r = std::min(rock, 1.0f), g = path * (1 - r);
            image.at(x, kSize - 1 - z) = {1 - r - g, g, r, 0};
        }
    return image;
}

namespace {

Image GroundImage(glm::vec3 dark, glm::vec3 light, uint32_t seed, float speckle) {
    Image image(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float coarse = TiledNoise(x / 8.0f, y / 8.0f, 8, seed);
            const float fine = TiledNoise(x / 2.0f, y / 2.0f, 32, seed + 1);
            const float t = glm::clamp(0.65f * coarse + speckle * fine, 0.0f, 1.0f);
            image.at(x, y) = {glm::mix(dark, light, t), 1};
        }
    return image;
}

}  // namespace

Image MeadowMap::GrassImage() { return GroundImage({0.30f, 0.52f, 0.20f}, {0.50f, 0.72f, 0.30f}, 1, 0.35f); }
Image MeadowMap::PathImage() { return GroundImage({0.55f, 0.42f, 0.28f}, {0.74f, 0.62f, 0.44f}, 5, 0.4f); }
Image MeadowMap::RockImage() { return GroundImage({0.40f, 0.40f, 0.42f}, {0.62f, 0.61f, 0.60f}, 9, 0.5f); }

}  // namespace kv::sample
