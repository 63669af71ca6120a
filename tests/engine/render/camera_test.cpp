// Camera projections, point and ray conversions, degenerate cameras and visibility, none of which draws.
#include "render_fixture.h"

#include <cmath>

namespace kv::testing {
namespace {

using namespace engine;

// Each axis is checked on its own and the check does not stop the test, so one wrong point can
// report up to three failures. The tolerance is absolute, and a NaN component fails.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST_F(RenderTest, PointsConvertBetweenWorldScreenAndViewport) {
    // The screen is 320 by 240; its origin is the bottom left and a screen point's z is the distance ahead.
    auto& perspective = MakeCamera({0, 0, -10}, {0, 0, 0});
    // With 90 degrees from bottom to top, half the view's height equals the distance ahead. At 10
    // ahead the view reaches 10 up and, at 320 / 240, about 13.3 across.
    perspective.fieldOfView = 90;
    auto& flat = MakeCamera({0, 0, -10}, {0, 0, 0});
    flat.orthographic = true;
    // The size is half the view's height: y = -2.5 is half of it below the centre, so the screen
    // row is 120 - 60 = 60, whatever the distance.
    flat.orthographicSize = 5;
    const struct {
        Camera* camera;
        Vector3 world;
        Vector3 screen;
    } cases[] = {
        {&perspective, {0, 0, 0}, {160, 120, 10}},
        {&perspective, {0, 10, 0}, {160, 240, 10}},       // tan 45° × 10 above the centre: the top edge
        {&perspective, {-20.0f / 3, -5, -5}, {0, 0, 5}},  // the view's corner 5 ahead: 5 down, 5 × 4/3 across
        {&flat, {20.0f / 3, 5, 3}, {320, 240, 13}},       // orthographic: size 5 up, 5 × 4/3 across
        {&flat, {0, -2.5f, 0}, {160, 60, 10}},
    };
    for (auto& c : cases) {
        Vector3 screen = c.camera->WorldToScreenPoint(c.world);
        ExpectNear(screen, c.screen, 1e-3f, "world to screen");
        // The way back starts from the computed point and not from the table, so it tests that the
        // two conversions undo each other, depth included.
        ExpectNear(c.camera->ScreenToWorldPoint(screen), c.world, 1e-3f, "screen to world");
        Vector3 viewport = c.camera->WorldToViewportPoint(c.world);
        ExpectNear(c.camera->ViewportToScreenPoint(viewport), c.screen, 1e-3f, "viewport to screen");
    }

    // A part of the screen: the camera's rectangle shifts and scales its points.
    flat.rect = {0.5f, 0, 0.5f, 1};
    // The rectangle covers 160 pixels starting at column 160, so its centre is 160 + 80 = 240. The
    // row stays 120 because the height is still whole.
    ExpectNear(flat.WorldToScreenPoint({0, 0, 0}), {240, 120, 10}, 1e-3f, "half a screen");
    EXPECT_FLOAT_EQ(flat.aspect(), 160.0f / 240);
}

TEST_F(RenderTest, RaysLeaveTheNearPlaneThroughTheirPoint) {
    auto& camera = MakeCamera({1, 2, -10}, {1, 2, 0});
    Ray centre = camera.ScreenPointToRay({160, 120, 0});
    ExpectNear(centre.origin, {1, 2, -10 + camera.nearClipPlane}, 1e-4f, "origin on the near plane");
    ExpectNear(centre.direction, {0, 0, 1}, 1e-5f, "straight ahead");
    Ray corner = camera.ScreenPointToRay({320, 240, 0});
    // The origin, this point 50 ahead and the camera lie on one line, so the direction from origin
    // to point must be the ray's own. This ties ScreenPointToRay to ScreenToWorldPoint without
    // working out the field of view.
    Vector3 far = camera.ScreenToWorldPoint({320, 240, 50});
    Vector3 towards = glm::normalize(far - corner.origin);
    ExpectNear(corner.direction, towards, 1e-4f, "through the corner");

    camera.orthographic = true;
    Ray flat = camera.ScreenPointToRay({0, 0, 0});
    ExpectNear(flat.direction, {0, 0, 1}, 1e-5f, "orthographic rays run along forward");
    // Pixel row 0 is the bottom edge, one whole orthographicSize below the camera's height of 2.
    // Orthographic rays differ in origin, not in direction.
    EXPECT_NEAR(flat.origin.y, 2 - camera.orthographicSize, 1e-4f);
}

TEST_F(RenderTest, DegenerateCamerasAndPlacementsDrawNothingAndConvertToFiniteValues) {
    auto& camera = MakeCamera({0, 0, -5}, {0, 0, 0});
    camera.backgroundColor = {1, 0, 0, 1};
    MakeMesh("cube", Mesh::Cube(1), MakeMaterial("Unlit/Transparent", {1, 1, 1, 1}), {0, 0, 0});
    auto finite = [](const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    const std::function<void(Camera&)> breakers[] = {
        [](Camera& c) { c.fieldOfView = 0; },
        [](Camera& c) { c.fieldOfView = 180; },
        [](Camera& c) { c.nearClipPlane = c.farClipPlane = 5; },
        [](Camera& c) {
            // The width is zero while the height is not, so one empty side must be enough to make
            // the camera degenerate.
            c.rect = {0.2f, 0.2f, 0, 0.5f};
        },
        [](Camera& c) { c.nearClipPlane = NAN; },
        [](Camera& c) {
            c.transform().SetPosition({INFINITY, 0, 0});
        },
        [](Camera& c) {
            c.transform().SetLocalScale({0, 0, 0});
            c.transform().SetPosition({NAN, NAN, NAN});
        },
        [](Camera& c) {
            c.orthographic = true;
            c.orthographicSize = 0;
        },
    };
    for (size_t i = 0; i < std::size(breakers); ++i) {
        auto& broken = MakeCamera({0, 0, -5}, {0, 0, 0}, "broken");
        broken.depth = 1;
        // Blue against the other camera's red: if the broken camera cleared the screen after it,
        // pixel (2, 2) would read blue.
        broken.backgroundColor = {0, 0, 1, 1};
        breakers[i](broken);
        EXPECT_TRUE(broken.IsDegenerate()) << "case " << i;
        EXPECT_TRUE(finite(broken.WorldToScreenPoint({1, 2, 3}))) << "case " << i;
        EXPECT_TRUE(finite(broken.ScreenToWorldPoint({10, 10, 3}))) << "case " << i;
        Ray ray = broken.ScreenPointToRay({10, 10, 0});
        EXPECT_TRUE(finite(ray.origin) && finite(ray.direction)) << "case " << i;
        // The camera is drawn by a direct call as well as by the frame, so both ways must cope
        // with it.
        broken.Render();
        m_engine->RunFrame();
        EXPECT_EQ(Pixel(2, 2), (Color{1, 0, 0, 1})) << "case " << i << ": the broken camera draws nothing";
        broken.sceneObject().Destroy();
        m_engine->RunFrame();
    }
    // The control: a camera that is set up normally must not be reported as degenerate as well.
    EXPECT_FALSE(camera.IsDegenerate());
}

TEST_F(RenderTest, VisibilityIsKnownFromBoxesAndMasksWithoutDrawing) {
    auto& camera = MakeCamera({0, 0, -10}, {0, 0, 0});
    auto material = MakeMaterial("Unlit/Transparent", {1, 1, 1, 1});
    auto* ahead = MakeMesh("ahead", Mesh::Cube(1), material, {0, 0, 0}).GetComponent<MeshRenderer>();
    auto* behind = MakeMesh("behind", Mesh::Cube(1), material, {0, 0, -20}).GetComponent<MeshRenderer>();
    auto* beside = MakeMesh("beside", Mesh::Cube(1), material, {30, 0, 0}).GetComponent<MeshRenderer>();
    auto* edge = MakeMesh("edge", Mesh::Cube(2), material, {0, 0, 0}).GetComponent<MeshRenderer>();
    // Viewport x = 1 is the right edge, 10 ahead. The cube of side 2 reaches 1 to each side of its
    // centre, so with the centre 0.9 outside, a strip 0.1 wide is still in view.
    edge->transform().SetPosition(camera.ViewportToWorldPoint({1, 0.5f, 10}) + Vector3(0.9f, 0, 0));
    auto* elsewhere = MakeMesh("elsewhere", Mesh::Cube(1), material, {0, 0, 0}).GetComponent<MeshRenderer>();
    elsewhere->sceneObject().SetLayer(5);
    // Bit n of the mask stands for layer n. Clearing bit 5 hides the cube at the origin, though
    // its box is where the visible one stands.
    camera.cullingMask = ~(1u << 5);

    EXPECT_TRUE(ahead->isVisible());
    EXPECT_FALSE(behind->isVisible());
    EXPECT_FALSE(beside->isVisible());
    EXPECT_TRUE(edge->isVisible()) << "a box that pokes into the view counts";
    EXPECT_FALSE(elsewhere->isVisible()) << "its layer is not in the mask";
    ahead->SetEnabled(false);
    EXPECT_FALSE(ahead->isVisible());
    // The camera goes off before the renderer comes back on, so the last check can fail for no
    // reason but the camera.
    camera.SetEnabled(false);
    ahead->SetEnabled(true);
    EXPECT_FALSE(ahead->isVisible()) << "no camera sees it";
    EXPECT_FALSE(system().hasContext()) << "nothing was drawn to know it";
}

TEST_F(RenderTest, TheMainCameraIsTheFirstEnabledOneTaggedSo) {
    EXPECT_EQ(Camera::main(), nullptr);
    // Made first but never tagged, so taking simply the first camera would give the wrong one.
    auto& plain = MakeCamera({0, 0, 0}, {0, 0, 1}, "plain");
    auto& first = MakeCamera({0, 0, 0}, {0, 0, 1}, "first");
    auto& second = MakeCamera({0, 0, 0}, {0, 0, 1}, "second");
    first.sceneObject().SetTag("MainCamera");
    second.sceneObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), &first);
    first.sceneObject().SetActive(false);
    EXPECT_EQ(Camera::main(), &second);
    (void)plain;
}

}  // namespace
}  // namespace kv::testing
