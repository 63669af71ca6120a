// Canvases as the renderer draws them: pixels read back from the headless picture, and once from a real window.
#include "../render/virtual_display.h"
#include "engine/core/input_playback.h"
#include "engine/gui/button.h"
#include "engine/gui/canvas_layer.h"
#include "engine/gui/immediate_gui.h"
#include "engine/gui/mask.h"
#include "engine/gui/scroll_rect.h"
#include "engine/gui/text.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/render_system.h"
#include "engine/render/render_types.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "gui_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace kv::engine {
namespace {

using testing::GuiFixture;
using testing::RectOf;

// Every pair here differs by a full 1.0 in at least one channel, so the small tolerance in Near
// cannot take one for another.
const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kBlack{0, 0, 0, 1};

// Loads the shader bundle below KV_SOURCE_DIR, or below the working directory when that is unset,
// and registers the render component types with this engine's own service. The engine must
// therefore be built first, and drawing comes after.
void LoadShaders(Engine& engine) {
    const char* source = std::getenv("KV_SOURCE_DIR");
    engine.Service<ShaderLibrary>().LoadFolder(std::filesystem::path(source ? source : ".") /
                                               "content/base/bundles/shaders.ab");
    RegisterRenderTypes(engine.Service<ComponentTypes>());
}

// The null target asks for the screen itself rather than a render texture. The rectangle takes the
// renderer's current size, so the same helper serves the 800 by 600 fixture and the 320 by 200
// window. It returns the last picture drawn, so call it after the frame under test.
PixelImage ReadScreen() {
    auto& system = RenderSystem::Get();
    return system.ReadPixels(
        nullptr, {0, 0, static_cast<float>(system.screenWidth()), static_cast<float>(system.screenHeight())});
}

// Four bytes make a pixel and rows follow each other without gaps: on an 800 wide screen (400,
// 300) starts at byte (300 * 800 + 400) * 4 = 961600. Row 0 is the bottom of the screen. The alpha
// byte is dropped and 1 returned, and x and y must lie inside the image.
Color At(const PixelImage& image, int x, int y) {
    const auto i = static_cast<size_t>((y * image.width + x) * 4);
    return {image.pixels[i] / 255.0f, image.pixels[i + 1] / 255.0f, image.pixels[i + 2] / 255.0f, 1};
}

// Compares channel by channel and leaves alpha out. The default 0.02 allows about 5 of 255 steps,
// enough for rounding but not for a blended edge between two of the test colours.
bool Near(const Color& a, const Color& b, float tolerance = 0.02f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string Show(const Color& c) { return fmt::format("({:.2f} {:.2f} {:.2f})", c.r, c.g, c.b); }

// Writes the current screen to the pictures folder below KV_BINARY_DIR, or below the working
// directory. A failed write is an EXPECT, so it fails the test but lets the pixel checks go on.
void SavePicture(const std::string& name) {
    const char* binary = std::getenv("KV_BINARY_DIR");
    EXPECT_TRUE(RenderSystem::Get().SaveScreenshot(std::filesystem::path(binary ? binary : ".") / "pictures" /
                                                   (name + ".png")));
}

/// A texture of one colour with a border of another, for sliced images.
Texture2DPtr FramedTexture(int size, int border, Color edge, Color centre) {
    auto texture = std::make_shared<Texture2D>("framed", size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // With size 16 and border 4 the centre is texels 4 to 11 both ways. A border of 0
            // makes each texel inside, so the texture has the centre colour alone.
            const bool inside = x >= border && y >= border && x < size - border && y < size - border;
            texture->SetPixel(x, y, inside ? centre : edge);
        }
    // Point filtering keeps the two colours apart when the texture is stretched; a smoothing
    // filter would blend them around the border and blur what the pixel probes compare.
    texture->filterMode = FilterMode::Point;
    texture->Apply();
    return texture;
}

/// The interface fixture, with the content's shaders, drawing over a black screen.
class CanvasPicture : public GuiFixture {
protected:
    // GuiFixture is constructed first, so the engine already exists when its shaders are loaded.
    CanvasPicture() { LoadShaders(engine); }

    // An image without a sprite shows as a flat rectangle of its colour. The position is the
    // offset from the parent's centre under the default anchors, and without a parent the element
    // goes onto the fixture's canvas.
    Image& Plain(const char* name, Vector2 position, Vector2 size, Color color, Transform* parent = nullptr) {
        auto& image = Element(name, position, size, parent).AddComponent<Image>();
        image.SetColor(color);
        return image;
    }
};

TEST_F(CanvasPicture, ChineseTextIsDrawnFromTheGlyphAtlasInItsColour) {
    auto& label = Element("label", {0, 0}, {600, 120}).AddComponent<Text>();
    label.SetFontSize(64);
    label.SetAlignment(TextAnchor::MiddleCenter);
    label.SetColor({1, 0.8f, 0, 1});
    label.SetText("中文显示");
    Frame();

    const PixelImage image = ReadScreen();
    SavePicture("canvas_chinese_text");
    int ink = 0, inkOutside = 0, columnsWithInk = 0;
    for (int x = 0; x < image.width; ++x) {
        bool column = false;
        for (int y = 0; y < image.height; ++y) {
            const Color c = At(image, x, y);
            // Dim pixels at the strokes' soft edges are skipped. Over black, partial coverage
            // scales red and green alike, so the ratio stays 0.8: at 60 percent coverage the pixel
            // is (0.6, 0.48). The threshold also keeps the division away from zero.
            if (c.r < 0.5f) continue;
            EXPECT_NEAR(c.g / c.r, 0.8f, 0.05f) << "ink has the text's colour at " << x << "," << y;
            // The label of 600 by 120 is centred on the 800 by 600 screen, which gives x 100 to
            // 700 and y 240 to 360. Ink beyond that would mean the text left its rectangle.
            const bool inBox = x >= 100 && x < 700 && y >= 240 && y < 360;
            (inBox ? ink : inkOutside) += 1;
            column = true;
        }
        // Adds one for a column with any ink, however many pixels it holds. Four separate
        // characters spread over many columns, which the plain ink count could not tell from a
        // solid block.
        columnsWithInk += column;
    }
    EXPECT_EQ(inkOutside, 0);
    // Four full-width characters of 64 pixels: many strokes across about 256 columns, not one blot.
    EXPECT_GT(ink, 2000);
    // Half the area of the four character squares, 8192 pixels. Solid boxes in place of glyphs
    // would fill about twice that.
    EXPECT_LT(ink, 256 * 64 / 2);
    EXPECT_GT(columnsWithInk, 200);
    EXPECT_LT(columnsWithInk, 280);
}

TEST_F(CanvasPicture, AMaskedScrollViewScrolledByPlayedTouchesShowsOnlyItsViewport) {
    auto& view = Element("view", {0, 0}, {200, 200});
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.SetHorizontal(false);
    // Without inertia the content rests where the finger leaves it, so the position read after the
    // playback is final.
    scroll.SetInertia(false);
    scroll.SetMovementType(ScrollRect::MovementType::Clamped);
    auto& viewport = Element("viewport", {0, 0}, {0, 0}, &view.transform());
    // Anchors on the parent's corners with a size of zero make the viewport exactly as large as
    // the view.
    RectOf(viewport).SetAnchors({0, 0}, {1, 1});
    viewport.AddComponent<RectMask2D>();
    viewport.AddComponent<Image>().SetColor({0, 0, 0, 0});  // takes the drags between items
    auto& content = Element("content", {0, 0}, {200, 600}, &viewport.transform());
    // Anchor and pivot both sit at the top middle, so an anchored y of 0 shows the top of the
    // content and y grows by one for each pixel scrolled up. The distance measured after the drag
    // relies on this.
    RectOf(content).SetAnchors({0.5f, 1}, {0.5f, 1});
    RectOf(content).SetPivot({0.5f, 1});
    RectOf(content).SetAnchoredPosition({0, 0});
    const Color colours[] = {kRed, kGreen, kBlue};
    // Centres at 200, 0 and -200 stack three 200 high items through the 600 high content, red at
    // the top, green in the middle, blue at the bottom.
    for (int i = 0; i < 3; ++i) Plain("item", {0, 200.0f - 200 * i}, {200, 200}, colours[i], &content.transform());
    scroll.SetViewport(&RectOf(viewport));
    scroll.SetContent(&RectOf(content));
    Frame();

    // The view spans x 300 to 500, y 200 to 400 of the screen; the content runs on below it, clipped away.
    PixelImage image = ReadScreen();
    EXPECT_TRUE(Near(At(image, 400, 300), kRed)) << Show(At(image, 400, 300));
    // Unscrolled, the green item spans y 0 to 200 of the screen, so this point would be green if
    // the mask did not cut it.
    EXPECT_TRUE(Near(At(image, 400, 150), kBlack)) << "the green item below the viewport is clipped";

    // A finger plays over the view as a player's would: down inside it, 210 pixels up over ten frames, and off.
    std::string steps;
    // The first step lies slightly ahead of the engine's clock, so the playback begins in a coming
    // frame.
    const double start = engine.time().unscaledTime() + 0.05;
    steps += fmt::format("{:.4f} touch down 0 400 250\n", start);
    // Each move adds 21 pixels, from 271 up to 460. The seventh ends at 397, the last inside the
    // view, whose top is at 400; by then the finger has gone only 147 pixels. Scrolling by more
    // than 150, as asserted below, therefore needs the drag to go on after the finger has left the
    // view.
    for (int i = 1; i <= 10; ++i) steps += fmt::format("{:.4f} touch move 0 400 {}\n", start + i / 30.0, 250 + 21 * i);
    steps += fmt::format("{:.4f} touch up 0 400 460\n", start + 11 / 30.0);
    auto playback = InputPlayback::Parse(steps, "drag");
    engine.input().AddSource(playback);
    // The limit of 20 frames turns a playback that never ends into a failed assertion instead of a
    // hanging test.
    for (int i = 0; i < 20 && !playback->finished(); ++i) engine.RunFrame();
    engine.RunFrame();
    ASSERT_TRUE(playback->finished());
    const float moved = RectOf(content).anchoredPosition().y;
    // The probes below are placed from this distance, so the test stops here if the content did
    // not scroll far enough.
    ASSERT_GT(moved, 150);
    image = ReadScreen();
    SavePicture("canvas_scrolled_view");
    // The red item's lower edge stood at y 200 and rises with the content. After 180 pixels it is
    // at 380, with red at 385 and green at 375. Both probes have to fall inside the view, so the
    // scroll must stay below 195.
    const int boundary = 200 + static_cast<int>(moved);  // where the red item now ends and the green begins
    EXPECT_TRUE(Near(At(image, 400, boundary + 5), kRed)) << Show(At(image, 400, boundary + 5));
    EXPECT_TRUE(Near(At(image, 400, boundary - 5), kGreen)) << Show(At(image, 400, boundary - 5));
    EXPECT_TRUE(Near(At(image, 400, 405), kBlack)) << "the red item above the viewport is clipped";
    EXPECT_TRUE(Near(At(image, 400, 195), kBlack)) << "so is the green below it";
    EXPECT_TRUE(Near(At(image, 296, 300), kBlack)) << "and nothing leaks sideways";
}

TEST_F(CanvasPicture, ASlicedImageKeepsItsBordersWhileTheCentreStretches) {
    auto texture = FramedTexture(16, 4, kRed, kGreen);
    auto sprite = std::make_shared<Sprite>("frame", texture, Vector2(16, 16), Rect{0, 0, 16, 16}, Vector4(4));
    const struct {
        Image::Type type;
        // At 400 wide the simple image stretches 16 texels 25 times, so its 4 texel border is 100
        // pixels wide and x 208 is still red. Sliced, the border keeps its own small width and x
        // 208 is already green.
        bool centreAt8;  // what lies 8 pixels inside the left edge: the border when simple, the centre when sliced
    } cases[] = {{Image::Type::Simple, false}, {Image::Type::Sliced, true}};
    for (auto [type, centreAt8] : cases) {
        auto& image = Element("frame", {0, 0}, {400, 200}).AddComponent<Image>();
        image.SetSprite(sprite);
        image.SetType(type);
        Frame();
        const PixelImage pixels = ReadScreen();
        if (type == Image::Type::Sliced) SavePicture("canvas_sliced_image");
        // The image spans x 200 to 600, y 200 to 400.
        EXPECT_TRUE(Near(At(pixels, 201, 300), kRed)) << "the left border";
        EXPECT_TRUE(Near(At(pixels, 208, 300), centreAt8 ? kGreen : kRed)) << Show(At(pixels, 208, 300));
        EXPECT_TRUE(Near(At(pixels, 400, 397), kRed)) << "the top border";
        EXPECT_TRUE(Near(At(pixels, 400, 300), kGreen)) << "the centre";
        EXPECT_TRUE(Near(At(pixels, 199, 300), kBlack)) << "nothing outside";
        // The image goes before the next case adds its own at the same place, and the frame after
        // it lets the canvas draw without it.
        image.sceneObject().Destroy();
        Frame();
    }
}

TEST_F(CanvasPicture, AButtonShowsItsState) {
    auto& object = Element("button", {0, 0}, {160, 60});
    auto& image = object.AddComponent<Image>();
    auto& button = object.AddComponent<Button>();
    ColorBlock colours;
    colours.normalColor = {1, 1, 1, 1};
    colours.highlightedColor = {1, 1, 0, 1};
    colours.pressedColor = {0, 0, 1, 1};
    colours.disabledColor = {0.5f, 0.5f, 0.5f, 1};
    // With no fade the new colour is there at once; otherwise a probe could read a colour halfway
    // between two states.
    colours.fadeDuration = 0;
    button.SetColors(colours);
    button.SetTargetGraphic(&image);
    Frame();
    // The order matters, since each step starts from the state the last one left: letting go over
    // the button must bring back the highlight, not the normal colour. The pointer is given from
    // the screen's centre, and (300, 250) is well outside the button's half size of 80 by 30.
    const struct {
        const char* state;
        Vector2 pointer;
        bool held;
        Color expected;
    } steps[] = {{"normal", {300, 250}, false, {1, 1, 1, 1}},
                 {"highlighted", {0, 0}, false, {1, 1, 0, 1}},
                 {"pressed", {0, 0}, true, {0, 0, 1, 1}},
                 {"released on it", {0, 0}, false, {1, 1, 0, 1}},
                 {"left", {300, 250}, false, {1, 1, 1, 1}}};
    for (const auto& step : steps) {
        // Each step holds the same pointer for two frames, so a state change caused by the first
        // has reached the picture that is read after the second.
        MouseFrame(step.pointer, step.held);
        MouseFrame(step.pointer, step.held);
        const Color shown = At(ReadScreen(), 400, 300);
        EXPECT_TRUE(Near(shown, step.expected)) << step.state << ": " << Show(shown);
        if (std::string(step.state) == "pressed") SavePicture("canvas_button_pressed");
    }
    button.SetInteractable(false);
    Frame();
    EXPECT_TRUE(Near(At(ReadScreen(), 400, 300), colours.disabledColor)) << "disabled";
}

TEST_F(CanvasPicture, CanvasesDrawInSortingOrderAndOneAtlasTakesOneDrawCall) {
    // A second root canvas, made later but sorted below the fixture's: the fixture's image lies over it.
    auto& lowObject = SceneObject::Create<RectTransform>("low");
    auto& low = lowObject.AddComponent<Canvas>();
    low.SetSortingOrder(-1);
    canvas->SetSortingOrder(3);
    auto atlas = FramedTexture(64, 0, kRed, kRed);
    for (int i = 0; i < 100; ++i) {
        auto& icon = Element("icon", {-350.0f + 70 * (i % 10), -250.0f + 50 * (i / 10)}, {20, 20});
        // The sprites use four different parts of the atlas but share the one texture, which is
        // what lets a hundred icons go out in one call.
        icon.AddComponent<Image>().SetSprite(
            std::make_shared<Sprite>("icon", atlas, Vector2(64, 64), Rect{static_cast<float>(i % 4) * 16, 0, 16, 16}));
    }
    // Added after the icons, it is drawn over the one that sits at the screen's centre, and it
    // breaks the batch because it does not use the atlas.
    Plain("top", {0, 0}, {100, 100}, kGreen);
    auto& under = Element("under", {0, 0}, {300, 300}, &lowObject.transform()).AddComponent<Image>();
    under.SetColor(kBlue);
    Frame();

    const PixelImage image = ReadScreen();
    EXPECT_TRUE(Near(At(image, 400, 300), kGreen)) << "the higher order on top";
    // The blue square spans x 250 to 550. At x 300 the probe falls between the icon columns
    // centred on 260 and 330, so nothing of the upper canvas hides it.
    EXPECT_TRUE(Near(At(image, 300, 300), kBlue)) << "the lower canvas around it";
    EXPECT_TRUE(Near(At(image, 50, 50), kRed)) << "an icon";
    // The blue square, the icons and the plain square (white texture): three batches in all.
    EXPECT_EQ(RenderSystem::Get().stats().drawCalls, 3);

    // Nothing changed: the next picture neither rebuilds the canvas nor hands the renderer a new mesh.
    auto* layer = dynamic_cast<CanvasLayer*>(RenderSystem::interfaceLayer());
    // The layer is dereferenced next, so a missing layer or one of another type has to end the
    // test here.
    ASSERT_TRUE(layer);
    const size_t rebuilds = canvas->rebuildCount(), builds = layer->meshBuilds();
    Frame();
    EXPECT_TRUE(Near(At(ReadScreen(), 400, 300), kGreen));
    EXPECT_EQ(canvas->rebuildCount(), rebuilds);
    EXPECT_EQ(layer->meshBuilds(), builds);
}

TEST_F(CanvasPicture, ACameraCanvasIsDrawnAfterItsCamerasSceneAndUnderLaterCameras) {
    auto& eye = SceneObject::Create("eye");
    auto& camera = eye.AddComponent<Camera>();
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = kBlue;
    canvas->SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(Ref<Object>(camera));
    canvas->SetPlaneDistance(10);
    Plain("mark", {0, 0}, {100, 100}, kRed);
    Frame();
    PixelImage image = ReadScreen();
    EXPECT_TRUE(Near(At(image, 400, 300), kRed)) << Show(At(image, 400, 300));
    EXPECT_TRUE(Near(At(image, 100, 100), kBlue)) << "the camera's own clear";
    // The camera stands at the origin and looks along z, so a plane distance of 10 puts the canvas
    // at z 10.
    EXPECT_NEAR(canvas->transform().position().z, 10, 1e-3) << "on the camera's plane";

    // A later camera that clears the whole screen hides what the first drew, its canvas included.
    auto& later = SceneObject::Create("later").AddComponent<Camera>();
    // The higher depth makes this camera draw after the first, whose depth was left at its
    // default.
    later.depth = 5;
    later.clearFlags = CameraClearFlags::SolidColor;
    later.backgroundColor = kGreen;
    Frame();
    image = ReadScreen();
    EXPECT_TRUE(Near(At(image, 400, 300), kGreen)) << Show(At(image, 400, 300));

    // Without a camera that can show it, the canvas lies over the screen like an overlay.
    camera.SetEnabled(false);
    later.SetEnabled(false);
    Frame();
    image = ReadScreen();
    EXPECT_TRUE(Near(At(image, 400, 300), kRed)) << Show(At(image, 400, 300));
    // The mark of 100 pixels spans x 350 to 450, so ten pixels to its left must be empty. A canvas
    // still scaled for the camera's plane would show it at another size. The background is black
    // since no camera clears it now.
    EXPECT_TRUE(Near(At(image, 340, 300), kBlack)) << "in screen pixels, at its own size";
}

TEST_F(CanvasPicture, ACanvasThatCarriesItsCameraStaysWhereItIsAndIsDrawn) {
    // The interface root's arrangement: the camera a child of the canvas, 500 units behind it in canvas units.
    auto& eye = SceneObject::Create("eye", &canvas->transform());
    eye.transform().SetLocalPosition({0, 0, -500});
    auto& camera = eye.AddComponent<Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 5;
    camera.nearClipPlane = -10;
    camera.farClipPlane = 25;
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = kBlue;
    canvas->SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(Ref<Object>(camera));
    // This distance is well beyond the far clip plane at 25, yet the mark has to be seen.
    canvas->SetPlaneDistance(100);
    Plain("mark", {0, 0}, {100, 100}, kRed);
    const Vector3 settled = canvas->transform().position();
    // The camera is the canvas's child, so moving the canvas to the camera's plane would carry the
    // camera along and shift the plane again in the next frame. Ten frames let such a drift add up
    // to something the distance check notices.
    for (int frame = 0; frame < 10; ++frame) Frame();
    EXPECT_NEAR(glm::distance(canvas->transform().position(), settled), 0, 1e-3) << "it stays where it stood";
    PixelImage image = ReadScreen();
    EXPECT_TRUE(Near(At(image, 400, 300), kRed)) << Show(At(image, 400, 300));
    EXPECT_TRUE(Near(At(image, 100, 100), kBlue)) << Show(At(image, 100, 100));
}

TEST_F(CanvasPicture, ACameraCanvasSortsAmongTheCamerasTransparentRenderersByOrder) {
    auto& camera = SceneObject::Create("eye").AddComponent<Camera>();
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = kBlack;
    canvas->SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(Ref<Object>(camera));
    canvas->SetPlaneDistance(10);
    canvas->SetSortingOrder(10);
    Plain("panel", {0, 0}, {400, 400}, kRed);
    // An effect behind the panel's plane, in a transparent material: the sorting order alone puts it over the
    // panel or under it.
    auto& effect = SceneObject::Create("effect");
    // The panel's plane is at 10, so by distance alone the effect would always be hidden behind
    // it. That makes the case with order 11 the telling one.
    effect.transform().SetPosition({0, 0, 20});
    effect.transform().SetLocalScale(Vector3(4));
    effect.AddComponent<MeshFilter>().sharedMesh = Mesh::Quad(1);
    auto& drawn = effect.AddComponent<MeshRenderer>();
    auto material = std::make_shared<Material>(Shader::Find("Unlit/Transparent"), "effect");
    material->SetTexture("_MainTex", FramedTexture(4, 0, kGreen, kGreen));
    drawn.SetSharedMaterial(material);
    const struct {
        int order;
        Color expected;
    } cases[] = {{11, kGreen}, {0, kRed}};
    for (auto [order, expected] : cases) {
        // The same renderer serves both cases and nothing but its order changes, 11 against the
        // canvas's 10 and then 0.
        drawn.sortingOrder = order;
        Frame();
        const Color shown = At(ReadScreen(), 400, 300);
        EXPECT_TRUE(Near(shown, expected)) << "effect order " << order << ": " << Show(shown);
    }
}

TEST_F(CanvasPicture, AWorldCanvasIsSeenByCamerasThatCullItsLayerIn) {
    auto& camera = SceneObject::Create("eye").AddComponent<Camera>();
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = kBlack;
    canvas->SetRenderMode(Canvas::RenderMode::WorldSpace);
    // A sign of 2 by 2 units, 10 ahead: a hundredth of a unit a pixel of its own.
    auto& sign = RectOf(canvas->sceneObject());
    sign.SetSizeDelta({200, 200});
    sign.SetPosition({0, 0, 10});
    sign.SetLocalScale(Vector3(0.01f));
    auto& mark = Plain("mark", {0, 0}, {200, 200}, kGreen);
    // Stretched anchors with no extra size make the mark fill the sign, replacing the fixed size
    // it was created with.
    RectOf(mark.sceneObject()).SetAnchors({0, 0}, {1, 1});
    RectOf(mark.sceneObject()).SetSizeDelta({0, 0});
    Frame();
    // The camera and the sign both stay put, so this point serves for the second picture as well.
    const Vector3 centre = camera.WorldToScreenPoint({0, 0, 10});
    EXPECT_TRUE(Near(At(ReadScreen(), static_cast<int>(centre.x), static_cast<int>(centre.y)), kGreen));

    canvas->sceneObject().SetLayer(5);
    // Clears bit 5 and leaves the rest set, so layer 5 is the one thing this camera leaves out. It
    // still clears the screen to black, which is what the probe then finds.
    camera.cullingMask = ~(1u << 5);
    Frame();
    EXPECT_TRUE(Near(At(ReadScreen(), static_cast<int>(centre.x), static_cast<int>(centre.y)), kBlack))
        << "its layer is not drawn by this camera";
}

TEST_F(CanvasPicture, ARawImageShowsWhatACameraDrewIntoATextureThisFrame) {
    auto target = std::make_shared<RenderTexture>(64, 64);
    auto& camera = SceneObject::Create("model eye").AddComponent<Camera>();
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = kBlue;
    camera.SetTargetTexture(target);
    auto& picture = Element("picture", {0, 0}, {200, 200}).AddComponent<RawImage>();
    picture.SetTexture(target);
    Frame();
    EXPECT_TRUE(Near(At(ReadScreen(), 400, 300), kBlue)) << Show(At(ReadScreen(), 400, 300));
    // One frame must be enough to turn the picture green. If the interface were drawn before the
    // camera fills the texture, it would still show the blue of the frame before.
    camera.backgroundColor = kGreen;
    Frame();
    EXPECT_TRUE(Near(At(ReadScreen(), 400, 300), kGreen)) << "drawn before the screen's interface";
}

/// A debug overlay's label and button, drawn over every canvas.
class Overlay final : public GuiBehaviour {
public:
    // The colour set on the gui stays for the calls that follow, so it is put back to white before
    // the button. Rectangles count from the upper left with y downwards: the label's y 0 to 60 is
    // read back from the screen at y 540 to 600.
    void OnGUI() override {
        auto& gui = ImmediateGui::Current();
        GuiStyle style;
        style.fontSize = 30;
        gui.SetColor(kBlue);
        gui.Label({0, 0, 300, 60}, "FPS:30.00", &style);
        gui.SetColor({1, 1, 1, 1});
        gui.Button({600, 500, 200, 100}, "加载");
    }
};

TEST_F(CanvasPicture, TheDebugOverlaysLieOverTheCanvases) {
    canvas->SetSortingOrder(100);
    Plain("everything", {0, 0}, {800, 600}, kRed);
    SceneObject::Create("overlay").AddComponent<Overlay>();
    Frame();
    Frame();
    const PixelImage image = ReadScreen();
    SavePicture("canvas_debug_overlay");
    int blueInk = 0;
    for (int y = 540; y < 600; ++y)
        for (int x = 0; x < 300; ++x) blueInk += At(image, x, y).b > 0.5f && At(image, x, y).r < 0.5f;
    EXPECT_GT(blueInk, 100) << "the label, at the upper left";
    EXPECT_TRUE(Near(At(image, 400, 300), kRed)) << "the canvas elsewhere";
}

EngineOptions Windowed() { return EngineOptions{.headless = false, .fixedStep = true, .width = 320, .height = 200}; }

// The display belongs to a base class, so it is there before the test body runs and outlives the
// engine created inside it.
class CanvasWindow : public kv::testing::WithDisplay, public ::testing::Test {};

TEST_F(CanvasWindow, TheInterfaceShowsInARealWindow) {
#ifdef KV_THREAD_SANITIZER
    GTEST_SKIP() << "the thread checker cannot follow the window system's own locks";
#endif
    // This check has to precede the engine, which opens a real window. GTEST_SKIP returns from the
    // test, so nothing below runs without a display.
    if (!m_display.running()) GTEST_SKIP() << "no X server can be started here";
    Engine engine(Windowed());
    LoadShaders(engine);
    // GuiFixture is not used here, so the test registers the interface's component types itself.
    RegisterGuiComponentTypes(engine.Service<ComponentTypes>());
    auto& root = SceneObject::Create<RectTransform>("Canvas");
    root.AddComponent<Canvas>();
    auto& box = SceneObject::Create<RectTransform>("box", &root.transform());
    RectOf(box).SetSizeDelta({100, 60});
    // On the 320 by 200 screen the centre is (160, 100), so the box is centred on (80, 100), where
    // it is probed.
    RectOf(box).SetAnchoredPosition({-80, 0});
    box.AddComponent<Image>().SetColor(kRed);
    auto& words = SceneObject::Create<RectTransform>("words", &root.transform());
    RectOf(words).SetSizeDelta({140, 60});
    RectOf(words).SetAnchoredPosition({70, 0});
    auto& text = words.AddComponent<Text>();
    text.SetFontSize(32);
    text.SetColor({1, 1, 1, 1});
    text.SetText("你好");
    // The count has to match the framesDrawn check below: each engine frame draws exactly one
    // picture.
    for (int i = 0; i < 3; ++i) engine.RunFrame();

    ASSERT_TRUE(RenderSystem::Get().window());
    EXPECT_EQ(RenderSystem::Get().stats().framesDrawn, 3);
    const PixelImage image = ReadScreen();
    EXPECT_TRUE(Near(At(image, 80, 100), kRed)) << Show(At(image, 80, 100));
    int ink = 0;
    // This is the text's own rectangle: centred on x 230 and 140 wide it spans 160 to 300, clear
    // of the red box that ends at 130.
    for (int y = 70; y < 130; ++y)
        for (int x = 160; x < 300; ++x) ink += At(image, x, y).r > 0.5f;
    EXPECT_GT(ink, 200) << "the greeting";
    SavePicture("canvas_window");
}

}  // namespace
}  // namespace kv::engine
