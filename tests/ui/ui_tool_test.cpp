#include "ui/ui_tool.h"
#include "engine/core/engine.h"
#include "engine/gui/canvas.h"
#include "engine/gui/event_system.h"
#include "engine/gui/image.h"
#include "engine/gui/text.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "support/log_capture.h"
#include "texts_world.h"
#include "ui/debug_overlays.h"

namespace kv::testing {
namespace {

class InterfaceToolkit : public TextsWorld {
protected:
    InterfaceToolkit() { StartWorld(); }
    engine::SceneObject& Element(const char* name, engine::Vector2 size, engine::Transform* parent = nullptr) {
        auto& object = engine::SceneObject::Create<engine::RectTransform>(
            name, parent ? parent : &Find("UI_Root/LowRoot")->transform());
        dynamic_cast<engine::RectTransform&>(object.transform()).SetSizeDelta(size);
        return object;
    }
};

TEST(UIToolText, SubStringCountsCharacters) {
    const struct {
        const char* text;
        int len;
        const char* cut;
    } cases[] = {{"abcd", 2, "ab.."},
                 {"abcd", 4, "abcd"},
                 {"abcd", 9, "abcd"},
                 {"你好世界", 2, "你好.."},
                 {"", 0, ""},
                 {"ab", -1, "ab"},
                 {"\xff\xfe"
                  "c",
                  1, "\xff.."}};
    for (auto& c : cases) EXPECT_EQ(UITool::SubString(c.text, c.len), c.cut) << c.text << " " << c.len;
}

TEST_F(InterfaceToolkit, GreyCopiesAreSharedByMaterialNameAndTheSavedMaterialComesBack) {
    auto shader = engine::Shader::Find("UI/Default");
    auto original = std::make_shared<engine::Material>(shader, "Icons");
    auto twin = std::make_shared<engine::Material>(shader, "Icons");
    auto& first = Element("first", {10, 10});
    auto& second = Element("second", {10, 10});
    first.AddComponent<engine::Image>().SetMaterial(original);
    second.AddComponent<engine::Image>().SetMaterial(twin);
    Script("ZuravodadO.Tool.UITool.SetGrey(Engine.SceneObject.Find('UI_Root/LowRoot/first'))");
    UITool::SetGrey(&first);
    UITool::SetGrey(&second);
    auto* firstImage = first.GetComponent<engine::Image>();
    EXPECT_NE(firstImage->material(), original);
    EXPECT_EQ(firstImage->material()->name(), "Icons");
    EXPECT_EQ(second.GetComponent<engine::Image>()->material(), firstImage->material());
    EXPECT_EQ(UITool::GreyCopyCount(), 1u);
    UITool::SetDefault(&second);
    EXPECT_EQ(second.GetComponent<engine::Image>()->material(), original) << "the material saved under the name";

    LogCapture logs;
    auto& plain = Element("plain", {10, 10});
    UITool::SetDefault(&plain);
    UITool::SetGrey(nullptr);
    EXPECT_TRUE(logs.Contains("错误！SetDefault, curImg == null !"));
    EXPECT_TRUE(logs.Contains("UITool.SetGrey go为空！"));
}

TEST(UIToolGrey, AMissingGreyShaderIsLoggedAsTheShaderToolLogsIt) {
    engine::Engine engine(engine::EngineOptions{.headless = true, .fixedStep = true});  // no shaders at all
    LogCapture logs;
    auto& icon = engine::SceneObject::Create<engine::RectTransform>("icon");
    auto& image = icon.AddComponent<engine::Image>();
    UITool::SetGrey(&icon);
    EXPECT_TRUE(logs.Contains("No this shader :ShaderLevel/Default_GREY, info jqx!"));
    EXPECT_TRUE(image.material()) << "the grey copy is made all the same";
}

TEST_F(InterfaceToolkit, AnAnimationWithoutAClipPlayerIsAScriptErrorThatNamesTheMemberOnce) {
    Element("Panel", {10, 10});
    const auto answer = Script(R"lua(
        local ok, message = pcall(ZuravodadO.Tool.UITool.PlayAnimation, Engine.SceneObject.Find("UI_Root/LowRoot/Panel"), "open")
        return ok, message
    )lua");
    ASSERT_EQ(answer.size(), 2u);
    EXPECT_EQ(answer[0], script::Value(false));
    const std::string message = answer[1].ToText();
    EXPECT_NE(message.find("UITool.PlayAnimation: Panel has no clip player"), std::string::npos) << message;
    EXPECT_EQ(message.find("PlayAnimation"), message.rfind("PlayAnimation")) << message;
}

TEST_F(InterfaceToolkit, ScrollContentGrowsToItsLowestChild) {
    auto& content = Element("content", {300, 100});
    auto& content2 = dynamic_cast<engine::RectTransform&>(content.transform());
    content2.SetPivot({0.5f, 1});
    auto& row = Element("row", {300, 50}, &content.transform());
    auto& rowRect = dynamic_cast<engine::RectTransform&>(row.transform());
    rowRect.SetPivot({0.5f, 1});
    rowRect.SetAnchoredPosition({0, -200});
    Element("hidden", {300, 50}, &content.transform()).SetActive(false);
    Script(R"lua(
        local content = Engine.SceneObject.Find("UI_Root/LowRoot/content")
        ZuravodadO.Tool.UITool.ResetScrollViewContentSize(content.transform, true)
    )lua");
    EXPECT_EQ(content2.sizeDelta(), engine::Vector2(300, 260));
}

TEST_F(InterfaceToolkit, SpritesComeFromTheirAtlasWithItsMaterial) {
    auto& icon = Element("icon", {5, 5});
    auto& image = icon.AddComponent<engine::Image>();
    Script(R"lua(
        local icon = Engine.SceneObject.Find("UI_Root/LowRoot/icon"):GetComponent("Image")
        ZuravodadO.Tool.UITool.ChangeSpriteWithSize("ui/emoji/faces", "smile", icon, function() answer("sized") end)
    )lua");
    RunFrames(2);
    ASSERT_TRUE(image.sprite());
    EXPECT_EQ(image.sprite()->name(), "Smile");
    EXPECT_EQ(dynamic_cast<engine::RectTransform&>(icon.transform()).sizeDelta(), engine::Vector2(32, 16));
    EXPECT_EQ(Answers(), "sized");
    UITool::ChangeSpriteByName("nothing", "ui/emoji/faces", image);
    EXPECT_FALSE(image.sprite()) << "a name the atlas lacks leaves no sprite";
    EXPECT_TRUE(image.material());
}

TEST_F(InterfaceToolkit, CanvasesAndRaycastersAreAddedOnlyWhereNoneIs) {
    auto& panel = Element("panel", {10, 10});
    panel.AddComponent<engine::Canvas>();
    UITool::AddCanvasAndGraphicRaycaster(panel);
    EXPECT_FALSE(panel.GetComponent<engine::GraphicRaycaster>());
    auto& bare = Element("bare", {10, 10});
    UITool::AddCanvasAndGraphicRaycaster(bare);
    EXPECT_TRUE(bare.GetComponent<engine::Canvas>() && bare.GetComponent<engine::GraphicRaycaster>());
    UITool::SetAllCanvasState(Find("UI_Root"), false);
    EXPECT_FALSE(bare.GetComponent<engine::Canvas>()->enabled());
}

TEST_F(InterfaceToolkit, TheMemoryOverlayShowsTheLastTwoReports) {
    auto& overlay = engine::SceneObject::Create("overlay").AddComponent<ShowLuaInfo>();
    RunFrames(1);
    EXPECT_EQ(ShowLuaInfo::MemoryText(), "LUA栈堆内存:0.00KB");
    ShowLuaInfo::Figures().Report(2048.5);
    ShowLuaInfo::Figures().Report(3000);
    overlay.OnGUI();
    EXPECT_EQ(ShowLuaInfo::MemoryText(), "LUA栈堆内存:3000.00KB");
    EXPECT_EQ(ShowLuaInfo::OffsetText(), "Offset:951.50KB");
}

TEST_F(InterfaceToolkit, TheLayerSwitchHidesEveryLayerAboveTheSceneLayer) {
    auto& root = Find("UI_Root")->transform();
    for (const char* layer : {"NormalRoot", "PopupRoot", "MediumRoot", "TopRoot"})
        engine::SceneObject::Create<engine::RectTransform>(layer, &root);
    auto& keys = engine::SceneObject::Create("keys").AddComponent<kv::Test>();
    keys.SetGo(false);
    for (auto* child : root.children())
        EXPECT_EQ(child->sceneObject().activeSelf(), child->sceneObject().name() == "SceneRoot")
            << child->sceneObject().name();
    keys.SetGo(true);
    EXPECT_TRUE(Find("UI_Root/TopRoot")->activeSelf());
}

TEST_F(InterfaceToolkit, TheHudHolderAndTextsAreSwitchedFromScripts) {
    auto& label = Element("label", {100, 20});
    label.AddComponent<engine::Text>();
    auto* holder = Find("UI_Root/SceneRoot/_HUDText");
    Script(R"lua(
        Util.SetHudDisplay(false)
        local go = Engine.SceneObject.Find("UI_Root/LowRoot/label")
        Util.SetTextGbColor(go, Engine.Color.New(1, 0, 0, 1))
        answer(Util.GetDropDownValue(go))
        answer(tostring(Util.GetGameObjectTextLangKey(go)))
        Util.SetGameObjectText(go, 1)
    )lua");
    EXPECT_FALSE(holder->activeSelf());
    EXPECT_EQ(label.GetComponent<engine::Text>()->color(), (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(Answers(), "-1,nil");
}

TEST_F(InterfaceToolkit, ARawImageShowsARenderTextureThatScriptsThenDestroy) {
    auto& picture = Element("picture", {64, 64});
    auto& raw = picture.AddComponent<engine::RawImage>();
    Script(R"lua(
        target = Engine.RenderTexture.New(32, 32)
        local eye = Engine.SceneObject.New("eye"):AddComponent("Camera")
        eye.targetTexture = target
        eye:Render()
        Util.ChangeRawimageTexture(Engine.SceneObject.Find("UI_Root/LowRoot/picture"), target)
        Util.ChangeRawimageTexture(nil, target)
    )lua");
    auto target = std::dynamic_pointer_cast<engine::RenderTexture>(raw.texture());
    ASSERT_TRUE(target);
    EXPECT_EQ(target->width(), 32);
    EXPECT_NE(target->gpu().names[1], 0u) << "drawn into, it holds its graphics objects";
    Script("Util.CleanRenderTexture(target) Util.CleanRenderTexture(nil)");
    EXPECT_EQ(target->gpu().names[1], 0u);
    EXPECT_EQ(target->gpu().kind, engine::GpuResource::Kind::None);
}

}  // namespace
}  // namespace kv::testing
