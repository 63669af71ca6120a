// Pixels read back from headless drawing (surfaceless EGL, drawn in software).
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/terrain.h"
#include "render_fixture.h"

#include <cmath>

namespace kv::testing {
namespace {

using namespace engine;

// Drops the depth and keeps the pixel position, in the coordinates Pixel takes, with y counted
// from the bottom. Callers cut it to whole pixels with a cast.
Vector2 Screen(Camera& camera, const Vector3& world) {
    Vector3 point = camera.WorldToScreenPoint(world);
    return {point.x, point.y};
}

/// A column two units high made of two bones, the lower from 0 to 1, the upper from 1 to 2; vertices in the
/// middle follow both bones half and half.
MeshPtr TwoBoneColumn() {
    auto mesh = std::make_shared<Mesh>("column");
    std::vector<Vector3> vertices;
    std::vector<BoneWeight> weights;
    std::vector<uint32_t> triangles;
    const float h = 0.25f;
    const Vector3 corners[4] = {{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}};
    for (int ring = 0; ring <= 4; ++ring)
        for (const auto& corner : corners) {
            vertices.push_back(corner + Vector3(0, ring * 0.5f, 0));
            BoneWeight weight;
            // Slots 2 and 3 have weight zero, so the bone index 0 in them has no effect.
            weight.boneIndex = {0, 1, 0, 0};
            // Rings 0 to 4 give -0.5, 0, 0.5, 1 and 1.5, clamped to 0, 0, 0.5, 1 and 1. Only the
            // ring at height 1 is shared, which puts the bend there.
            float upper = std::clamp((ring - 1) / 2.0f, 0.0f, 1.0f);
            weight.weight = {1 - upper, upper, 0, 0};
            weights.push_back(weight);
        }
    for (uint32_t ring = 0; ring < 4; ++ring)
        for (uint32_t side = 0; side < 4; ++side) {
            // The modulo closes the ring: for ring 1, side 3, a is 7 and b is 4, the first corner
            // of the same ring. Without it b would be 8, a vertex of the next ring.
            uint32_t a = ring * 4 + side, b = ring * 4 + (side + 1) % 4;
            triangles.insert(triangles.end(), {a, a + 4, b + 4, a, b + 4, b});
        }
    mesh->SetVertices(vertices);
    mesh->SetBoneWeights(weights);
    mesh->SetTriangles(triangles);
    // A bind pose takes a vertex from mesh space into its bone's space at rest. The upper bone
    // rests at height 1, so a vertex at 1.5 lies 0.5 above it. The test places the bone at the
    // same height, so that only its rotation deforms the mesh.
    mesh->SetBindposes({Matrix4(1), glm::inverse(glm::translate(Matrix4(1), Vector3(0, 1, 0)))});
    mesh->RecalculateNormals();
    return mesh;
}

TEST_F(RenderTest, ALitSkinnedModelCastsItsShadowOnTheGround) {
    auto& camera = MakeCamera({0, 5, -8}, {0, 1, 0});
    MakeMesh("ground", Mesh::Plane(30, 4), MakeMaterial("ShaderLevel/Moblie/DiffuseColor", {0.8f, 0.8f, 0.8f, 1}),
             {0, 0, 0});
    auto& sun = MakeSun({50, 30, 0}, LightShadows::Soft);

    auto& model = SceneObject::Create("hero");
    auto& lower = SceneObject::Create("lower", &model.transform());
    auto& upper = SceneObject::Create("upper", &lower.transform());
    upper.transform().SetLocalPosition({0, 1, 0});
    upper.transform().SetLocalEulerAngles({0, 0, -50});  // the upper half leans towards +x
    auto& skin = model.AddComponent<SkinnedMeshRenderer>();
    skin.sharedMesh = TwoBoneColumn();
    // The order must match the bone indices in the mesh's weights and its bind poses: 0 is the
    // lower bone, 1 the upper.
    skin.bones = {Ref<Transform>(lower.transform()), Ref<Transform>(upper.transform())};
    skin.SetSharedMaterial(MakeMaterial("ShaderLevel/SL_Charactor/SimpleRim", {0.9f, 0.2f, 0.1f, 1}));

    // The bent top stands out to the side of the straight base, and is lit red.
    Vector3 top = upper.transform().TransformPoint({0, 0.9f, 0});
    // Leaning by 50 degrees puts the point at x = 0.9 * sin(50°), about 0.69, well outside the
    // straight column's half width of 0.25.
    EXPECT_GT(top.x, 0.6f);
    Vector2 topOnScreen = Screen(camera, top);
    Color topColor = Pixel(static_cast<int>(topOnScreen.x), static_cast<int>(topOnScreen.y));
    EXPECT_GT(topColor.r, 0.4f);
    EXPECT_LT(topColor.g, topColor.r * 0.6f);

    // The ground where the light, passing the column, meets it lies in shadow; the ground beside it does not.
    Vector3 down = sun.transform().forward();
    Vector3 middle = lower.transform().TransformPoint({0, 0.7f, 0});
    // Follows the light from the column to the plane y = 0. The light's y is negative, so the
    // quotient is too and the subtraction steps forward: with down.y at -0.77, 0.7 / -0.77 is
    // about -0.91, and the point moves 0.91 along the light.
    Vector3 shadowed = middle - down * (middle.y / down.y);
    // Steps to the -x side because the upper half leans the other way, so its shadow stays off
    // this point.
    Vector3 open = shadowed + Vector3(-4, 0, 0);
    Vector2 a = Screen(camera, shadowed), b = Screen(camera, open);
    float inShadow = Brightness(Pixel(static_cast<int>(a.x), static_cast<int>(a.y)));
    float inLight = Brightness(Pixel(static_cast<int>(b.x), static_cast<int>(b.y)));
    // Compares the two ground pixels with each other, so the check does not depend on how bright
    // the lit ground is.
    EXPECT_LT(inShadow, inLight * 0.7f) << "shadow " << inShadow << " light " << inLight;
    // The counters belong to a drawn frame, so this has to come after the first Pixel call, which
    // draws it.
    EXPECT_GT(system().stats().shadowCasters, 0);
    SavePicture("lit_skinned_shadow");
}

TEST_F(RenderTest, FogMixesDistantThingsIntoTheFogColour) {
    auto& camera = MakeCamera({0, 0, -5}, {0, 0, 0});
    camera.farClipPlane = 200;
    // The background has the fog's colour too, so a pixel that missed the far cube would look just
    // like a fogged one. The last check, with the fog off, proves that the cube is there.
    camera.backgroundColor = {0.1f, 0.2f, 0.9f, 1};
    MakeSun({30, 0, 0}, LightShadows::None);
    auto white = MakeMaterial("ShaderLevel/Moblie/DiffuseColor", {1, 1, 1, 1});
    MakeMesh("near", Mesh::Cube(1), white, {-1.2f, 0, 0});
    MakeMesh("far", Mesh::Cube(12), white, {30, 0, 60});
    for (int i = 0; i < 4; ++i) MakeMesh("between", Mesh::Cube(2), white, {-4.0f + i * 2.5f, -3, 6.0f + i * 8});
    auto& settings = system().settings();
    settings.fog = true;
    settings.fogColor = {0.1f, 0.2f, 0.9f, 1};
    // The near point is about 4.7 units from the camera, short of the start, and keeps its colour.
    // The far point is about 66 units away, past the end, and takes the fog colour entirely.
    settings.fogStartDistance = 5;
    settings.fogEndDistance = 40;

    // Both points lie on the faces turned to the camera: the near cube's at 0 - 0.5, the far
    // cube's at 60 - 6 = 54.
    Vector2 nearPoint = Screen(camera, {-1.2f, 0, -0.5f}), farPoint = Screen(camera, {30, 0, 54});
    Color nearColor = Pixel(static_cast<int>(nearPoint.x), static_cast<int>(nearPoint.y));
    Color farColor = Pixel(static_cast<int>(farPoint.x), static_cast<int>(farPoint.y));
    SavePicture("fog");
    EXPECT_GT(nearColor.r, 0.5f) << "near things keep their colour";
    EXPECT_NEAR(farColor.r, 0.1f, 0.03f);
    EXPECT_NEAR(farColor.b, 0.9f, 0.03f);

    settings.fog = false;
    // A frame that has been drawn is not drawn again for another read, so a changed setting shows
    // only after the engine has run a new frame.
    m_engine->RunFrame();
    EXPECT_GT(Pixel(static_cast<int>(farPoint.x), static_cast<int>(farPoint.y)).r, 0.5f) << "without fog";
}

TEST_F(RenderTest, BloomMakesBrightPartsGlowIntoTheirSurroundings) {
    auto& camera = MakeCamera({0, 0, -5}, {0, 0, 0});
    MakeMesh("lamp", Mesh::Quad(1.2f), MakeMaterial("Unlit/Transparent", {1, 1, 1, 1}), {0, 0, 0});
    Vector2 edge = Screen(camera, {0.6f, 0, 0});
    // The quad is 1.2 wide and ends at x = 0.6. Four pixels further right lies the black
    // background, which can only brighten through the glow.
    const int x = static_cast<int>(edge.x) + 4, y = static_cast<int>(edge.y);
    // Has to be read before the bloom is added, as it is what the glowing pixel is compared with.
    float plain = Brightness(Pixel(x, y));

    auto& bloom = camera.sceneObject().AddComponent<Bloom>();
    // The white lamp, at 1, is above the threshold and the black background below it, so the lamp
    // is the only source of glow.
    bloom.threshold = 0.5f;
    bloom.intensity = 1.5f;
    bloom.blurSize = 2;
    m_engine->RunFrame();
    float glowing = Brightness(Pixel(x, y));
    SavePicture("bloom");
    EXPECT_LT(plain, 0.02f);
    EXPECT_GT(glowing, plain + 0.1f);
    // The edge and the centre are both at height 0, so the row y serves for both. The lamp itself
    // must stay white.
    EXPECT_GT(Brightness(Pixel(static_cast<int>(Screen(camera, {0, 0, 0}).x), y)), 0.95f);
}

TEST_F(RenderTest, ARenderTextureIsReadBackAndSurvivesPng) {
    auto& camera = MakeCamera({0, 0, -5}, {0, 0, 0});
    camera.backgroundColor = {0, 1, 0, 1};
    auto target = std::make_shared<RenderTexture>(32, 16);
    camera.SetTargetTexture(target);
    // Draws into the target at once, without a frame of the engine.
    camera.Render();

    // ReadPixels copies from the active render texture, so it is set before the copy and released
    // after it, lest later reads take it for their source.
    RenderTexture::SetActive(target);
    Texture2D copy("copy", 32, 16, TextureFormat::RGB24);
    copy.ReadPixels({0, 0, 32, 16}, 0, 0);
    RenderTexture::SetActive(nullptr);
    auto decoded = Texture2D::FromImage("decoded", copy.EncodeToPNG());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width(), 32);
    EXPECT_EQ(decoded->height(), 16);
    // Exact equality holds because 0 and 1 become the bytes 0 and 255 without rounding, and PNG
    // loses nothing. The copy has no alpha channel, so the decoded alpha is 1.
    EXPECT_EQ(decoded->GetPixel(5, 3), (Color{0, 1, 0, 1}));
}

TEST_F(RenderTest, CamerasDrawInDepthOrderWithTheirClearModesAndMasks) {
    auto& back = MakeCamera({0, 0, -5}, {0, 0, 0}, "back");
    back.backgroundColor = {1, 0, 0, 1};
    // Each bit of the mask stands for a layer: this camera sees layer 0 only, the front one layer
    // 8 only, so neither draws the other's object.
    back.cullingMask = 1u << 0;
    auto& front = MakeCamera({0, 0, -5}, {0, 0, 0}, "front");
    front.depth = 1;
    // Clearing depth alone keeps the back camera's picture under the overlay. Clearing colour as
    // well would wipe out the red background and the white cube.
    front.clearFlags = CameraClearFlags::Depth;
    front.cullingMask = 1u << 8;
    front.orthographic = true;
    front.orthographicSize = 5;
    MakeMesh("scenery", Mesh::Cube(1), MakeMaterial("Unlit/Transparent", {1, 1, 1, 1}), {0, 0, 0});
    auto& overlay = MakeMesh("overlay", Mesh::Quad(2), MakeMaterial("UI/Default", {0, 1, 0, 1}), {-4, 0, 0});
    // MakeMesh leaves the object on layer 0, where the back camera would draw it and the front one
    // would not.
    overlay.SetLayer(8);

    EXPECT_EQ(Pixel(5, 5), (Color{1, 0, 0, 1})) << "the back camera's clear shows around";
    Vector2 center = Screen(back, {0, 0, 0});
    EXPECT_EQ(Pixel(static_cast<int>(center.x), static_cast<int>(center.y)), (Color{1, 1, 1, 1}));
    // Projected with the front camera, since the same world point lands on another pixel in the
    // back camera's perspective.
    Vector2 left = Screen(front, {-4, 0, 0});
    EXPECT_EQ(Pixel(static_cast<int>(left.x), static_cast<int>(left.y)), (Color{0, 1, 0, 1}))
        << "the front camera draws its layer over the back one";

    back.cullingMask = 0;  // the scenery is on layer 0, which neither camera draws now
    m_engine->RunFrame();
    EXPECT_EQ(Pixel(static_cast<int>(center.x), static_cast<int>(center.y)), (Color{1, 0, 0, 1}));
}

TEST_F(RenderTest, TransparentThingsSortByOrderBeforeDistance) {
    auto& camera = MakeCamera({0, 0, -5}, {0, 0, 0});
    // The quads stand 4 and 6 units from the camera and overlap at the centre. Both colours are
    // opaque, so the pixel shows whichever was drawn last, provided that neither quad hides the
    // other through the depth buffer.
    auto& nearer = MakeMesh("nearer", Mesh::Quad(2), MakeMaterial("Unlit/Transparent", {1, 0, 0, 1}), {0, 0, -1});
    auto& farther = MakeMesh("farther", Mesh::Quad(2), MakeMaterial("Unlit/Transparent", {0, 0, 1, 1}), {0, 0, 1});
    Vector2 center = Screen(camera, {0, 0, 0});
    auto at = [&] { return Pixel(static_cast<int>(center.x), static_cast<int>(center.y)); };
    EXPECT_EQ(at(), (Color{1, 0, 0, 1})) << "equal orders: back to front";
    farther.GetComponent<MeshRenderer>()->sortingOrder = 1;
    m_engine->RunFrame();
    EXPECT_EQ(at(), (Color{0, 0, 1, 1})) << "a higher order draws later";
    nearer.GetComponent<MeshRenderer>()->SetSortingLayerName("Top");
    // The place in this list ranks the layers: "Top" is 1, "Default" 0. The name was set on the
    // renderer before the list held it, so it has to be looked up when the frame is drawn. The
    // farther quad still has order 1 against 0 and loses all the same.
    system().settings().sortingLayers = {"Default", "Top"};
    m_engine->RunFrame();
    EXPECT_EQ(at(), (Color{1, 0, 0, 1})) << "a later sorting layer beats any order";
}

TEST_F(RenderTest, ALightmapLightsAMeshInPlaceOfTheSun) {
    auto& camera = MakeCamera({0, 4, -4}, {0, 0, 0});
    auto& floor =
        MakeMesh("floor", Mesh::Plane(10), MakeMaterial("ShaderLevel/Moblie/DiffuseColor", {1, 1, 1, 1}), {0, 0, 0});
    auto baked = std::make_shared<Texture2D>("baked", 2, 2);
    // All four texels are alike, so neither the floor's texture coordinates nor filtering can
    // change the result.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) baked->SetPixel(x, y, {0.1f, 0.8f, 0.2f, 1});
    system().settings().lightmaps = {baked};
    system().settings().ambientLight = {0.3f, 0.3f, 0.3f, 1};
    auto* renderer = floor.GetComponent<MeshRenderer>();
    Vector2 center = Screen(camera, {0, 0, 0});
    auto at = [&] { return Pixel(static_cast<int>(center.x), static_cast<int>(center.y)); };

    // The scene has no light of its own, so the white floor shows 1 * 0.3. The tolerance of 0.02
    // is about five steps of an 8-bit channel.
    EXPECT_NEAR(at().g, 0.3f, 0.02f) << "without its lightmap only the ambient light";
    renderer->lightmapIndex = 0;
    m_engine->RunFrame();
    // The lightmap replaces the ambient light instead of adding to it: 0.8, not 0.8 + 0.3.
    EXPECT_NEAR(at().g, 0.8f, 0.02f);
    EXPECT_NEAR(at().r, 0.1f, 0.02f);
    renderer->lightmapIndex = 5;  // past the list: as without
    m_engine->RunFrame();
    EXPECT_NEAR(at().g, 0.3f, 0.02f);
}

TEST_F(RenderTest, LinesParticlesAndTerrainDraw) {
    auto& camera = MakeCamera({5, 6, -4}, {5, 0, 5});
    MakeSun({60, 0, 0}, LightShadows::None);
    auto& ground = SceneObject::Create("terrain");
    auto& terrain = ground.AddComponent<Terrain>();
    terrain.terrainData = std::make_shared<TerrainData>("hills", 9, Vector3(10, 2, 10));
    std::vector<float> heights(81);
    for (int z = 0; z < 9; ++z)
        for (int x = 0; x < 9; ++x) heights[z * 9 + x] = 0.5f + 0.5f * std::sin(x * 0.8f) * std::cos(z * 0.7f);
    terrain.terrainData->SetHeights(heights);
    terrain.SetSharedMaterial(MakeMaterial("ShaderLevel/Terrain/TerrainSixSplatEx", {1, 1, 1, 1}));

    auto& beam = SceneObject::Create("beam").AddComponent<LineRenderer>();
    beam.positions = {{2, 1, 5}, {8, 1, 5}};
    beam.startWidth = beam.endWidth = 0.3f;
    beam.startColor = beam.endColor = {1, 0.5f, 0, 1};

    auto& sparks = SceneObject::Create("sparks");
    sparks.transform().SetPosition({5, 2.5f, 2});
    auto& particles = sparks.AddComponent<ParticleSystem>();
    particles.burstCount = 20;
    // With no steady emission the burst alone counts. No speed and a point shape keep its twenty
    // particles on the emitter, where the pixel is read.
    particles.emissionRate = 0;
    particles.startSpeed = 0;
    particles.shape = ParticleShape::Point;
    particles.startSize = 0.6f;
    particles.startColor = {0, 0.4f, 1, 1};
    // Steps the system by hand so that the burst is out before the first pixel is read.
    particles.Simulate(0.1f);

    auto picture = std::make_shared<Texture2D>("flag", 4, 4, TextureFormat::RGBA32);
    // The left two columns are opaque yellow, the right two fully transparent, so one sprite tests
    // both drawing and blending.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) picture->SetPixel(x, y, x < 2 ? Color{1, 1, 0, 1} : Color{0, 0, 0, 0});
    auto& flag = SceneObject::Create("flag");
    flag.transform().SetPosition({7.5f, 3, 3});
    flag.transform().LookAt(camera.transform().position());
    flag.transform().Rotate({0, 180, 0});  // a sprite faces -z, towards what looks at it
    auto& sprite = flag.AddComponent<SpriteRenderer>();
    // Four pixels at four to the unit make the sprite one unit wide, and the pivot in the middle
    // spreads it from -0.5 to 0.5. The points at -0.25 and 0.25 read below are thus the middles of
    // its two halves.
    sprite.sprite = std::make_shared<WorldSprite>("flag", picture, ScreenRect{0, 0, 4, 4}, Vector2{0.5f, 0.5f}, 4);
    sprite.color = {1, 1, 1, 1};

    // The hill point is at height 0, the lowest the terrain can be, so the view line from above
    // meets the surface on its way there.
    Vector2 line = Screen(camera, {3, 1, 5}), spark = Screen(camera, {5, 2.5f, 2}), hill = Screen(camera, {8, 0, 8});
    Vector2 flagLeft = Screen(camera, flag.transform().TransformPoint({-0.25f, 0, 0}));
    Vector2 flagRight = Screen(camera, flag.transform().TransformPoint({0.25f, 0, 0}));
    Color lineColor = Pixel(static_cast<int>(line.x), static_cast<int>(line.y));
    Color sparkColor = Pixel(static_cast<int>(spark.x), static_cast<int>(spark.y));
    Color ground_ = Pixel(static_cast<int>(hill.x), static_cast<int>(hill.y));
    Color yellow = Pixel(static_cast<int>(flagLeft.x), static_cast<int>(flagLeft.y));
    Color clear = Pixel(static_cast<int>(flagRight.x), static_cast<int>(flagRight.y));
    SavePicture("lines_particles_terrain");
    EXPECT_GT(yellow.r, 0.9f);
    EXPECT_GT(yellow.g, 0.9f);
    EXPECT_LT(yellow.b, 0.1f) << "the sprite's opaque half";
    EXPECT_LT(clear.r, 0.9f) << "its transparent half shows what is behind";
    EXPECT_GT(lineColor.r, 0.9f);
    EXPECT_NEAR(lineColor.g, 0.5f, 0.1f);
    EXPECT_GT(sparkColor.b, 0.9f) << "twenty additive particles on the spot";
    EXPECT_GT(Brightness(ground_), 0.1f) << "the terrain is drawn with its splat shader";
}

TEST_F(RenderTest, BrokenInputLogsALineAndTheFrameGoesOn) {
    auto& camera = MakeCamera({0, 0, -5}, {0, 0, 0});
    auto noShader = std::make_shared<Material>(nullptr, "orphan");
    MakeMesh("orphan", Mesh::Cube(1), noShader, {-1.5f, 0, 0});
    auto broken = std::make_shared<Mesh>("broken");
    broken->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // The mesh has vertices 0 to 2 only, so index 7 points past the end.
    broken->SetTriangles({0, 1, 7});
    MakeMesh("broken", broken, MakeMaterial("Unlit/Transparent", {1, 1, 1, 1}), {0, 0, 0});
    ASSERT_TRUE(
        m_engine->Service<ShaderLibrary>().AddSource("//! name: Test/Broken\nvoid main() { nonsense }", "test"));
    MakeMesh("bad shader", Mesh::Cube(1), std::make_shared<Material>(Shader::Find("Test/Broken"), "bad"),
             {1.5f, 1.5f, 0});
    auto& lost = MakeMesh("lost", Mesh::Cube(1), MakeMaterial("Unlit/Transparent", {1, 1, 1, 1}), {0, 0, 0});
    lost.transform().SetPosition({NAN, 0, 0});
    MakeMesh("fine", Mesh::Cube(1), MakeMaterial("Unlit/Transparent", {0, 1, 0, 1}), {1.5f, -1.5f, 0});

    Vector2 orphan = Screen(camera, {-1.5f, 0, -0.5f}), fine = Screen(camera, {1.5f, -1.5f, -0.5f});
    EXPECT_EQ(Pixel(static_cast<int>(orphan.x), static_cast<int>(orphan.y)), (Color{1, 0, 1, 1}))
        << "a material without shader draws with the error colour";
    EXPECT_EQ(Pixel(static_cast<int>(fine.x), static_cast<int>(fine.y)), (Color{0, 1, 0, 1}));
    m_engine->RunFrame();
    // Draws the scene a second time. The counts of 1 below then show that a fault is logged once
    // and not once a frame.
    Pixel(0, 0);
    EXPECT_FALSE(lost.GetComponent<MeshRenderer>()->isVisible());
    auto count = [&](const char* fragment) {
        int n = 0;
        // The comparison gives 0 or 1, so a line counts once however often it holds the fragment.
        for (auto& line : m_log.Errors()) n += line.find(fragment) != std::string::npos;
        return n;
    };
    EXPECT_EQ(count("mesh 'broken' has index 7"), 1);
    EXPECT_EQ(count("shader 'Test/Broken' (test) does not compile"), 1);
}

TEST_F(RenderTest, HeadlessDrawsOnlyWhenPixelsAreAskedFor) {
    MakeCamera({0, 0, -5}, {0, 0, 0});
    MakeMesh("cube", Mesh::Cube(1), MakeMaterial("Unlit/Transparent", {1, 1, 1, 1}), {0, 0, 0});
    for (int i = 0; i < 5; ++i) m_engine->RunFrame();
    // Both checks must come before the first Pixel call, which creates the context and draws.
    EXPECT_FALSE(system().hasContext());
    EXPECT_EQ(system().stats().framesDrawn, 0);
    Pixel(80, 60);
    Pixel(10, 10);
    EXPECT_EQ(system().stats().framesDrawn, 1) << "one frame is drawn once however often it is read";
    EXPECT_EQ(system().stats().drawCalls, 1);
}

}  // namespace
}  // namespace kv::testing
