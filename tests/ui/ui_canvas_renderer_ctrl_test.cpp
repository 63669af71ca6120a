#include "ui/ui_canvas_renderer_ctrl.h"

#include "engine/gui/canvas_renderer.h"
#include "ui_fixture.h"

namespace kv {
namespace {

using engine::CanvasRenderer;

class CanvasColour : public testing::UiFixture {};

TEST_F(CanvasColour, SetsTheRenderersCollectedWhenCreatedAndLeavesLaterOnesAlone) {
    auto& panel = Element("panel");
    auto& own = panel.AddComponent<CanvasRenderer>();
    auto& icon = Element("icon", {10, 10}, &panel.transform());
    auto& iconRenderer = icon.AddComponent<CanvasRenderer>();
    auto& deep = Element("deep", {10, 10}, &icon.transform()).AddComponent<CanvasRenderer>();
    auto& hidden = Element("hidden", {10, 10}, &panel.transform());
    auto& hiddenRenderer = hidden.AddComponent<CanvasRenderer>();
    hidden.SetActive(false);

    auto& ctrl = dynamic_cast<UICanvasRendererCtrl&>(AddByName(panel, "UICanvasRendererCtrl"));
    hidden.SetActive(true);
    auto& late = Element("late", {10, 10}, &panel.transform()).AddComponent<CanvasRenderer>();
    EXPECT_EQ(ctrl.rendererCount(), 3u);

    ctrl.SetAlpha(0.5f);
    for (auto* renderer : {&own, &iconRenderer, &deep}) EXPECT_EQ(renderer->GetAlpha(), 0.5f);
    EXPECT_EQ(hiddenRenderer.GetAlpha(), 1.0f) << "activated after the component was made";
    EXPECT_EQ(late.GetAlpha(), 1.0f);

    icon.Destroy();  // destroyed renderers are skipped
    Frames(1);
    ctrl.SetColor({1, 0, 0, 0.25f});
    EXPECT_EQ(own.GetColor(), (engine::Color{1, 0, 0, 0.25f}));
    EXPECT_EQ(hiddenRenderer.GetColor(), (engine::Color{1, 1, 1, 1}));
}

}  // namespace
}  // namespace kv
