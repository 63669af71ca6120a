// The sample game's generated content, packed over the base content and read back through the engine's own
// loaders: models with their skins and clips, textures and materials, the interface atlas, sounds, and the two
// maps, which must agree with each other and with the props standing on them. The last test draws the scene.
#include "../engine/render/render_fixture.h"
#include "assets/height_map.h"
#include "assets/interface_atlas.h"
#include "assets/resource_manager.h"
#include "base/files.h"
#include "engine/animation/clip_loader.h"
#include "engine/animation/clip_player.h"
#include "engine/audio/audio_clip.h"
#include "engine/bundles/bundle.h"
#include "engine/bundles/bundle_assets.h"
#include "engine/bundles/content_packer.h"
#include "engine/bundles/material_asset.h"
#include "engine/bundles/template_asset.h"
#include "engine/render/render_assets.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/terrain.h"
#include "engine/render/texture.h"
#include "entities/navigation/astar_path.h"
#include "entities/navigation/navigation_map.h"
#include "entities/navigation/path.h"
#include "framework/core/facade.h"
#include "gltf_model.h"
#include "support/content_folder.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <set>

namespace kv::testing {
namespace {

using namespace engine;
namespace fs = std::filesystem;

// Tests that look at pixels use fixed coordinates for a 640 by 400 frame, so the size belongs to
// them. The fixed step keeps animation poses the same from run to run.
EngineOptions Screen() {
    EngineOptions options;
    options.headless = true;
    options.fixedStep = true;
    options.width = 640;
    options.height = 400;
    return options;
}

/// The generated root packed after content/base once for all tests, and bundles opened from the package.
class SampleContent : public RenderTest {
protected:
    // Component types are registered for each test's engine; the atlas template needs
    // InterfaceAtlas known by name before Instantiate can give it back.
    SampleContent() : RenderTest(Screen()) {
        RegisterAnimationComponents(m_engine->Service<ComponentTypes>());
        m_engine->Service<ComponentTypes>().Register<InterfaceAtlas>(std::string(InterfaceAtlas::kName));
    }

    // Packs once for the suite, since googletest runs this before the first test, and the tests
    // share the folder. The bundles land in its ANDROID subfolder, where Open looks for them.
    static void SetUpTestSuite() {
        s_package = new ContentFolder();
        ContentPackOptions options;
        options.roots = {KV_CONTENT_BASE, KV_SAMPLE_CONTENT};
        options.out = s_package->path();
        PackContent(options);
    }
    static void TearDownTestSuite() { delete s_package; }

    // Each call reads and opens the file again, so tests do not share bundle objects.
    static std::shared_ptr<Bundle> Open(const std::string& key) {
        return Bundle::Open(key, files::Read(*s_package / "ANDROID" / key));
    }
    // An asset is either text or an encoded file; both come back as raw bytes. Neither kind found
    // gives an empty string, which the model test checks before parsing.
    static std::string Bytes(const std::string& key, const std::string& asset) {
        auto bundle = Open(key);
        if (auto text = bundle->LoadAsset<TextAsset>(asset)) return text->bytes();
        auto encoded = bundle->LoadAsset<EncodedAsset>(asset);
        return encoded ? encoded->bytes() : std::string();
    }

    static ContentFolder* s_package;
};
ContentFolder* SampleContent::s_package = nullptr;

// Walked by the manager test and the material test; a bundle left out of this list is covered by
// neither.
const char* const kBundles[] = {"model/role/hero.ab",
                                "model/role/wanderer.ab",
                                "model/npc/guard.ab",
                                "model/others/fake_shadow.ab",
                                "model/monster/monster.ab",
                                "model/scenery/tree.ab",
                                "model/scenery/rock.ab",
                                "model/scenery/crate.ab",
                                "effect/skill.ab",
                                "map/meadow.ab",
                                "ui/atlas/common.ab",
                                "audio/sound.ab",
                                "audio/music.ab"};

/// The glTF asset of a model: NAME_model beside the template NAME that the typed loader instantiates; the
/// effects' models have no template.
std::string GltfName(const std::string& model) { return model == "bullet" ? model : model + "_model"; }

// A set makes the comparison independent of clip order.
std::set<std::string> ClipNames(const std::vector<ClipPtr>& clips) {
    std::set<std::string> names;
    for (auto& clip : clips) names.insert(clip->name());
    return names;
}

TEST_F(SampleContent, ModelsCarryTheirSkinsAndClips) {
    // Expected of each model with bones, exactly; a model with 0 bones must have no clips at all.
    const std::set<std::string> animated = {"attack", "die", "hit", "idle", "run"};
    const struct {
        const char *bundle, *model;
        size_t bones;
        float height;  // of the model at rest, roughly
    } cases[] = {{"model/role/hero.ab", "hero", 7, 1.9f},         {"model/monster/monster.ab", "monster", 6, 1.1f},
                 {"model/role/wanderer.ab", "wanderer", 7, 1.9f}, {"model/npc/guard.ab", "guard", 7, 1.9f},
                 {"model/scenery/tree.ab", "tree", 0, 3.0f},      {"model/scenery/rock.ab", "rock", 0, 0.9f},
                 {"model/scenery/crate.ab", "crate", 0, 0.8f},    {"effect/skill.ab", "bullet", 0, 0.3f}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.bundle);
        const std::string bytes = Bytes(c.bundle, GltfName(c.model));
        ASSERT_FALSE(bytes.empty());
        const GltfModel model = ReadGltfModel(bytes);
        EXPECT_EQ(model.mesh->Problem(), "");
        EXPECT_GT(model.mesh->triangles().size(), 30u);
        EXPECT_EQ(model.boneNames.size(), c.bones);
        EXPECT_EQ(model.mesh->bindposes().size(), c.bones);
        // A quarter either way: for 1.9 the height may be 1.425 to 2.375.
        EXPECT_NEAR(model.mesh->bounds().size().y, c.height, c.height * 0.25f);
        // Unskinned models have no bone weights, so this loop does nothing for them.
        for (const BoneWeight& weight : model.mesh->boneWeights()) ASSERT_LT(weight.boneIndex[0], int(c.bones));

        // Every curve of every clip moves a bone, named by its path from the root bone.
        std::set<std::string> bonePaths;
        for (size_t i = 0; i < model.boneNames.size(); ++i) {
            std::string path = model.boneNames[i];
            // Climbs from the bone to its root, putting each parent in front: c under b under a
            // gives "a/b/c".
            for (int at = model.boneParents[i]; at >= 0; at = model.boneParents[at])
                path = model.boneNames[at] + "/" + path;
            bonePaths.insert(path);
        }
        const auto clips = LoadClipsFromGltf(bytes, c.model);
        EXPECT_EQ(ClipNames(clips), c.bones ? animated : std::set<std::string>{});
        for (auto& clip : clips) {
            EXPECT_GT(clip->length(), 0.2f) << clip->name();
            for (auto& curve : clip->curves()) EXPECT_TRUE(bonePaths.count(curve.path)) << curve.path;
        }
    }
}

TEST_F(SampleContent, TheBundleManagerLoadsEveryGeneratedBundleFromThePackage) {
    SceneObject::Create("GameManager");
    AppFacade::Instance().AddManager<ResourceManager>(ResourceManager::kManagerName);
    auto* manager = ResourceManager::Current();
    ASSERT_TRUE(manager);
    // The trailing slash in the literal stays in the string handed to the manager.
    const std::string folder = (*s_package / "ANDROID/").string();
    manager->SetBundleFolders({folder, folder});
    bool ready = false;
    // The manifest may report back in a later frame; three frames are allowed before the check.
    manager->InitABManifestWithoutLuaCode([&] { ready = true; });
    for (int frame = 0; frame < 3; ++frame) m_engine->RunFrame();
    ASSERT_TRUE(ready);
    for (const char* key : kBundles) {
        auto bundle = manager->LoadAssetBundle(key);
        ASSERT_TRUE(bundle) << key;
        // Empty dependency lists also fit the way the other tests work: Open takes a single bundle
        // without loading others first.
        EXPECT_EQ(bundle->dependencies(), std::vector<std::string>{}) << key << " stands on its own";
    }
    EXPECT_EQ(m_log.Errors(), std::vector<std::string>{});
}

TEST_F(SampleContent, TexturesMaterialsAndTheAtlasResolve) {
    for (const char* key : kBundles) {
        if (std::string_view(key).starts_with("audio/")) continue;  // sounds have no textures or materials
        SCOPED_TRACE(key);
        auto bundle = Open(key);
        int materials = 0;
        for (const auto& entry : bundle->entries()) {
            // Templates pick clips out of models, which only the bundle manager's forms make: the real client
            // loads them in the end-to-end tests.
            if (entry.kind == AssetKind::Template || entry.kind == AssetKind::Scene) continue;
            auto asset = bundle->LoadAsset(entry.name, entry.kind);
            if (entry.kind == AssetKind::Texture) {
                auto texture = TextureFromAsset(asset);
                ASSERT_TRUE(texture) << entry.name;
                EXPECT_GE(texture->width(), 8) << entry.name;
            }
            // Null for other asset kinds, so only materials are counted and built.
            if (auto material = std::dynamic_pointer_cast<MaterialAsset>(asset)) {
                ++materials;
                auto made = MaterialFromAsset(*material);
                ASSERT_TRUE(made && made->shader()) << entry.name;
                // Comparing names catches a material built with a shader other than the one it
                // asks for.
                EXPECT_EQ(made->shader()->name(), material->shader()) << entry.name;
            }
        }
        EXPECT_GE(materials, 1);
    }
    EXPECT_EQ(m_log.Errors(), std::vector<std::string>{});

    auto atlasBundle = Open("ui/atlas/common.ab");
    auto atlasTemplate = atlasBundle->LoadAsset<TemplateAsset>("common_atlas");
    ASSERT_TRUE(atlasTemplate);
    // The atlas is reached through its template, as a component on the new object, and Init runs
    // before sprites are asked for.
    auto* atlas = atlasTemplate->Instantiate().GetComponent<InterfaceAtlas>();
    ASSERT_TRUE(atlas);
    atlas->Init();
    EXPECT_TRUE(atlas->uiMaterial);
    for (const char* sprite :
         {"button", "button_pressed", "joystick_base", "joystick_knob", "icon_sword", "icon_fireball", "icon_shield",
          "emoticon_smile", "emoticon_laugh", "emoticon_sad", "plate_bar_back", "plate_bar_blood"})
        EXPECT_TRUE(atlas->GetSprite(sprite)) << sprite;
}

TEST_F(SampleContent, SoundsDecodeAndTheMusicLoopsWithoutAClick) {
    const struct {
        const char *bundle, *sound;
        float seconds;
    } cases[] = {{"audio/sound.ab", "hit", 0.25f},
                 {"audio/sound.ab", "cast", 0.6f},
                 {"audio/sound.ab", "footstep", 0.12f},
                 {"audio/music.ab", "meadow", 8}};
    for (auto& c : cases) {
        auto clip = AudioClip::FromBytes(c.sound, Bytes(c.bundle, c.sound));
        ASSERT_TRUE(clip) << c.sound;
        EXPECT_NEAR(clip->length(), c.seconds, 0.01f) << c.sound;
        const auto& samples = clip->data();
        // Finds the largest sample by magnitude, keeping its sign until the outer abs: among 8000
        // and -9000 it picks -9000 and yields 9000. The int arithmetic lets -32768 become 32768,
        // which the upper limit rejects.
        const int peak = std::abs(*std::max_element(samples.begin(), samples.end(),
                                                    [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); }));
        EXPECT_GT(peak, 8000) << c.sound << " is nearly silent";
        EXPECT_LT(peak, 32767) << c.sound << " clips";
    }
    auto music = AudioClip::FromBytes("meadow", Bytes("audio/music.ab", "meadow"));
    // When the clip repeats, the last sample is followed by the first, so their difference is the
    // jump at the seam.
    EXPECT_LT(std::abs(music->data().front() - music->data().back()), 300) << "the loop's seam jumps";
}

TEST_F(SampleContent, TheTwoMapsAndThePropsAgree) {
    HeightMapParser heights;
    heights.Init(Bytes("map/meadow.ab", "meadow_height"));
    ASSERT_TRUE(heights.IsInited());
    const std::string navigation = Bytes("map/meadow.ab", "meadow_nav");
    EXPECT_EQ(navigation, files::Read(*s_package / "ANDROID/mapdata/meadow.bytes")) << "both roads read one map";
    auto grid = ReadNavigationMap(navigation);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->width, 64);
    ASSERT_EQ(grid->depth, 64);
    // Cuts world coordinates down to a cell and finds it row by row: x 10.7, z 3.2 is 3 * 64 + 10
    // = 202. Both coordinates must lie from 0 to below 64.
    auto cell = [&](float x, float z) -> const GridCell& { return grid->nodes[int(z) * grid->width + int(x)]; };

    const auto layout = nlohmann::json::parse(Bytes("map/meadow.ab", "meadow_layout"));
    // Layout points are x, height, z; the height map is asked with the first and third.
    auto ground = [&](const nlohmann::json& point) {
        return heights.GetHeight(point[0].get<float>(), point[2].get<float>(), 0);
    };
    const GridCell& start = cell(layout["spawn"][0], layout["spawn"][2]);
    EXPECT_TRUE(start.Walkable());
    EXPECT_NEAR(layout["spawn"][1].get<float>(), ground(layout["spawn"]), 0.05f);
    for (auto& monster : layout["monsters"]) {
        EXPECT_TRUE(cell(monster[0], monster[2]).Walkable());
        // Cells of one area count as connected, so equal numbers mean a route exists.
        EXPECT_EQ(cell(monster[0], monster[2]).Area(), start.Area()) << "a monster the hero cannot reach";
    }
    // Without a minimum, an empty list would let the loop below pass with nothing checked.
    ASSERT_GT(layout["props"].size(), 40u);
    for (auto& prop : layout["props"]) {
        const auto& at = prop["position"];
        // A prop blocks the cell it stands in, so the navigation map must have it as not walkable.
        EXPECT_FALSE(cell(at[0], at[2]).Walkable()) << prop.dump();
        EXPECT_NEAR(at[1].get<float>(), ground(at), 0.1f) << prop.dump() << " floats or sinks";
    }

    // Walkable ground is not too steep, links only to walkable cells, and most of it is one region.
    int walkable = 0, inStartArea = 0;
    for (int z = 0; z < grid->depth; ++z)
        for (int x = 0; x < grid->width; ++x) {
            const GridCell& here = grid->nodes[z * grid->width + x];
            if (!here.Walkable()) {
                EXPECT_EQ(here.links, 0) << x << "," << z;
                continue;
            }
            ++walkable;
            inStartArea += here.Area() == start.Area();
            // Height gained across the cell along x, one unit wide, at the middle of its z side;
            // below 1.0 means a slope under 45 degrees in that direction.
            const float rise = heights.GetHeight(x + 1.0f, z + 0.5f, 0) - heights.GetHeight(x + 0.0f, z + 0.5f, 0);
            EXPECT_LT(std::abs(rise), 1.0f) << x << "," << z;
            // Bit d of links stands for neighbour d, whose offsets sit at the same index: bit 3
            // goes with neighbourXOffsets[3] and neighbourZOffsets[3].
            for (int d = 0; d < 8; ++d)
                if (here.links & (1 << d)) {
                    const int nx = x + grid->neighbourXOffsets[d], nz = z + grid->neighbourZOffsets[d];
                    EXPECT_TRUE(grid->nodes[nz * grid->width + nx].Walkable()) << x << "," << z << " dir " << d;
                }
        }
    // More than half of the 4096 cells, so over 2048, and then over nine tenths of those in the
    // spawn's area.
    EXPECT_GT(walkable, 64 * 64 / 2);
    EXPECT_GT(inStartArea, walkable * 9 / 10);
}

TEST_F(SampleContent, TheHeroFindsAWayToEveryMonsterOverWalkableGround) {
    const std::string navigation = Bytes("map/meadow.ab", "meadow_nav");
    // A separate reading of the same bytes, used to judge the finder's paths.
    const auto grid = ReadNavigationMap(navigation);
    PathFinder finder;
    finder.CreateAStar().initMapdata(&navigation);
    const auto layout = nlohmann::json::parse(Bytes("map/meadow.ab", "meadow_layout"));
    const glm::vec3 spawn{layout["spawn"][0], layout["spawn"][1], layout["spawn"][2]};
    // Callbacks append here by reference, so the list is declared before paths are started.
    std::vector<std::shared_ptr<Path>> found;
    for (auto& monster : layout["monsters"])
        finder.StartPath(ABPath::Construct(finder.active(), spawn, {monster[0], monster[1], monster[2]},
                                           [&](const std::shared_ptr<Path>& path) { found.push_back(path); }));
    // Paths are answered while the finder steps; ten steps are the limit, and fewer are used when
    // all answers are in.
    for (int frame = 0; frame < 10 && found.size() < layout["monsters"].size(); ++frame) finder.Step();
    ASSERT_EQ(found.size(), layout["monsters"].size());
    for (auto& path : found) {
        EXPECT_EQ(path->CompleteState, PathCompleteState::Complete);
        EXPECT_GE(path->vectorPath.size(), 2u);
        // Checks the path's points, each cut down to its cell; the stretches between them are not
        // sampled.
        for (glm::vec3 point : path->vectorPath)
            EXPECT_TRUE(grid->nodes[int(point.z) * grid->width + int(point.x)].Walkable()) << point.x << "," << point.z;
    }
}

TEST_F(SampleContent, GenerationIsSmallAndRepeatable) {
    ContentFolder out;
    // The generator runs as a separate process, once for each folder; a non-zero status ends the
    // test.
    for (const char* run : {"first", "second"})
        ASSERT_EQ(std::system((std::string(KV_SAMPLE_GENERATOR) + " " + (out / run).string()).c_str()), 0);
    uintmax_t total = 0;
    for (auto& file : fs::recursive_directory_iterator(out / "first")) {
        if (!file.is_regular_file()) continue;
        total += file.file_size();
        // The same relative path in the second run. Equal bytes are required, so the output must
        // not vary with time or chance.
        const fs::path twin = out / "second" / fs::relative(file.path(), out / "first");
        EXPECT_EQ(files::Read(file.path()), files::Read(twin)) << file.path();
    }
    // 3 << 20 is 3,145,728 bytes, or 3 MiB, over all files of one run.
    EXPECT_LT(total, 3u << 20);
}

/// Builds a figure of a model bundle as scene objects: a skinned mesh on bones, or a plain mesh.
SceneObject& PlaceModel(const GltfModel& model, MaterialPtr material, const Vector3& position, float turn,
                        float scale = 1) {
    auto& root = SceneObject::Create(model.mesh->name());
    root.transform().SetPosition(position);
    root.transform().SetEulerAngles({0, turn, 0});
    root.transform().SetLocalScale(Vector3(scale));
    // Without bones the mesh sits on the root itself.
    if (model.boneNames.empty()) {
        root.AddComponent<MeshFilter>().sharedMesh = model.mesh;
        root.AddComponent<MeshRenderer>().SetSharedMaterial(std::move(material));
        return root;
    }
    // The skin sits on a child, beside the bones, which BuildBones also hangs under root. Bone
    // order must stay that of the model, because weights and bind poses refer to it, and bones[0]
    // is taken as the root bone.
    auto& body = SceneObject::Create("body");
    body.transform().SetParent(&root.transform(), false);
    auto& skin = body.AddComponent<SkinnedMeshRenderer>();
    skin.sharedMesh = model.mesh;
    skin.bones = BuildBones(model, root);
    skin.rootBone = skin.bones[0];
    skin.SetSharedMaterial(std::move(material));
    return root;
}

TEST_F(SampleContent, TheHeroOnTheMeadowLooksLikeAScene) {
    auto mapBundle = Open("map/meadow.ab");
    HeightMapParser heights;
    heights.Init(Bytes("map/meadow.ab", "meadow_height"));
    // 65 samples a side span 64 cells. Heights are stored as fractions of the 8-unit height: 2
    // becomes 0.25 and is drawn at 2 again. Samples run along x within each z.
    auto terrainData = std::make_shared<TerrainData>("meadow", 65, Vector3(64, 8, 64));
    std::vector<float> samples;
    for (int z = 0; z <= 64; ++z)
        for (int x = 0; x <= 64; ++x) samples.push_back(heights.getHeight(x, z) / 8);
    terrainData->SetHeights(samples);
    auto& ground = SceneObject::Create("ground");
    auto& terrain = ground.AddComponent<Terrain>();
    terrain.terrainData = terrainData;
    terrain.SetSharedMaterial(MaterialFromAsset(*mapBundle->LoadAsset<MaterialAsset>("terrain_mat")));

    // Loads mesh and material of one model; the asset names are derived from the model's: tree
    // gives tree_model and tree_mat.
    auto model = [&](const std::string& key, const std::string& name) {
        auto bundle = Open(key);
        return std::pair{ReadGltfModel(Bytes(key, GltfName(name))),
                         MaterialFromAsset(*bundle->LoadAsset<MaterialAsset>(name + "_mat"))};
    };
    const auto layout = nlohmann::json::parse(Bytes("map/meadow.ab", "meadow_layout"));
    // One model and material for each kind, shared by its props; an unknown name in the layout
    // makes at() throw.
    std::map<std::string, std::pair<GltfModel, MaterialPtr>> scenery;
    for (const char* name : {"tree", "rock", "crate"})
        scenery.emplace(name, model("model/scenery/" + std::string(name) + ".ab", name));
    for (auto& prop : layout["props"]) {
        std::string name = prop["model"];
        // Map keys are lower case, so the layout's names are lowered first: "Tree" finds "tree".
        std::transform(name.begin(), name.end(), name.begin(), ::tolower);
        auto& [mesh, material] = scenery.at(name);
        const auto& at = prop["position"];
        PlaceModel(mesh, material, {at[0], at[1], at[2]}, prop["turn"], prop["scale"]);
    }

    const Vector3 spawn{layout["spawn"][0], layout["spawn"][1], layout["spawn"][2]};
    auto [heroModel, heroMaterial] = model("model/role/hero.ab", "hero");
    auto& hero = PlaceModel(heroModel, heroMaterial, spawn, 160);
    // The player sits on the root, because clip curves name bones by paths that begin at the root
    // bone below it.
    auto& heroClips = hero.AddComponent<ClipPlayer>();
    for (auto& clip : LoadClipsFromGltf(Bytes("model/role/hero.ab", "hero_model"), "hero")) heroClips.AddClip(clip);
    heroClips.Play("run");
    auto [monsterModel, monsterMaterial] = model("model/monster/monster.ab", "monster");
    // The monster stands to the side of the spawn, so its height is taken from the map at its own
    // x and z.
    const Vector3 monsterAt{spawn.x - 1.5f, heights.GetHeight(spawn.x - 1.5f, spawn.z - 2.2f, 0), spawn.z - 2.2f};
    auto& monster = PlaceModel(monsterModel, monsterMaterial, monsterAt, 150);
    auto& monsterClips = monster.AddComponent<ClipPlayer>();
    for (auto& clip : LoadClipsFromGltf(Bytes("model/monster/monster.ab", "monster_model"), "monster"))
        monsterClips.AddClip(clip);
    monsterClips.Play("attack");

    MakeSun({50, -30, 0}, LightShadows::Hard);
    auto& settings = system().settings();
    settings.ambientLight = {0.45f, 0.47f, 0.55f, 1};
    settings.fog = true;
    // The camera's background takes this colour too, so ground lost in the fog blends into the
    // sky.
    settings.fogColor = {0.62f, 0.76f, 0.9f, 1};
    settings.fogStartDistance = 15;
    settings.fogEndDistance = 60;
    auto& camera = MakeCamera(spawn + Vector3(3.5f, 2.6f, -5.5f), spawn + Vector3(-0.6f, 0.8f, 0));
    camera.backgroundColor = settings.fogColor;
    for (int frame = 0; frame < 8; ++frame) m_engine->RunFrame();  // a stride into the run and the lunge

    const fs::path picture = fs::path(KV_PICTURES) / "sample_meadow.png";
    ASSERT_TRUE(system().SaveScreenshot(picture));
    std::cout << "the meadow is drawn in " << picture.string() << "\n";
    EXPECT_EQ(m_log.Errors(), std::vector<std::string>{});

    // The frame is a picture, not noise: it has ground, sky and figures, and neighbouring pixels mostly agree.
    const Vector3 chest = camera.WorldToScreenPoint(spawn + Vector3(0, 1.2f, 0));
    // The chest is projected from the world, so its probe follows the camera; the sky and grass
    // probes are fixed points. y counts up from the bottom: 395 of 400 is near the top.
    const Color sky = Pixel(320, 395), meadow = Pixel(100, 40), tunic = Pixel(int(chest.x), int(chest.y));
    EXPECT_GT(sky.b, sky.r) << "the top is sky";
    EXPECT_GT(meadow.g, meadow.b) << "the bottom left is grass";
    EXPECT_GT(tunic.r, 2 * tunic.g) << "the hero's red tunic is where the hero stands";
    PixelImage image = system().ReadPixels(nullptr, {0, 0, 640, 400});
    int jumps = 0;
    // Pixels are four bytes each, so i - 4 is the same channel of the pixel before. A step over 60
    // counts as a jump; the pairs across row ends, 399 of them, are included. The limit is one
    // pixel in twenty: 256,000 / 20 = 12,800.
    for (size_t i = 4; i < image.pixels.size(); i += 4)
        jumps += std::abs(int(image.pixels[i]) - int(image.pixels[i - 4])) > 60;
    EXPECT_LT(jumps, int(image.pixels.size() / 4 / 20)) << "too many sharp changes from pixel to pixel";
}

}  // namespace
}  // namespace kv::testing
