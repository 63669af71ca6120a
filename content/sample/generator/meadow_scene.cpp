// The meadow as a scene: the ground drawn from the same heights as the height map, a collider over them for taps
// on the world, the sun, and every prop of the layout standing where the maps say it stands.
#include "meadow_map.h"

#include <nlohmann/json.hpp>

#include <glm/geometric.hpp>

#include <cctype>

namespace kv::sample {

namespace {

using nlohmann::json;

constexpr int kTerrainLayer = 9;  // the engine's "Terrain" layer, which the follow camera's taps hit

json Triple(glm::vec3 v) { return json::array({v.x, v.y, v.z}); }

json ModelRef(const std::string& asset, const std::string& bundle) { return {{"asset", asset}, {"bundle", bundle}}; }

json GroundObject() {
    json heights = json::array();
    for (int z = 0; z <= MeadowMap::kSize; ++z)
        for (int x = 0; x <= MeadowMap::kSize; ++x)
            heights.push_back(MeadowMap::Ground(static_cast<float>(x), static_cast<float>(z)));
    const int samples = MeadowMap::kSize + 1;
    return {{"name", "Ground"},
            {"layer", kTerrainLayer},
            {"model", ModelRef("ground", "map/meadow.ab")},
            {"components",
             {{{"type", "TerrainCollider"},
               {"fields", {{"columns", samples}, {"rows", samples}, {"cellSize", {1, 1}}, {"heights", heights}}}},
              {{"type", "SceneTerrainInfo"}}}}};
}

/// A low afternoon sun from the south-west, warm, casting hard shadows.
json SunObject() {
    return {{"name", "Sun"},
            {"rotation", {48, 35, 0}},
            {"components",
             {{{"type", "Light"},
               {"fields",
                {{"type", 0},
                 {"color", {1.0, 0.95, 0.84, 1}},
                 {"intensity", 1.05},
                 {"shadows", 1},
                 {"shadowStrength", 0.55}}}}}}};
}

}  // namespace

Figure MeadowMap::GroundFigure() {
    // One smooth sheet of the ground's corners: each shares its neighbours' corners, so the hills shade softly.
    Figure ground;
    LowPolyMesh& mesh = ground.mesh;
    const int samples = kSize + 1;
    for (int z = 0; z < samples; ++z)
        for (int x = 0; x < samples; ++x) {
            const float fx = static_cast<float>(x), fz = static_cast<float>(z);
            mesh.positions.push_back({fx, Ground(fx, fz), fz});
            const float dx = Ground(fx + 0.5f, fz) - Ground(fx - 0.5f, fz);
            const float dz = Ground(fx, fz + 0.5f) - Ground(fx, fz - 0.5f);
            mesh.normals.push_back(glm::normalize(glm::vec3(-dx, 1, -dz)));
            mesh.uvs.push_back({fx / kSize, fz / kSize});
            mesh.joints.push_back(0);
        }
    for (int z = 0; z < kSize; ++z)
        for (int x = 0; x < kSize; ++x) {
            const auto i = static_cast<uint32_t>(z * samples + x), row = static_cast<uint32_t>(samples);
            // Each cell's two triangles, wound as the faces of the other meshes so that they face up.
            mesh.indices.insert(mesh.indices.end(), {i, i + row, i + row + 1, i, i + row + 1, i + 1});
        }
    return ground;
}

std::string MeadowMap::SceneFile() const {
    json objects = json::array({GroundObject(), SunObject()});
    for (const Prop& prop : m_props) {
        std::string name = prop.model;
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        objects.push_back({{"name", prop.model},
                           {"position", Triple(prop.position)},
                           {"rotation", {0, prop.turn, 0}},
                           {"scale", {prop.scale, prop.scale, prop.scale}},
                           {"model", ModelRef(name + "_model", "model/scenery/" + name + ".ab")}});
    }
    return json{{"objects", objects}}.dump(1) + "\n";
}

}  // namespace kv::sample
