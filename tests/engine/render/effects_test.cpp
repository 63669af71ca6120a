// Effects over time, skinning and its quality, terrain heights, quality levels, resolution and templates.
#include "base/error.h"
#include "engine/core/component_type.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/terrain.h"
#include "render_fixture.h"

namespace kv::testing {
namespace {

using namespace engine;

// Thirty frames count as a second, so the timings in these tests need an engine that steps 1/30 s
// a frame. The added half rounds to the nearest count: 0.6 s gives 18 frames even if the float
// product falls just short of 18.
void RunSeconds(Engine& engine, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 30 + 0.5f); ++i) engine.RunFrame();
}

TEST_F(RenderTest, ASingleRunOfParticlesStopsPlayingWhenItsLastParticleDies) {
    auto& object = SceneObject::Create("burst");
    // The object sleeps while the fields are set, because activation starts the run and it must
    // start with these values.
    object.SetActive(false);
    auto& particles = object.AddComponent<ParticleSystem>();
    particles.looping = false;
    particles.duration = 1;
    particles.startLifetime = 0.5f;
    particles.emissionRate = 20;
    particles.burstCount = 5;
    object.SetActive(true);  // plays on awake
    EXPECT_TRUE(particles.isPlaying());
    m_engine->RunFrame();
    // One frame in, the burst of 5 is out. The steady rate may have added a particle already,
    // hence at least and not exactly.
    EXPECT_GE(particles.particleCount(), 5u);
    // This makes 31 frames, just past the duration of 1 s. Particles born near the end live 0.5 s
    // more, so emitting has ended but playing has not.
    RunSeconds(*m_engine, 1.0f);
    EXPECT_FALSE(particles.isEmitting());
    EXPECT_TRUE(particles.isPlaying()) << "its particles still live";
    // Now 49 frames, about 1.63 s, have passed. The last particle could live until about 1.5 s, so
    // none is left.
    RunSeconds(*m_engine, 0.6f);
    EXPECT_FALSE(particles.isPlaying());
    EXPECT_EQ(particles.particleCount(), 0u);

    object.SetActive(false);
    object.SetActive(true);
    EXPECT_TRUE(particles.isPlaying()) << "activation starts it over";

    // Added to an active object and left at its defaults, so it plays without being asked.
    auto& looping = SceneObject::Create("smoke").AddComponent<ParticleSystem>();
    RunSeconds(*m_engine, 1.0f);
    EXPECT_TRUE(looping.isPlaying());
    size_t emitted = looping.particleCount();
    // The margin of one allows for a particle that is born or dies right at the edge of a frame.
    EXPECT_NEAR(static_cast<double>(emitted), 10, 1);
    looping.sceneObject().SetActive(false);
    EXPECT_EQ(looping.particleCount(), 0u) << "deactivation stops and clears";
    EXPECT_FALSE(looping.isPlaying());
}

TEST_F(RenderTest, ParticleRunsRepeatExactly) {
    auto run = [&] {
        auto& system = SceneObject::Create("sparks").AddComponent<ParticleSystem>();
        system.shape = ParticleShape::Sphere;
        RunSeconds(*m_engine, 0.5f);
        Bounds box = system.bounds();
        // The first system is gone before the second is made, so the two runs do not overlap.
        system.sceneObject().Destroy();
        m_engine->RunFrame();
        return box;
    };
    // The second run starts at a later engine time than the first. The boxes must still match
    // exactly, so a system's random numbers may not depend on the clock or on what earlier systems
    // drew.
    Bounds first = run(), second = run();
    EXPECT_EQ(first.center, second.center);
    EXPECT_EQ(first.extents, second.extents);
    // Two empty boxes would be equal too; this proves that the particles really spread.
    EXPECT_GT(first.extents.x, 0.5f);
}

TEST_F(RenderTest, ATrailKeepsTheRecentPathOfItsObject) {
    auto& object = SceneObject::Create("blade");
    auto& trail = object.AddComponent<TrailRenderer>();
    trail.time = 0.5f;
    trail.minVertexDistance = 0.5f;
    for (int i = 0; i < 10; ++i) {
        // The object visits x = 0, 0.25 and so on to 2.25. Points are kept at 0, 0.5, 1, 1.5 and
        // 2, and the last step of 0.25 is too short for a sixth. Ten frames take a third of a
        // second, so none has expired yet.
        object.transform().SetPosition({i * 0.25f, 0, 0});
        m_engine->RunFrame();
    }
    EXPECT_EQ(trail.positionCount(), 5u) << "a point every half unit";
    // The box is wider than the points by half the trail's width on each side.
    EXPECT_NEAR(trail.bounds().min().x, 0 - trail.startWidth * 0.5f, 1e-4f);
    RunSeconds(*m_engine, 0.6f);
    EXPECT_EQ(trail.positionCount(), 1u) << "only the resting point is younger than the trail's time";
    // While emitting, the trail keeps a point where the object rests. Once that stops, the last
    // point ages like the others and goes.
    trail.emitting = false;
    RunSeconds(*m_engine, 0.6f);
    EXPECT_EQ(trail.positionCount(), 0u);
}

TEST_F(RenderTest, SkinningFollowsTwoOrFourBonesAndBakesThePose) {
    // One vertex pulled by four bones that stand at x = 1, 2, 3 and 4 with weights 0.4, 0.3, 0.2 and 0.1.
    auto mesh = std::make_shared<Mesh>("knot");
    mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    BoneWeight weight;
    weight.boneIndex = {0, 1, 2, 3};
    weight.weight = {0.4f, 0.3f, 0.2f, 0.1f};
    mesh->SetBoneWeights({weight, weight, weight});
    // With identity bind poses a vertex at the origin lands on each bone's own position, so vertex
    // 0 ends at the weighted mean of the bones' x.
    mesh->SetBindposes({Matrix4(1), Matrix4(1), Matrix4(1), Matrix4(1)});
    mesh->SetTriangles({0, 1, 2});
    auto& root = SceneObject::Create("root");
    // The root stands off the origin so that a pose baked in world space would show as z = 5
    // instead of 0.
    root.transform().SetPosition({0, 0, 5});
    auto& skin = root.AddComponent<SkinnedMeshRenderer>();
    skin.sharedMesh = mesh;
    for (int i = 0; i < 4; ++i) {
        auto& bone = SceneObject::Create("bone", &root.transform());
        bone.transform().SetLocalPosition({static_cast<float>(i + 1), 0, 0});
        skin.bones.emplace_back(bone.transform());
    }
    // A quality set on the renderer wins over the settings; Auto follows them. When bones are
    // dropped, the remaining weights are scaled back to a sum of 1: two bones give (0.4 + 0.6) /
    // 0.7, about 1.43, where four give 2.
    const struct {
        SkinQuality quality;
        SkinWeights settings;
        float x;
    } cases[] = {
        {SkinQuality::Bone4, SkinWeights::TwoBones, 0.4f * 1 + 0.3f * 2 + 0.2f * 3 + 0.1f * 4},
        {SkinQuality::Bone2, SkinWeights::FourBones, (0.4f * 1 + 0.3f * 2) / 0.7f},
        {SkinQuality::Bone1, SkinWeights::FourBones, 1},
        {SkinQuality::Auto, SkinWeights::TwoBones, (0.4f * 1 + 0.3f * 2) / 0.7f},
        {SkinQuality::Auto, SkinWeights::FourBones, 2},
    };
    // One mesh takes each bake in turn, so a bake has to replace what was there; adding to it
    // would break the count of 3.
    Mesh baked;
    for (auto& c : cases) {
        skin.quality = c.quality;
        system().quality().skinWeights = c.settings;
        skin.BakeMesh(baked);
        ASSERT_EQ(baked.vertices().size(), 3u);
        EXPECT_NEAR(baked.vertices()[0].x, c.x, 1e-4f) << "quality " << static_cast<int>(c.quality);
        EXPECT_NEAR(baked.vertices()[0].z, 0, 1e-4f) << "baked into the renderer's own space";
    }
    // The last case left four bones in force, so the sum is 0.4 + 0.6 + 0.6 + 1.4 = 3.
    skin.bones[3]->transform().SetLocalPosition({14, 0, 0});  // the pose follows a bone that moved
    skin.BakeMesh(baked);
    EXPECT_NEAR(baked.vertices()[0].x, 3, 1e-4f);
    EXPECT_NEAR(skin.bounds().center.z, 5, 1e-4f) << "its box is in the world";
    // The bone is destroyed while the renderer still lists it. Its weight of 0.3 then counts at x
    // = 0 and is not shared out among the others, which gives 2.4.
    skin.bones[1]->sceneObject().Destroy();
    m_engine->RunFrame();
    skin.BakeMesh(baked);  // a lost bone holds its share where the renderer stands
    EXPECT_NEAR(baked.vertices()[0].x, 0.4f * 1 + 0.3f * 0 + 0.2f * 3 + 0.1f * 14, 1e-4f);
}

TEST_F(RenderTest, TerrainHeightsAreSampledBetweenTheirGridPoints) {
    // 3 × 3 samples over 10 × 10 units, 4 units high at full scale; the terrain's corner stands at (100, 2, 50).
    std::string raw;
    // Rows run along z and columns along x, 5 units apart: index 4 is the middle and index 7 the
    // middle of the far edge.
    const uint16_t samples[] = {0, 0, 0, 0, 65535, 0, 0, 32768, 0};
    // The low byte comes first, so 32768 is written as 0x00 0x80.
    for (uint16_t s : samples) raw.append({static_cast<char>(s & 0xFF), static_cast<char>(s >> 8)});
    auto data = TerrainData::FromRaw16("hill", raw, 3, {10, 4, 10});
    auto& object = SceneObject::Create("terrain");
    object.transform().SetPosition({100, 2, 50});
    auto& terrain = object.AddComponent<Terrain>();
    terrain.terrainData = data;
    EXPECT_EQ(Terrain::activeTerrain(), &terrain);
    const struct {
        Vector3 at;
        float height;
    } cases[] = {
        {{105, 0, 55}, 6},                         // the peak in the middle
        {{100, 0, 50}, 2},                         // a corner at the base
        {{102.5f, 0, 55}, 4},                      // half-way up
        {{105, 0, 60}, 2 + 4 * 32768.0f / 65535},  // the middle of the far edge
        {{200, 0, -50}, 2},                        // outside: the nearest edge
        {{NAN, 0, 55}, 2},
    };
    // A height is the terrain's own y of 2 plus the sample's share of 4. Half-way between 0 and
    // 65535 that is 2 + 0.5 × 4 = 4. The y of the point asked about plays no part, and NaN must
    // give a number.
    for (auto& c : cases) EXPECT_NEAR(terrain.SampleHeight(c.at), c.height, 1e-3f) << c.at.x << ", " << c.at.z;
    EXPECT_NEAR(terrain.bounds().max().y, 6, 1e-4f);
    // Nine samples need 18 bytes and 17 are given. Raw data of the wrong length throws.
    EXPECT_THROW(TerrainData::FromRaw16("short", raw.substr(1), 3, {10, 4, 10}), Error);
}

TEST_F(RenderTest, QualityLevelsSwitchShadowsAndSkinning) {
    auto& quality = system().quality();
    // The cases below count on the last level being 5, so the test stops here if the table has
    // another length.
    ASSERT_EQ(quality.levels().size(), 6u);
    MakeCamera({0, 5, -8}, {0, 0, 0});
    MakeMesh("ground", Mesh::Plane(20), MakeMaterial("ShaderLevel/Moblie/DiffuseColor", {1, 1, 1, 1}), {0, 0, 0});
    MakeMesh("box", Mesh::Cube(1), MakeMaterial("ShaderLevel/Moblie/DiffuseColor", {1, 1, 1, 1}), {0, 1, 0});
    MakeSun({50, 20, 0}, LightShadows::Soft);
    // Shadows and skinning do not switch together: level 2 has shadows but still two bones. Level
    // 9 lies past the table and must act like level 5.
    const struct {
        int level;
        bool shadows;
        SkinWeights skin;
    } cases[] = {{0, false, SkinWeights::TwoBones},
                 {2, true, SkinWeights::TwoBones},
                 {5, true, SkinWeights::FourBones},
                 {9, true, SkinWeights::FourBones}};
    for (auto& c : cases) {
        quality.SetQualityLevel(c.level);
        m_engine->RunFrame();
        Pixel(0, 0);
        EXPECT_EQ(system().stats().shadowCasters > 0, c.shadows) << "level " << c.level;
        EXPECT_EQ(quality.skinWeights, c.skin) << "level " << c.level;
    }
    EXPECT_EQ(quality.level(), 5) << "past the table: the last level";
}

TEST_F(RenderTest, TheResolutionSizesTheScreenAndRefusesNonsense) {
    MakeCamera({0, 0, -5}, {0, 0, 0}).backgroundColor = {0, 1, 0, 1};
    system().SetResolution(64, 48, true);
    EXPECT_EQ(system().screenWidth(), 64);
    EXPECT_TRUE(system().fullScreen());
    // The rectangle asked for is larger than the screen and is cut to it, so the picture's size
    // shows the real resolution.
    PixelImage image = system().ReadPixels(nullptr, {0, 0, 1000, 1000});
    EXPECT_EQ(image.width, 64);
    EXPECT_EQ(image.height, 48);
    EXPECT_EQ(system().displayWidth(), 320) << "the display keeps its own size";
    // A zero width, a negative height and a width of 20000 are each refused with one logged error,
    // and the earlier size stays.
    for (auto [w, h] : {std::pair{0, 10}, {10, -1}, {20000, 10}}) system().SetResolution(w, h, false);
    EXPECT_EQ(system().screenWidth(), 64);
    EXPECT_EQ(m_log.Errors().size(), 3u);
}

TEST_F(RenderTest, RenderComponentsAreMadeByNameAndLoadTheirFields) {
    auto& types = m_engine->Service<ComponentTypes>();
    auto& object = SceneObject::Create("from template");
    // The component comes back as its base type. Casting to a reference throws if the name made
    // some other type, so the test cannot go on with the wrong object.
    auto& camera = dynamic_cast<Camera&>(object.AddComponent("Camera"));
    const ComponentType* type = types.Of(camera);
    ASSERT_TRUE(type);
    type->FindField("fieldOfView")->set(camera, 35.0);
    // Fields are set through loosely typed values: whole numbers arrive as int64_t, for masks and
    // enums alike, and 3 becomes CameraClearFlags::Depth.
    type->FindField("cullingMask")->set(camera, int64_t{1 << 5});
    type->FindField("clearFlags")->set(camera, int64_t{3});
    EXPECT_FLOAT_EQ(camera.fieldOfView, 35);
    EXPECT_EQ(camera.cullingMask, 1u << 5);
    EXPECT_EQ(camera.clearFlags, CameraClearFlags::Depth);

    auto& line = dynamic_cast<LineRenderer&>(object.AddComponent("LineRenderer"));
    auto* lineType = types.Of(line);
    // Points are given as one flat list, three numbers each, so six numbers make two points and
    // point 1 is (4, 5, 6). A list of two numbers makes no whole point and throws.
    lineType->FindField("positions")->set(line, std::vector<double>{1, 2, 3, 4, 5, 6});
    EXPECT_EQ(line.GetPosition(1), Vector3(4, 5, 6));
    EXPECT_THROW(lineType->FindField("positions")->set(line, std::vector<double>{1, 2}), Error);
    auto material = MakeMaterial("UI/Default", {1, 1, 1, 1});
    lineType->FindField("sharedMaterials")->set(line, std::vector<AssetPtr>{material});
    EXPECT_EQ(line.sharedMaterial(), material);
    // A mesh is an asset too, so the list accepts its pointer; the field must check for itself
    // that each entry is a material.
    EXPECT_THROW(lineType->FindField("sharedMaterials")->set(line, std::vector<AssetPtr>{Mesh::Cube()}), Error);
    for (const char* name : {"Light", "Bloom", "MeshFilter", "MeshRenderer", "SkinnedMeshRenderer", "SpriteRenderer",
                             "TrailRenderer", "ParticleSystem", "Terrain"})
        EXPECT_TRUE(types.Find(name)) << name;
}

}  // namespace
}  // namespace kv::testing
