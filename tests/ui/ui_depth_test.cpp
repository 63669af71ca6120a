#include "ui/ui_depth.h"

#include "assets/render_layers.h"
#include "engine/gui/event_system.h"
#include "engine/gui/mask.h"
#include "ui/renderer_sorting.h"
#include "ui_fixture.h"

namespace kv {
namespace {

using engine::SceneObject;
using engine::Vector3;

/// Stands in for a particle or mesh renderer: all the depth sorting touches is its sorting order.
class SortedRenderer final : public engine::Component {
public:
    int sortingOrder = 3;
};

class DepthSorting : public testing::UiFixture {
protected:
    DepthSorting() {
        RendererSorting::Current().SetSetter([](SceneObject& root, int order) {
            for (auto* renderer : root.GetComponentsInChildren<SortedRenderer>(true)) renderer->sortingOrder = order;
        });
    }
    /// Runs past the set-up that follows an enable.
    void PastSetup() { Frames(4); }

    /// A panel with its own canvas of a sorting order, below the root canvas.
    SceneObject& Panel(int sortingOrder) {
        auto& panel = Element("panel", {800, 600});
        auto& canvas = panel.AddComponent<engine::Canvas>();
        canvas.SetOverrideSorting(true);
        canvas.SetSortingOrder(sortingOrder);
        return panel;
    }
    /// A particle effect with two children (the second inactive), each with a renderer.
    UIDepth& Effect(engine::Transform& parent) {
        auto& effect = SceneObject::Create("effect", &parent);
        effect.AddComponent<SortedRenderer>();
        for (const char* name : {"sparks", "smoke"})
            SceneObject::Create(name, &effect.transform()).AddComponent<SortedRenderer>();
        effect.transform().GetChild(1)->sceneObject().SetActive(false);
        return dynamic_cast<UIDepth&>(AddByName(effect, "UIDepth", {{"isUI", false}}));
    }
};

TEST_F(DepthSorting, AnInterfaceElementGetsItsOwnCanvasAfterTheSetupDelayAndAgainOnEachEnable) {
    auto& element = Element("tip");
    auto& depth = dynamic_cast<UIDepth&>(AddByName(element, "UIDepth", {{"order", int64_t{5}}}));
    Frames(2);
    EXPECT_EQ(element.GetComponent<engine::Canvas>(), nullptr) << "nothing happens before the set-up";
    Frames(2);
    auto* canvas = element.GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->overrideSorting());
    EXPECT_EQ(canvas->sortingOrder(), 5);
    EXPECT_NE(element.GetComponent<engine::GraphicRaycaster>(), nullptr);

    depth.order = 7;
    element.SetActive(false);
    element.SetActive(true);
    PastSetup();
    EXPECT_EQ(element.GetComponents<engine::Canvas>().size(), 1u) << "the canvas is reused";
    EXPECT_EQ(element.GetComponents<engine::GraphicRaycaster>().size(), 1u);
    EXPECT_EQ(canvas->sortingOrder(), 7);
}

TEST_F(DepthSorting, ContentSortsJustAboveAPanelCanvasOfPositiveOrder) {
    const struct {
        int canvasOrder, rendererOrder, depthOrder;
    } cases[] = {{10, 11, 11}, {1, 2, 2}, {0, 3, 0}, {-4, 3, 0}};
    for (auto [canvasOrder, rendererOrder, depthOrder] : cases) {
        auto& panel = Panel(canvasOrder);
        auto& depth = Effect(panel.transform());
        PastSetup();
        EXPECT_EQ(depth.parentCanvas(), panel.GetComponent<engine::Canvas>());
        EXPECT_EQ(depth.order, depthOrder) << "canvas order " << canvasOrder;
        for (auto* renderer : depth.sceneObject().GetComponentsInChildren<SortedRenderer>(true))
            EXPECT_EQ(renderer->sortingOrder, rendererOrder) << "canvas order " << canvasOrder;
        EXPECT_TRUE(depth.transform().GetChild(1)->sceneObject().activeSelf()) << "set-up activates the children";
        panel.Destroy();
        Frames(1);
    }
}

TEST_F(DepthSorting, TheInsideTestKeepsAMarginAndOnlyTheLeftEdgeIsStrict) {
    const struct {
        float x, y;
        bool inside;
    } cases[] = {
        {170, 0, true}, {171, 0, false}, {-169, 0, true}, {-170, 0, false},
        {0, 170, true}, {0, 171, false}, {0, -170, true}, {0, -171, false},
    };
    for (auto [x, y, inside] : cases) EXPECT_EQ(UIDepth::IsInside({x, y}, 400, 400), inside) << x << ", " << y;
}

TEST_F(DepthSorting, ContentUnderAScrolledMaskShowsItsChildrenOnlyInsideTheVisibleArea) {
    // A scroll view 400 x 300; its viewport masks a content element that carries the effect.
    auto& view = Element("scroll", {400, 300}, &Panel(10).transform());
    auto& viewport = Element("viewport", {400, 300}, &view.transform());
    viewport.AddComponent<engine::Mask>();
    viewport.transform().SetLocalPosition({10, 0, 0});
    auto& content = Element("content", {400, 1000}, &viewport.transform());
    auto& depth = Effect(content.transform());
    depth.transform().SetLocalPosition({5, 0, 0});
    PastSetup();
    ASSERT_TRUE(depth.needsToClip());
    EXPECT_EQ(depth.rectTransformWidth(), 400);
    EXPECT_EQ(depth.rectTransformHeight(), 300);

    auto children = depth.transform().children();
    const struct {
        float contentX, relativeX;
        bool shown;
    } cases[] = {{155, 170, true}, {156, 171, false}, {-184, -169, true}, {-185, -170, false}, {0, 15, true}};
    for (auto [contentX, relativeX, shown] : cases) {
        content.transform().SetLocalPosition({contentX, 0, 0});
        Frames(1);
        EXPECT_EQ(depth.relativePos().x, relativeX);
        for (auto* child : children) EXPECT_EQ(child->sceneObject().activeSelf(), shown) << "content at " << contentX;
    }
}

TEST_F(DepthSorting, AMaskIsPreferredToANearerRectangleMask) {
    auto& outer = Element("outer", {600, 500});
    auto& masked = Element("masked", {100, 100}, &outer.transform());
    masked.AddComponent<engine::Mask>();
    auto& inner = Element("inner", {200, 200}, &masked.transform());
    Element("clip", {50, 50}, &inner.transform()).AddComponent<engine::RectMask2D>();
    auto& depth = Effect(inner.transform().GetChild(0)->sceneObject().transform());
    PastSetup();
    EXPECT_EQ(depth.rectTransformWidth(), 600) << "the area is the mask object's parent's";
    EXPECT_EQ(depth.rectTransformHeight(), 500);
}

TEST_F(DepthSorting, ContentMovesToWaterWhileThePanelCanvasIsDisabled) {
    auto& panel = Panel(10);
    auto& depth = Effect(panel.transform());
    RenderLayers::SetLayerRecursively(depth.sceneObject(), RenderLayers::Entity);
    PastSetup();
    EXPECT_EQ(depth.currentLayer(), RenderLayers::Entity);

    auto& canvas = *panel.GetComponent<engine::Canvas>();
    canvas.SetEnabled(false);
    Frames(1);
    EXPECT_EQ(depth.sceneObject().layer(), RenderLayers::NameToLayer("Water"));
    for (auto* child : depth.transform().children()) EXPECT_EQ(child->sceneObject().layer(), RenderLayers::Water);

    canvas.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(depth.sceneObject().layer(), RenderLayers::Entity);
    for (auto* child : depth.transform().children()) EXPECT_EQ(child->sceneObject().layer(), RenderLayers::Entity);
}

TEST_F(DepthSorting, ContentOutsideAnyCanvasOrMaskIsLeftAlone) {
    auto& holder = SceneObject::Create("world");
    auto& depth = Effect(holder.transform());
    PastSetup();
    EXPECT_FALSE(depth.needsToClip());
    EXPECT_EQ(depth.parentCanvas(), nullptr);
    EXPECT_EQ(depth.sceneObject().GetComponent<SortedRenderer>()->sortingOrder, 3);
}

}  // namespace
}  // namespace kv
