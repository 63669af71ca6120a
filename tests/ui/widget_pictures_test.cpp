// Widgets as a player sees them: screens read back from the headless picture after scripts and played pointer
// events have worked the widgets, saved as PNG files to look at and checked at a few pixels.
#include "engine/gui/image.h"
#include "engine/gui/layout_group.h"
#include "engine/gui/mask.h"
#include "engine/gui/scroll_rect.h"
#include "engine/gui/text.h"
#include "engine/render/render_system.h"
#include "engine/render/render_types.h"
#include "engine/render/shader.h"
#include "ui/loop_list.h"
#include "widget_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace kv {
namespace {

using engine::Color;
using engine::PixelImage;
using engine::RenderSystem;
using engine::Vector2;

/// The widget fixture drawing over a black screen with the content's shaders.
class WidgetPictures : public testing::WidgetFixture {
protected:
    WidgetPictures() {
        const char* source = std::getenv("KV_SOURCE_DIR");
        engine.Service<engine::ShaderLibrary>().LoadFolder(std::filesystem::path(source ? source : ".") /
                                                           "content/base/shaders");
        engine::RegisterRenderTypes(engine.Service<engine::ComponentTypes>());
    }

    /// The screen as drawn, after saving it under the build's pictures folder.
    PixelImage Picture(const std::string& name) {
        auto& system = RenderSystem::Get();
        const char* binary = std::getenv("KV_BINARY_DIR");
        EXPECT_TRUE(system.SaveScreenshot(std::filesystem::path(binary ? binary : ".") / "pictures" / (name + ".png")));
        return system.ReadPixels(
            nullptr, {0, 0, static_cast<float>(system.screenWidth()), static_cast<float>(system.screenHeight())});
    }
    static Color At(const PixelImage& image, int x, int y) {
        const auto i = static_cast<size_t>((y * image.width + x) * 4);
        return {image.pixels[i] / 255.0f, image.pixels[i + 1] / 255.0f, image.pixels[i + 2] / 255.0f, 1};
    }
    static std::string Show(const Color& c) {
        return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
    }
};

TEST_F(WidgetPictures, AScrolledRecycledListShowsTheItemsOfItsNewPlace) {
    // A list view 500 high centred on the screen, items 100 high whose colour the script picks by data index.
    auto& view = Element("view", {0, 0}, {200, 500});
    view.AddComponent<engine::Image>().SetColor({0, 0, 0, 0});
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    auto& viewport = Element("viewport", {0, 0}, {200, 500}, &view.transform());
    viewport.AddComponent<engine::RectMask2D>();
    auto& wrapper = Element("wrapper", {0, 250}, {200, 0}, &viewport.transform());
    testing::RectOf(wrapper).SetPivot({0.5f, 1});
    auto& list = Element("list", {0, 0}, {200, 0}, &wrapper.transform());
    testing::RectOf(list).SetPivot({0.5f, 1});
    list.AddComponent<engine::VerticalLayoutGroup>();
    list.AddComponent<engine::ContentSizeFitter>().SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
    list.AddComponent<LoopList>();
    scroll.SetContent(&testing::RectOf(wrapper));
    scroll.SetViewport(&testing::RectOf(viewport));
    scroll.SetHorizontal(false);
    scroll.SetInertia(false);
    scroll.SetMovementType(engine::ScrollRect::MovementType::Unrestricted);
    auto& item = Element("item", {-500, 0}, {200, 100});  // the template, aside from the view
    item.AddComponent<engine::Image>();
    Lua(R"(
        local colours = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}
        function fill(item, index)
            local c = colours[index % 3 + 1]
            local image = item:GetComponent("Image")
            local colour = image.color
            colour.r, colour.g, colour.b = c[1], c[2], c[3]
            image.color = colour
        end
        Util.InitLoopList(Engine.SceneObject.Find("Canvas/view/viewport/wrapper/list"),
            Engine.SceneObject.Find("Canvas/item"), 1000, fill)
    )");
    Frames(2);

    // Dragged up 1,030 pixels: the list moves 1,020 (the first step only starts the drag), so the item of data
    // index 10 (green) shows its lower 80 pixels at the view's top.
    std::string lines = "0 mouse move 640 200\n0.04 mouse down 0\n";
    double time = 0.04;
    for (int moved = 10; moved <= 1030; moved += 10)
        lines += std::to_string(time += 1.0 / 30) + " mouse move 640 " + std::to_string(200 + moved) + "\n";
    lines += std::to_string(time + 1.0 / 30) + " mouse up 0\n";
    Play(lines);
    Frames(1030 / 10 + 8);

    const PixelImage image = Picture("recycled_list_scrolled");
    // Rows counted from the screen's bottom: the view spans 110 to 610, item 10 ends at 530, each next one 100 lower,
    // down to the view's bottom edge.
    const Color green{0, 1, 0, 1}, blue{0, 0, 1, 1}, red{1, 0, 0, 1}, black{0, 0, 0, 1};
    const struct {
        int y;
        Color colour;
    } rows[] = {{600, green}, {520, blue}, {380, red},   {280, green},
                {180, blue},  {120, red},  {620, black}, {100, black}};
    for (auto [y, colour] : rows) {
        const Color seen = At(image, 640, y);
        EXPECT_NEAR(seen.r, colour.r, 0.05f) << y << ": " << Show(seen);
        EXPECT_NEAR(seen.g, colour.g, 0.05f) << y << ": " << Show(seen);
        EXPECT_NEAR(seen.b, colour.b, 0.05f) << y << ": " << Show(seen);
    }
}

}  // namespace
}  // namespace kv
