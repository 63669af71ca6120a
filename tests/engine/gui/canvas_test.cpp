/*
 * Checks what canvases compute before anything is rendered: batches, vertex positions, clipping,
 * scale, pointer hits and fields set by name. Tests build elements on the canvas of a shared
 * fixture, run a frame so that layout and meshes are brought up to date, then read the canvas's
 * merged mesh or one graphic's own mesh. A change made after a frame shows in those results only
 * once another frame has run. Element positions are offsets from the centre of an 800 by 600
 * screen, so the merged mesh of an overlay canvas has 400 and 300 added.
 */
#include "engine/gui/button.h"
#include "engine/gui/canvas_scaler.h"
#include "engine/gui/layout_group.h"
#include "engine/gui/mask.h"
#include "engine/gui/shadow.h"
#include "engine/gui/text.h"
#include "gui_fixture.h"

#include <cmath>
#include <limits>
#include <memory>

namespace kv::engine {
namespace {

using testing::GuiFixture;
using testing::RectOf;

// A bare named asset is enough as a texture here, since the tests look at which texture a batch
// refers to and never at its pixels.
std::shared_ptr<Asset> Texture(const char* name) { return std::make_shared<Asset>(name); }

SpritePtr SpriteOf(const std::shared_ptr<Asset>& atlas, Rect rect, Vector4 border = Vector4(0)) {
    return std::make_shared<Sprite>("sprite", atlas, Vector2(256, 256), rect, border, 100);
}

// The area the mesh's triangles cover.
float MeshArea(const VertexHelper& mesh) {
    // Each triangle adds half the cross product of two of its edges, taken as positive so that
    // winding does not matter. Overlapping triangles count twice, so a fill that covers a part two
    // times shows up as too large. An empty mesh gives 0.
    float area = 0;
    const auto& v = mesh.vertices();
    const auto& i = mesh.indices();
    for (size_t t = 0; t + 2 < i.size(); t += 3) {
        const Vector2 a(v[i[t]].position), b(v[i[t + 1]].position), c(v[i[t + 2]].position);
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
}

class CanvasDrawing : public GuiFixture {};

TEST_F(CanvasDrawing, BatchesQuadsThatShareTextureAndMaterialAndSkipsUnchangedCanvases) {
    auto atlas = Texture("atlas");
    auto other = Texture("other");
    std::vector<Image*> images;
    for (int i = 0; i < 10; ++i) {
        auto& image = Element("icon", {-300.0f + 60 * i, 0}, {50, 50}).AddComponent<Image>();
        // Each icon shows another part of the one atlas, so different rectangles alone must not
        // split the batch.
        image.SetSprite(SpriteOf(atlas, {static_cast<float>(i * 16), 0, 16, 16}));
        images.push_back(&image);
    }
    Frame();
    ASSERT_EQ(canvas->mesh().batches.size(), 1u);
    // A quad is two triangles, hence six indices for each of the ten icons.
    EXPECT_EQ(canvas->mesh().batches[0].indexCount, 10u * 6u);
    EXPECT_EQ(canvas->mesh().batches[0].texture, atlas);
    EXPECT_EQ(GuiSystem::Current().lastDrawCalls(), 1u);

    // Nothing changed: nothing is rebuilt.
    const size_t rebuilds = canvas->rebuildCount();
    Frame();
    Frame();
    EXPECT_EQ(canvas->rebuildCount(), rebuilds);

    // A quad of another texture in the middle splits the run.
    images[5]->SetSprite(SpriteOf(other, {0, 0, 16, 16}));
    Frame();
    EXPECT_EQ(canvas->rebuildCount(), rebuilds + 1);
    // Drawing order has to be kept, so icons 0 to 4, icon 5 and icons 6 to 9 become separate
    // batches, although the first and last share a texture.
    ASSERT_EQ(canvas->mesh().batches.size(), 3u);
    EXPECT_EQ(canvas->mesh().batches[1].texture, other);

    // A fade changes only the colour multiplier; positions are in screen pixels.
    images[0]->canvasRenderer().SetAlpha(0.5f);
    Frame();
    // Half of 255 is 127.5, which is rounded up to 128.
    EXPECT_EQ(canvas->mesh().vertices[0].color[3], 128);
    // Vertex 0 is the lower left corner: the icon's centre is at x 400 - 300 = 100 and y 300, and
    // half its size of 50 is taken off, giving (75, 275).
    EXPECT_EQ(canvas->mesh().vertices[0].position, Vector3(400 - 300 - 25, 300 - 25, 0));
}

TEST_F(CanvasDrawing, ARectMaskClipsWhatIsBelowItAndRefusesHitsOutside) {
    auto& maskObject = Element("mask", {0, 0}, {100, 100});
    maskObject.AddComponent<RectMask2D>();
    // Centred 50 to the right and 100 wide, it spans 0 to 100 from the screen's centre, while the
    // mask ends at 50. Half of it is therefore cut away.
    auto& half = Element("half", {50, 0}, {100, 20}, &maskObject.transform());
    half.AddComponent<Image>();
    auto& outside = Element("outside", {300, 0}, {50, 50}, &maskObject.transform());
    outside.AddComponent<Image>();
    Frame();

    float maxX = 0;
    for (auto& vertex : canvas->mesh().vertices) maxX = std::max(maxX, vertex.position.x);
    EXPECT_EQ(maxX, 400 + 50);                      // cut at the mask's right edge
    EXPECT_EQ(canvas->drawnGraphics().size(), 1u);  // the outside image is not drawn at all

    PointerEventData data;
    std::vector<RaycastResult> hits;
    data.position = Screen({40, 0});
    eventSystem->RaycastAll(data, hits);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().gameObject.get(), &half);
    data.position = Screen({70, 0});  // on the image, outside the mask
    // The list still holds the hit from before and must come back empty, so RaycastAll has to
    // replace its contents and not append to them.
    eventSystem->RaycastAll(data, hits);
    EXPECT_TRUE(hits.empty());
}

TEST_F(CanvasDrawing, HitsGoToTheCanvasThatSortsHighestThenToTheTopmostGraphic) {
    auto& low = Element("low", {0, 0}, {200, 200});
    low.AddComponent<Image>();
    auto& lowTop = Element("low top", {0, 0}, {100, 100}, &low.transform());
    lowTop.AddComponent<Image>();
    auto& popup = Element("popup", {0, 0}, {300, 300});
    popup.transform().SetAsFirstSibling();  // drawn first in the tree, but sorted above
    auto& popupCanvas = popup.AddComponent<Canvas>();
    popupCanvas.SetOverrideSorting(true);
    popupCanvas.SetSortingOrder(10);
    // The popup is a canvas of its own, so it gets its own raycaster to take part in the hit test.
    popup.AddComponent<GraphicRaycaster>();
    popup.AddComponent<Image>();
    Frame();

    PointerEventData data;
    data.position = Screen({0, 0});
    std::vector<RaycastResult> hits;
    eventSystem->RaycastAll(data, hits);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject.get(), &popup);
    EXPECT_EQ(hits[1].gameObject.get(), &lowTop);
    EXPECT_EQ(hits[2].gameObject.get(), &low);
    // The system keeps its canvases from lowest to highest order, so the popup's is the last.
    EXPECT_EQ(GuiSystem::Current().canvases().back(), &popupCanvas);

    // A graphic that does not take hits lets them through.
    popup.GetComponent<Image>()->SetRaycastTarget(false);
    eventSystem->RaycastAll(data, hits);
    EXPECT_EQ(hits.front().gameObject.get(), &lowTop);
}

TEST_F(CanvasDrawing, TheScalerFitsTheReferenceResolutionToTheScreen) {
    auto& scaler = canvas->sceneObject().AddComponent<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1136, 640};
    // Matching the width gives 800 / 1136, about 0.704, and matching the height 600 / 640 =
    // 0.9375. Halfway is their geometric mean, about 0.813, and not the average. Expand takes the
    // smaller factor so the whole reference area fits; Shrink takes the larger.
    const struct {
        CanvasScaler::ScreenMatchMode mode;
        float match;
        float factor;
    } cases[] = {
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0, 800.0f / 1136},
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1, 600.0f / 640},
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(800.0f / 1136 * 600.0f / 640)},
        {CanvasScaler::ScreenMatchMode::Expand, 0, 800.0f / 1136},
        {CanvasScaler::ScreenMatchMode::Shrink, 0, 600.0f / 640},
    };
    for (auto& c : cases) {
        scaler.screenMatchMode = c.mode;
        scaler.matchWidthOrHeight = c.match;
        Frame();
        EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-5) << c.match;
        // Whatever the factor, the canvas's own width times the factor must fill the screen. At
        // 0.9375 the canvas is about 853 units wide instead of the reference 1136.
        EXPECT_NEAR(RectOf(canvas->sceneObject()).rect().width * canvas->scaleFactor(), 800, 1e-3);
    }
    // The canvas covers the screen whatever its size.
    GuiSystem::Current().SetScreenSize({1920, 1080});
    Frame();
    // Corner 2 is the upper right one. The scaler is still set to Shrink from the last case, so
    // the factor here is the larger of 1920 / 1136 and 1080 / 640.
    const auto corners = RectOf(canvas->sceneObject()).GetWorldCorners();
    EXPECT_NEAR(corners[2].x, 1920, 1e-3);
    EXPECT_NEAR(corners[2].y, 1080, 1e-3);
}

TEST_F(CanvasDrawing, AScreenSpaceCameraCanvasLiesOnItsCamerasPlaneAndStillTakesHits) {
    // An orthographic camera 10 units high at z -500: one pixel of the 600 high screen is 1/60 unit.
    auto& camera = SceneObject::Create("UICamera");
    const float pixel = 10.0f / 600;
    // Stands in for the camera by describing its plane: the world point of the screen's lower left
    // corner, then the world step for one pixel right and one pixel up. The corner is 400 pixels
    // left and 300 pixels, or 5 units, below the middle. Any other object yields no plane.
    GuiSystem::Current().SetCameraPlaneResolver([&](const Object& which, float distance) -> std::optional<ScreenPlane> {
        if (&which != &camera) return std::nullopt;
        return ScreenPlane{{-400 * pixel, -5, -500 + distance}, {pixel, 0, 0}, {0, pixel, 0}};
    });
    canvas->SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(Ref<Object>(camera));
    canvas->SetPlaneDistance(100);
    auto& buttonObject = Element("button", {0, 0}, {120, 60});
    buttonObject.AddComponent<Image>();
    int clicks = 0;
    buttonObject.AddComponent<Button>().onClick().AddListener([&] { ++clicks; });
    Frame();

    const auto corners = RectOf(buttonObject).GetWorldCorners();
    // The button's half size of 60 by 30 pixels becomes 1 by 0.5 units, and the plane lies at z
    // -500 + 100 = -400.
    EXPECT_NEAR(corners[0].x, -60 * pixel, 1e-5);
    EXPECT_NEAR(corners[2].y, 30 * pixel, 1e-5);
    EXPECT_NEAR(corners[0].z, -400, 1e-4);
    EXPECT_NEAR(canvas->mesh().vertices[0].position.x, -60 * pixel, 1e-5);  // drawn where the camera sees it
    // Clicks are given in pixels from the centre. (50, 20) is inside the half size of 60 by 30,
    // while (70, 0) is past the right edge and must leave the count at one.
    Click({50, 20});
    EXPECT_EQ(clicks, 1);
    Click({70, 0});
    EXPECT_EQ(clicks, 1);

    // A world point the camera sees at three quarters across is 200 units right of the canvas's middle.
    auto& marker = Element("marker", {0, 0}, {10, 10});
    RectOf(marker).SetPosition({(600 - 400) * pixel, 0, -400});
    EXPECT_NEAR(RectOf(marker).anchoredPosition().x, 200, 1e-3);
}

TEST_F(CanvasDrawing, FilledImagesCoverTheirShareOfTheRectangle) {
    auto& image = Element("fill", {0, 0}, {100, 100}).AddComponent<Image>();
    image.SetType(Image::Type::Filled);
    const struct {
        Image::FillMethod method;
        int origin;
        float amount, share;
    } cases[] = {
        {Image::FillMethod::Horizontal, 0, 0.3f, 0.3f},  {Image::FillMethod::Vertical, 1, 0.6f, 0.6f},
        {Image::FillMethod::Radial360, 2, 0.25f, 0.25f}, {Image::FillMethod::Radial360, 0, 0.75f, 0.75f},
        {Image::FillMethod::Radial360, 3, 1, 1},         {Image::FillMethod::Radial180, 0, 0.5f, 0.5f},
        {Image::FillMethod::Radial90, 0, 0.5f, 0.5f},    {Image::FillMethod::Radial90, 2, 1, 1},
        {Image::FillMethod::Radial360, 0, 0, 0},
    };
    for (auto& c : cases) {
        image.SetFillMethod(c.method);
        image.SetFillOrigin(c.origin);
        image.SetFillAmount(c.amount);
        Frame();
        // The full square is 10000 units, so a share of 0.3 must cover 3000, give or take one. The
        // case with amount 0 must leave no area at all, and a full turn must cover the square once
        // without overlap.
        EXPECT_NEAR(MeshArea(image.canvasRenderer().mesh()), c.share * 100 * 100, 1)
            << static_cast<int>(c.method) << " from " << c.origin << " at " << c.amount;
    }
    // A quarter clockwise from the top lies in the upper right quadrant.
    image.SetFillMethod(Image::FillMethod::Radial360);
    image.SetFillOrigin(2);
    image.SetFillAmount(0.25f);
    Frame();
    // The graphic's own mesh is centred on the element's middle, so the upper right quadrant is
    // where both coordinates are positive. An empty mesh would pass this loop; the same fill was
    // already measured by area in the table above.
    for (auto& vertex : image.canvasRenderer().mesh().vertices()) {
        EXPECT_GE(vertex.position.x, -1e-3);
        EXPECT_GE(vertex.position.y, -1e-3);
    }
}

TEST_F(CanvasDrawing, SlicedImagesKeepTheirBordersAndModifiersChangeTheMesh) {
    auto& image = Element("panel", {0, 0}, {300, 100}).AddComponent<Image>();
    image.SetSprite(SpriteOf(Texture("atlas"), {0, 0, 64, 64}, {10, 10, 10, 10}));
    image.SetType(Image::Type::Sliced);
    canvas->SetReferencePixelsPerUnit(100);
    Frame();
    const auto& mesh = image.canvasRenderer().mesh();
    // Three columns by three rows of quads, each with four vertices of its own.
    EXPECT_EQ(mesh.vertices().size(), 9u * 4u);
    // Vertex 0 is at the lower left corner (-150, -50) and the quad goes round by the upper left,
    // so vertices 1 and 2 have y -50 + 10 = -40.
    EXPECT_EQ(mesh.vertices()[1].position, Vector3(-150, -140 + 100, 0));  // the corner quad is 10 by 10
    EXPECT_EQ(mesh.vertices()[2].position, Vector3(-140, -40, 0));
    image.SetFillCenter(false);
    Frame();
    EXPECT_EQ(image.canvasRenderer().mesh().vertices().size(), 8u * 4u);

    auto& shadow = image.sceneObject().AddComponent<Shadow>();
    shadow.SetEffectDistance({2, -2});
    Frame();
    const auto& shadowed = image.canvasRenderer().mesh();
    // The shadow adds a second copy of the eight remaining quads, which doubles the 32 vertices to
    // 64.
    ASSERT_EQ(shadowed.vertices().size(), 2u * 8u * 4u);
    // The lower left corner (-150, -50) moved by (2, -2).
    EXPECT_EQ(shadowed.vertices()[0].position, Vector3(-148, -52, 0));  // the copy first, so behind
    EXPECT_EQ(shadowed.vertices()[0].color, (Color{0, 0, 0, 0.5f}));
    shadow.SetEnabled(false);
    Frame();
    EXPECT_EQ(image.canvasRenderer().mesh().vertices().size(), 8u * 4u);
}

TEST_F(CanvasDrawing, SizesAndPositionsThatAreNoNumbersCrashNothing) {
    // NaN compares as false with every number, so a range check built on comparisons can let it
    // through. Here it enters by sizes, positions, a fill amount and a scale factor, with an
    // infinite height as well.
    const float nan = std::nanf("");
    auto& grid = Element("grid", {0, 0}, {nan, 200});
    grid.AddComponent<GridLayoutGroup>().SetCellSize({nan, 10});
    for (int i = 0; i < 3; ++i) Element("cell", {0, 0}, {10, 10}, &grid.transform()).AddComponent<Image>();
    auto& label = Element("label", {nan, 0}, {100, std::numeric_limits<float>::infinity()});
    label.AddComponent<Text>().SetText("不是数字");
    label.AddComponent<RectMask2D>();
    auto& fill = Element("fill", {0, 0}, {100, 100}).AddComponent<Image>();
    fill.SetType(Image::Type::Filled);
    fill.SetFillAmount(nan);
    canvas->SetScaleFactor(nan);
    // Several frames run, so bad values that one frame's layout leaves behind are also met by the
    // next.
    for (int i = 0; i < 3; ++i) Frame();
    // A fill amount that is no number ends up as an empty fill, and such a scale factor as the
    // neutral 1, so neither spreads into the mesh.
    EXPECT_EQ(fill.fillAmount(), 0);
    EXPECT_EQ(canvas->scaleFactor(), 1);
}

TEST_F(CanvasDrawing, TemplatesSetComponentsThroughTheirDeclaredFields) {
    auto& object = Element("loaded", {0, 0}, {100, 100});
    auto& types = engine.Service<ComponentTypes>();
    // Creating by name returns the base type. The cast to a reference throws if the name gave
    // another component, which fails the test at once.
    auto& image = dynamic_cast<Image&>(object.AddComponent("Image"));
    const ComponentType& type = *types.Of(image);
    // Values arrive in the wide types of loaded data, a double for a float field and a 64 bit
    // integer for an enum, and the field converts them. 0.5 is exact in both widths, so it can be
    // compared for equality.
    type.FindField("fillAmount")->set(image, 0.5);
    type.FindField("type")->set(image, int64_t{3});
    type.FindField("color")->set(image, Color{1, 0, 0, 1});
    EXPECT_EQ(image.type(), Image::Type::Filled);
    EXPECT_EQ(image.fillAmount(), 0.5f);
    EXPECT_EQ(image.color(), (Color{1, 0, 0, 1}));
    auto& text = dynamic_cast<Text&>(Element("label", {0, 0}, {100, 100}).AddComponent("Text"));
    types.Of(text)->FindField("text")->set(text, std::string("你好"));
    EXPECT_EQ(text.text(), "你好");
    // These two are only looked up, which shows that they are registered under the names templates
    // use.
    EXPECT_NE(types.Find("ScrollRect"), nullptr);
    EXPECT_NE(types.Find("GridLayoutGroup"), nullptr);
}

}  // namespace
}  // namespace kv::engine
