#pragma once

#include "figure.h"
#include "image.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace kv::sample {

/// A scenery piece standing on the ground: which model, where, turned how far about y, how large, and how far
/// around its foot it blocks the way.
struct Prop {
    std::string model;
    glm::vec3 position{0};
    float turn = 0;
    float scale = 1;
    float blockRadius = 0;
};

/// The sample's one map, a meadow of 64 x 64 world units from the origin: hills, a ring of trees at the border,
/// rocks and crates, and the places of the hero and the monsters. Its height map and navigation map are made from
/// the same ground and the same props, so what looks blocked is blocked and every walkable cell is on the ground.
class MeadowMap {
public:
    static constexpr int kSize = 64;         // cells along x and z, one world unit each
    static constexpr float kHeightSpan = 8;  // world height of a full-scale sample

    MeadowMap();

    /// The ground's world height at (x, z).
    static float Ground(float x, float z);

    const std::vector<Prop>& props() const { return m_props; }
    glm::vec3 spawn() const { return m_spawn; }
    const std::vector<glm::vec3>& monsterSpawns() const { return m_monsters; }
    /// Where the guard stands, a few steps ahead of the start.
    glm::vec3 guardSpot() const { return m_guard; }
    /// Whether the cell whose corner is (x, z) may be walked: not too steep, clear of props, inside the border.
    bool Walkable(int x, int z) const { return m_walkable[static_cast<size_t>(z) * kSize + x]; }

    /// The height map file: 16-bit samples at every whole world unit, 0 to 64 on both axes.
    std::string HeightMapFile() const;
    /// The navigation map file: one cell per world unit, blocked cells marked, links and areas filled in.
    std::string NavigationMapFile() const;
    /// The props and places as JSON.
    std::string LayoutFile() const;
    /// The places as a Lua table of the game's data (lua/Data/Meadow.lua), for the scripts to know where things
    /// stand.
    std::string LayoutScript() const;
    /// The scene: the ground with its collider, the sun and the props (meadow_scene.cpp).
    std::string SceneFile() const;
    /// The ground's drawn surface, a smooth sheet over the height samples, textured by the terrain material.
    static Figure GroundFigure();

    /// The terrain's control map (grass, path, rock) and its three ground textures.
    Image ControlImage() const;
    static Image GrassImage();
    static Image PathImage();
    static Image RockImage();

private:
    void PlaceProps();
    void MarkWalkable();
    std::vector<int> Areas() const;

    std::vector<Prop> m_props;
    glm::vec3 m_spawn{0};
    glm::vec3 m_guard{0};
    std::vector<glm::vec3> m_monsters;
    std::vector<bool> m_walkable;
};

}  // namespace kv::sample
