#include "sample_content.h"

#include "figures.h"
#include "interface_art.h"
#include "meadow_map.h"
#include "sounds.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>
#include <string>

namespace kv::sample {

namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error(path.string() + ": cannot be written");
}

/// Writes the files of one bundle folder, `bundles/KEY.ab/`.
class BundleFolder {
public:
    BundleFolder(const fs::path& root, const std::string& key) : m_folder(root / "bundles" / (key + ".ab")) {
        fs::create_directories(m_folder);
    }

    void Write(const std::string& file, const std::string& bytes) const { WriteFile(m_folder / file, bytes); }
    void WriteJson(const std::string& file, const nlohmann::json& json) const { Write(file, json.dump(1) + "\n"); }
    void WriteSound(const std::string& file, const Samples& samples) const {
        WriteWav((m_folder / file).string(), samples);
    }

    /// A material of a shader whose main texture is an asset of this bundle, named NAME_mat: assets are found
    /// by name, so it must not share one with its model or texture.
    void WriteMaterial(const std::string& name, const std::string& shader, const std::string& texture,
                       nlohmann::json properties = nlohmann::json::object()) const {
        properties["_MainTex"] = {{"asset", texture}};
        WriteJson(name + "_mat.material", {{"shader", shader}, {"properties", properties}});
    }

private:
    fs::path m_folder;
};

constexpr const char* kCharacterShader = "ShaderLevel/SL_Charactor/SL_8_DiffuseAlphaTest";
constexpr const char* kSceneryShader = "ShaderLevel/Moblie/DiffuseColor";

/// What the typed loader instantiates from a model bundle: the model's nodes and, for an animated one, a clip
/// player holding its clips with the idle one playing.
nlohmann::json ModelTemplate(const std::string& name, const Figure& figure) {
    nlohmann::json result = {{"name", name}, {"model", {{"asset", name + "_model"}}}};
    if (figure.clips.empty()) return result;
    nlohmann::json clips = nlohmann::json::array();
    for (const Clip& clip : figure.clips) clips.push_back({{"asset", name + "_model"}, {"part", clip.name}});
    result["components"] = {{{"type", "ClipPlayer"},
                             {"fields",
                              {{"clip", {{"asset", name + "_model"}, {"part", figure.clips.front().name}}},
                               {"clips", clips},
                               {"playAutomatically", true}}}}};
    return result;
}

/// A model bundle: its glTF (NAME_model), the palette it is coloured from, its material and its template.
void WriteModel(const fs::path& root, const std::string& key, const std::string& name, const Figure& figure,
                const char* shader, const std::vector<Recolour>& recolours = {}) {
    BundleFolder bundle(root, key);
    bundle.Write(name + "_model.gltf", GltfFile(figure, name, name + "_mat"));
    bundle.Write("palette.png", PaletteImage(recolours).Png());
    bundle.WriteMaterial(name, shader, "palette", {{"_Color", {1, 1, 1}}});
    bundle.WriteJson(name + ".template", ModelTemplate(name, figure));
}

/// A soft dark blob lying on the ground under a figure: the shadow drawn while real shadows are off.
void WriteFakeShadow(const fs::path& root) {
    BundleFolder bundle(root, "model/others/fake_shadow");
    Image blob(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float d = std::min(CircleDistance({x + 0.5f, y + 0.5f}, {32, 32}, 0) / 31.0f, 1.0f);
            blob.at(x, y) = {0.05f, 0.06f, 0.04f, 0.55f * (1 - d * d)};
        }
    bundle.Write("blob.png", blob.Png());
    bundle.Write("fake_shadow_model.gltf", GltfFile(FakeShadow(), "fake_shadow", "fake_shadow_mat"));
    bundle.WriteMaterial("fake_shadow", "Particles/Alpha Blended", "blob", {{"_TintColor", {1, 1, 1, 1}}});
    bundle.WriteJson("fake_shadow.template", ModelTemplate("fake_shadow", FakeShadow()));
}

void WriteModels(const fs::path& root) {
    WriteModel(root, "model/role/hero", "hero", Hero(), kCharacterShader);
    // The other player and the guard are the hero's figure dressed in other colours.
    WriteModel(root, "model/role/wanderer", "wanderer", Hero(), kCharacterShader,
               {{Paint::Tunic, {0.22f, 0.45f, 0.70f}},
                {Paint::Trousers, {0.30f, 0.24f, 0.18f}},
                {Paint::Hair, {0.85f, 0.62f, 0.25f}}});
    WriteModel(root, "model/npc/guard", "guard", Hero(), kCharacterShader,
               {{Paint::Tunic, {0.20f, 0.42f, 0.24f}},
                {Paint::Trousers, {0.35f, 0.30f, 0.26f}},
                {Paint::Hair, {0.82f, 0.82f, 0.80f}},
                {Paint::Leather, {0.30f, 0.18f, 0.10f}}});
    WriteModel(root, "model/monster/monster", "monster", Monster(), kCharacterShader);
    WriteModel(root, "model/scenery/tree", "tree", Tree(), kSceneryShader);
    WriteModel(root, "model/scenery/rock", "rock", Rock(), kSceneryShader);
    WriteModel(root, "model/scenery/crate", "crate", Crate(), kSceneryShader);
    WriteFakeShadow(root);
}

/// A soft round glow, white in the middle, for additive effect cards.
Image GlowImage() {
    Image image(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float d = std::min(CircleDistance({x + 0.5f, y + 0.5f}, {32, 32}, 0) / 31.0f, 1.0f);
            const float glow = (1 - d) * (1 - d);
            image.at(x, y) = {glow, glow, glow, glow};
        }
    return image;
}

void WriteEffects(const fs::path& root) {
    BundleFolder bundle(root, "effect/skill");
    bundle.Write("bullet.gltf", GltfFile(Bullet(), "bullet", "bullet_mat"));
    bundle.Write("palette.png", PaletteImage().Png());
    bundle.WriteMaterial("bullet", "Unlit/Transparent", "palette");
    bundle.Write("glow_quad.gltf", GltfFile(EffectQuad(), "glow_quad", "glow_mat"));
    bundle.Write("glow.png", GlowImage().Png());
    bundle.WriteMaterial("glow", "Particles/Additive", "glow", {{"_TintColor", {1.0, 0.6, 0.25, 0.6}}});
}

void WriteInterface(const fs::path& root) {
    // An atlas bundle holds its sprites, their material and the atlas template that names them.
    BundleFolder bundle(root, "ui/atlas/common");
    nlohmann::json names = nlohmann::json::array(), sprites = nlohmann::json::array();
    for (const SpriteArt& sprite : InterfaceSprites()) {
        bundle.Write(sprite.name + ".png", sprite.image.Png());
        names.push_back(sprite.name);
        sprites.push_back({{"asset", sprite.name}});
    }
    bundle.WriteJson("atlas_mat.material", {{"shader", "UI/Default"}, {"properties", {{"_Color", {1, 1, 1, 1}}}}});
    bundle.WriteJson(
        "common_atlas.template",
        {{"name", "common_atlas"},
         {"components",
          {{{"type", "InterfaceAtlas"},
            {"fields", {{"uiMaterial", {{"asset", "atlas_mat"}}}, {"_spritenames", names}, {"_sprites", sprites}}}}}}});
}

void WriteSounds(const fs::path& root) {
    BundleFolder sounds(root, "audio/sound");
    sounds.WriteSound("hit.wav", HitSound());
    sounds.WriteSound("cast.wav", CastSound());
    sounds.WriteSound("footstep.wav", FootstepSound());
    BundleFolder music(root, "audio/music");
    music.WriteSound("meadow.wav", MusicLoop());
}

void WriteMap(const fs::path& root) {
    const MeadowMap map;
    BundleFolder bundle(root, "map/meadow");
    bundle.Write("meadow_height.bytes", map.HeightMapFile());
    bundle.Write("meadow_nav.bytes", map.NavigationMapFile());
    bundle.Write("meadow_layout.bytes", map.LayoutFile());
    bundle.Write("ground.gltf", GltfFile(MeadowMap::GroundFigure(), "ground", "terrain_mat"));
    bundle.Write("control.png", map.ControlImage().Png());
    bundle.Write("grass.png", MeadowMap::GrassImage().Png());
    bundle.Write("path.png", MeadowMap::PathImage().Png());
    bundle.Write("rock.png", MeadowMap::RockImage().Png());
    const double tiles = MeadowMap::kSize / 4.0;  // each ground texture covers four units
    bundle.WriteJson("terrain_mat.material", {{"shader", "ShaderLevel/Terrain/TerrainSixSplatEx"},
                                              {"properties",
                                               {{"_Control", {{"asset", "control"}}},
                                                {"_Splat0", {{"asset", "grass"}}},
                                                {"_Splat1", {{"asset", "path"}}},
                                                {"_Splat2", {{"asset", "rock"}}},
                                                {"_Splat0_ST", {tiles, tiles, 0, 0}},
                                                {"_Splat1_ST", {tiles, tiles, 0, 0}},
                                                {"_Splat2_ST", {tiles / 2, tiles / 2, 0, 0}}}}});
    // The navigation map's file road reads it from the bundle folder's mapdata/.
    WriteFile(root / "files/mapdata/meadow.bytes", map.NavigationMapFile());
    // The scene bundle the typed loader asks for the scene "meadow"; it takes the ground and the props from their
    // own bundles.
    BundleFolder(root, "scene/meadow").Write("meadow.scene", map.SceneFile());
    WriteFile(root / "lua/Data/Meadow.lua", map.LayoutScript());
}

}  // namespace

void WriteSampleContent(const fs::path& root) {
    // Only what the generator writes is cleared, so a wrongly given folder loses nothing else.
    fs::remove_all(root / "bundles");
    fs::remove_all(root / "files");
    fs::remove_all(root / "lua");
    WriteModels(root);
    WriteEffects(root);
    WriteInterface(root);
    WriteSounds(root);
    WriteMap(root);
}

}  // namespace kv::sample
