/*
 * Builds the interface tree on engines of different screen sizes and checks its scaling, its
 * layers and how they are looked up. InterfaceRoot is a singleton whose objects live in the
 * running engine's scene, so each test starts an engine first and keeps it until the end.
 * CreateUIRoot then makes the tree, and the layer getters return its parts. Without that call the
 * getters fall back to searching the scene by path.
 */
#include "assets/interface_root.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/gui/canvas.h"
#include "engine/gui/canvas_scaler.h"
#include "engine/gui/event_system.h"
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kv {
namespace {

using engine::SceneObject;
using engine::Transform;

engine::Engine StartOn(int width, int height, bool mobile) {
    // The engine is returned as a temporary, so it is constructed directly in the caller's
    // variable and is neither copied nor moved.
    return engine::Engine(engine::EngineOptions{.fixedStep = true, .width = width, .height = height, .mobile = mobile});
}

// On a phone the scale factor is the larger of long side / 1136 and short side / 640, and
// ratioScale is the design's ratio divided by the screen's. For 2340 x 1080 that is max(2.06,
// 1.69) = 2.06 and 1.775 / 2.167 = 0.82; for 2048 x 1536 it is 2.4 and 1.33. Off the phone both
// stay 1, whatever the size.
TEST(InterfaceRoot, ScalesToTheScreenOnPhonesOnly) {
    const struct {
        int width, height;
        bool mobile;
        float scaleFactor, ratioScale;
    } cases[] = {
        {2340, 1080, false, 1, 1},
        {2340, 1080, true, 2340.0f / 1136, 1080.0f * 1136 / (2340.0f * 640)},  // wider than the design
        {2048, 1536, true, 1536.0f / 640, 1536.0f * 1136 / (2048.0f * 640)},   // narrower
        {1080, 2340, true, 2340.0f / 1136, 1080.0f * 1136 / (2340.0f * 640)},  // portrait: the same sides
        {2272, 1280, true, 2, 1},                                              // exactly the design's ratio
    };
    for (auto c : cases) {
        auto engine = StartOn(c.width, c.height, c.mobile);
        auto& root = InterfaceRoot::Instance();
        root.CreateUIRoot();
        auto* scaler = root.UIParent()->sceneObject().GetComponent<engine::CanvasScaler>();
        ASSERT_TRUE(scaler);
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << (c.mobile ? " phone" : ""));
        EXPECT_NEAR(scaler->scaleFactor, c.scaleFactor, 1e-4);
        EXPECT_NEAR(root.ratioScale, c.ratioScale, 1e-4);
        EXPECT_NEAR(root.UINormalRoot()->localScale().x, c.ratioScale, 1e-4);
        EXPECT_EQ(root.UITopRoot()->localScale().x, 1) << "only the normal layer is scaled";
    }
}

TEST(InterfaceRoot, BuildsSixLayersInSortOrderWithTheHudHolders) {
    auto engine = StartOn(1280, 720, false);
    auto& root = InterfaceRoot::Instance();
    root.CreateUIRoot();
    Transform* layers[] = {root.SceneRoot(),   root.UILowRoot(),    root.UINormalRoot(),
                           root.UIPopupRoot(), root.UIMediumRoot(), root.UITopRoot()};
    const char* names[] = {"SceneRoot", "LowRoot", "NormalRoot", "PopupRoot", "MediumRoot", "TopRoot"};
    // The two arrays run in parallel from the lowest layer to the highest, so index i fixes the
    // sort order: SceneRoot gets 100 and TopRoot 600.
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(layers[i]) << names[i];
        EXPECT_EQ(layers[i]->sceneObject().name(), names[i]);
        EXPECT_EQ(layers[i]->parent(), root.UIParent());
        auto* canvas = layers[i]->sceneObject().GetComponent<engine::Canvas>();
        ASSERT_TRUE(canvas);
        EXPECT_TRUE(canvas->overrideSorting());
        EXPECT_EQ(canvas->sortingOrder(), 100 * (i + 1)) << names[i];
        EXPECT_FALSE(layers[i]->sceneObject().GetComponent<engine::GraphicRaycaster>()->ignoreReversedGraphics);
    }
    // One step of 100 past the top layer's 600, so an order taken from here lies above the six
    // layers.
    EXPECT_EQ(root.curSortOrder, 700);
    EXPECT_EQ(root.GetHudParent()->parent(), root.SceneRoot());
    EXPECT_EQ(root.GetHudParent()->sceneObject().name(), "_HUDText");
    EXPECT_EQ(root.GetHudTalkParent()->parent(), root.UILowRoot());
    EXPECT_EQ(root.mCanvas()->renderMode(), engine::Canvas::RenderMode::ScreenSpaceCamera);
    auto* camera = root.uiCamera();
    ASSERT_TRUE(camera);
    EXPECT_EQ(root.mCanvas()->worldCamera().get(), camera);
    EXPECT_TRUE(camera->orthographic);
    // The mask has a single bit, that of the layer the camera's own object is on, so the camera
    // draws nothing from other layers.
    EXPECT_EQ(camera->cullingMask, 1u << camera->sceneObject().layer());
    EXPECT_EQ(camera->transform().localPosition().z, -500);
}

TEST(InterfaceRoot, IsBuiltOnceAndItsLayersStayFoundWhileHidden) {
    // A phone wider than the design is needed here: its ratioScale is about 0.82, whereas off the
    // phone it would be 1 before and after, and a repeated calculation would not show.
    auto engine = StartOn(2340, 1080, true);
    auto& root = InterfaceRoot::Instance();
    root.CreateUIRoot();
    const float ratioScale = root.ratioScale;
    // Changed between the two builds so that working out the ratio again would give another
    // number.
    root.designRatio = {800, 600};
    root.CreateUIRoot();
    EXPECT_EQ(root.ratioScale, ratioScale) << "a second build changes nothing";
    int roots = 0;
    // The comparison adds 1 for each top-level object of that name, so a second tree would make
    // the count 2.
    for (auto* top : engine.scene().roots()) roots += top->sceneObject().name() == "UI_Root";
    EXPECT_EQ(roots, 1);

    Transform* low = root.UILowRoot();
    low->sceneObject().SetActive(false);
    EXPECT_EQ(root.UILowRoot(), low) << "the cached layer is returned while hidden";
    EXPECT_EQ(SceneObject::Find("UI_Root/LowRoot"), nullptr) << "where a look-up by path would fail";
}

// The getters return null while there is nothing to find, and that null is not remembered:
// UIParent is asked once before "UI_Root" exists and finds it afterwards.
TEST(InterfaceRoot, WithoutTheRootTheLayersAreFoundByPathOrNotAtAll) {
    auto engine = StartOn(1280, 720, false);
    auto& root = InterfaceRoot::Instance();
    EXPECT_EQ(root.UINormalRoot(), nullptr);
    EXPECT_EQ(root.UIParent(), nullptr);
    auto& made = SceneObject::Create("UI_Root");
    auto& popup = SceneObject::Create("PopupRoot", &made.transform());
    EXPECT_EQ(root.UIPopupRoot(), &popup.transform());
    EXPECT_EQ(root.UIParent(), &made.transform());
}

}  // namespace
}  // namespace kv
