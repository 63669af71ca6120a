/*
 * Runs the boot panels, their manager and the message box on a headless engine with a fixed step
 * and checks what ends up in the scene. The fixture packs the base content, starts the engine on
 * the result and lets BootScene build the managers, the top layer and the event system. A first
 * show finishes in a later frame, so tests show a panel, run frames and then look at callbacks,
 * texts and geometry. Taps go through the engine's input, and the touch flag is read after a call
 * to UIManager::OnUpdate.
 */
#include "boot_scene.h"

#include "engine/bundles/content_packer.h"
#include "engine/gui/image.h"
#include "framework/core/app_const.h"
#include "framework/core/util_settings.h"
#include "support/content_folder.h"
#include "support/log_capture.h"
#include "update/boot_panels.h"
#include "update/res_update.h"
#include "update/ui_updating.h"

#include <gmock/gmock.h>

namespace kv::testing {
namespace {

using engine::RectTransform;
using engine::SceneObject;

/// A panel whose bundle the package does not hold.
struct Missing final : UIBase {
    static constexpr std::string_view kTypeName = "Missing";
    // Both strings come back in the failure text, as bundle and panel name, where
    // APanelThatCannotBeLoadedSaysWhy looks for them.
    Missing() : UIBase("ui/nowhere", "Nothing") {}
    void Show(Callback callback, Failed failed) override { Load(std::move(callback), std::move(failed)); }
    void OnLoaded() override {}
};

// The reference cast throws std::bad_cast when the transform is not a RectTransform, so a wrong
// object ends the test instead of yielding null.
RectTransform& RectOf(const SceneObject& object) { return dynamic_cast<RectTransform&>(object.transform()); }

/// A client with the base content installed as its package, up to the point where the boot panels are shown.
class BootPanelsTest : public ::testing::Test {
protected:
    // The order matters: the content is packed before an engine is started on it, InitPath runs
    // with the engine present, and "GameManager" exists before scene.Build, which requires it.
    BootPanelsTest() {
        engine::ContentPackOptions options;
        options.roots = {KV_CONTENT_BASE};
        // The same folder is given to the engine as packageFolder below.
        options.out = content / "app";
        engine::PackContent(options);
        engine = std::make_unique<engine::Engine>(engine::EngineOptions{.headless = true,
                                                                        .fixedStep = true,
                                                                        .width = 1280,
                                                                        .height = 720,
                                                                        .dataFolder = (content / "data").string(),
                                                                        .packageFolder = (content / "app").string()});
        AppConst::Instance().InitPath();
        SceneObject::Create("GameManager");
        scene.Build();
    }
    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) engine->RunFrame();
    }
    /// Shows a panel and runs until it is on screen.
    template <class T>
    T& Shown() {
        bool shown = false;
        UIManager::Show<T>([&] { shown = true; });
        // The frame limit turns a load that never finishes into a failed expectation instead of an
        // endless loop.
        for (int i = 0; i < 10 && !shown; ++i) engine->RunFrame();
        EXPECT_TRUE(shown);
        return *UIManager::Get<T>();
    }
    SceneObject& TopLayer() const { return *SceneObject::Find("UI_Root/TopRoot"); }

    // Declared before the engine and therefore destroyed after it, since the engine's data and
    // package folders lie inside.
    ContentFolder content;
    LogCapture logs;
    // Shares its name with the namespace; engine::Engine still resolves because lookup of a name
    // before :: ignores variables.
    std::unique_ptr<engine::Engine> engine;
    BootScene scene;
};

TEST_F(BootPanelsTest, APanelLoadsOnceOnTopAndASecondShowWaitsForTheFirstLoad) {
    // Takes child index 0, so a panel placed on top has to be found at index 1.
    SceneObject::Create<RectTransform>("below", &TopLayer().transform());
    std::vector<std::string> calls;
    UIManager::Show<UIUpdating>([&] { calls.push_back("first"); });
    UIManager::Show<UIUpdating>([&] { calls.push_back("second"); });
    // No frame has run yet, so neither callback may have been called from inside Show.
    EXPECT_TRUE(calls.empty());
    RunFrames(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    ASSERT_EQ(TopLayer().transform().childCount(), 2u);  // one panel, however many shows
    auto* panel = UIManager::Get<UIUpdating>();
    ASSERT_TRUE(panel && panel->gameObject());
    EXPECT_EQ(TopLayer().transform().GetChild(1), &panel->gameObject()->transform());
    EXPECT_EQ(RectOf(*panel->gameObject()).anchoredPosition(), engine::Vector2(0, 0));

    // Shown again once loaded: at once, without a second set-up.
    panel->SetProgress(1, "kept");
    UIManager::Show<UIUpdating>([&] { calls.push_back("third"); });
    // No frame runs between the show and this check, so the callback must have come from within
    // Show itself.
    EXPECT_EQ(calls.back(), "third");
    // The text works as a marker: finding it after the third show proves that the panel was
    // neither replaced nor reset.
    EXPECT_EQ(panel->textPrompt->text(), "kept");
    EXPECT_EQ(UIManager::Get<UIMessageBox>(), nullptr);

    // A panel closed while it loads leaves nothing behind when the load arrives.
    UIManager::Show<UIMessageBox>([&] { calls.push_back("box"); });
    UIManager::Close<UIMessageBox>();
    RunFrames(5);
    // The box's callback is dropped along with the box, and the layer still holds just "below" and
    // the updating panel.
    EXPECT_EQ(calls.back(), "third");
    EXPECT_EQ(TopLayer().transform().childCount(), 2u);
}

TEST_F(BootPanelsTest, TheBarIsDrawnToTheRatioOfItsMaximumAndNeverBeyond) {
    auto& panel = Shown<UIUpdating>();
    // The full width is 772.7: 1 of 4 gives 193.175, 5 of 3 is held at 772.7, and a maximum of 0
    // gives width 0 instead of a division by zero.
    const struct {
        int max, value;
        float width;
    } cases[] = {{1, 0, 0}, {4, 1, 772.7f / 4}, {3, 3, 772.7f}, {3, 5, 772.7f}, {0, 2, 0}};
    for (auto& c : cases) {
        panel.SetMax(c.max, false, "");
        panel.SetProgress(c.value, "p");
        EXPECT_FLOAT_EQ(panel.transProgress->sizeDelta().x, c.width) << c.value << " of " << c.max;
        EXPECT_FLOAT_EQ(panel.transProgress->sizeDelta().y, 14);
    }
    panel.SetMax(0, false, "");
    // With true as the second argument the bar is full at once and the third becomes the prompt,
    // without any SetProgress. The last case above left the width at 0, so the full width comes
    // from the SetMax calls.
    panel.SetMax(7, true, "加载中..");
    EXPECT_FLOAT_EQ(panel.transProgress->sizeDelta().x, 772.7f);
    EXPECT_EQ(panel.textPrompt->text(), "加载中..");
}

TEST_F(BootPanelsTest, ThePromotionShowsOnTheFirstStartOnly) {
    EXPECT_FALSE(Util::HasKey("KASPODRE2_LOGIN_ENTER"));
    auto* panel = &Shown<UIUpdating>();
    auto* promotion = panel->gameObject()->transform().Find("firstLogin");
    EXPECT_TRUE(promotion->sceneObject().activeSelf());
    EXPECT_EQ(promotion->Find("Labels/chaungjue")->sceneObject().GetComponent<engine::Text>()->text(),
              "创角后20级等级福利送VIP");
    // Showing the panel stores the key, and the second show below, with the key present, leaves
    // the promotion inactive.
    EXPECT_TRUE(Util::HasKey("KASPODRE2_LOGIN_ENTER"));

    // Closing drops the instance, so the next show has to load a new panel and the pointer is
    // taken again.
    UIManager::Close<UIUpdating>();
    EXPECT_EQ(UIManager::Get<UIUpdating>(), nullptr);
    panel = &Shown<UIUpdating>();
    EXPECT_FALSE(panel->gameObject()->transform().Find("firstLogin")->sceneObject().activeSelf());
}

TEST_F(BootPanelsTest, TheBoxLaysOutItsButtonsAndReportsPlayedTaps) {
    auto* box = &Shown<UIMessageBox>();
    std::vector<int> results;
    box->registerCallback([&](int result) { results.push_back(result); });
    box->setContent("内容", "提示", "确定", std::nullopt);
    EXPECT_EQ(*BootScene::BoxOnScreen(), "内容|提示|确定|-");
    EXPECT_EQ(RectOf(*box->objOk).anchoredPosition().x, 0);
    // Remembered because only x may change when the second button appears: okay sits at 0 alone
    // and at 70 beside cancel.
    const float y = RectOf(*box->objOk).anchoredPosition().y;
    box->setContent("内容", "提示", "确定", "退出");
    EXPECT_EQ(*BootScene::BoxOnScreen(), "内容|提示|确定|退出");
    EXPECT_EQ(RectOf(*box->objOk).anchoredPosition(), engine::Vector2(70, y));

    BootScene::Press("btn_Okay");
    BootScene::Press("btn_Cancel");
    BootScene::Press("btn_close");
    BootScene::Press("text_Content");  // no button
    // Okay reports 0, cancel and close both report 1, and the tap on the text adds nothing: four
    // taps, three results.
    EXPECT_EQ(results, (std::vector<int>{0, 1, 1}));

    // Closed and shown again: a fresh box whose buttons do nothing until a callback is registered.
    UIManager::Close<UIMessageBox>();
    RunFrames(1);
    box = &Shown<UIMessageBox>();
    BootScene::Press("btn_Okay");
    EXPECT_EQ(results.size(), 3u);
    // The added 10 tells this callback from the first one: okay's 0 arrives as 10.
    box->registerCallback([&](int result) { results.push_back(result + 10); });
    BootScene::Press("btn_Okay");
    EXPECT_EQ(results.back(), 10);
}

TEST_F(BootPanelsTest, TheOlderUpdatersDialogsAreTheBootPanels) {
    ResUpdate::Instance().ShowDownloadFileError("http://packages/a.zip");
    RunFrames(5);
    // An absent box becomes "none", a readable mismatch instead of access to an empty optional.
    EXPECT_EQ(BootScene::BoxOnScreen().value_or("none"), "下载文件错误!|提示|重新加载|退出");
    BootScene::Press("btn_Cancel");
    EXPECT_TRUE(engine->quitRequested());
}

TEST_F(BootPanelsTest, ATouchKeepsTheFlagItBeganWithUntilEveryFingerIsLifted) {
    auto& panel = Shown<UIMessageBox>();
    auto& input = engine->input();
    const auto onBox = BootScene::CentreOf(*panel.objOk);
    auto frame = [&] {
        engine->RunFrame();
        // Called after RunFrame so that the flag is worked out from input the engine has already
        // taken in.
        UIManager::OnUpdate();
    };
    input.BeginTouch(0, onBox);
    frame();
    EXPECT_TRUE(UIManager::IsTouchOnUI());
    panel.Close();  // nothing under the finger any more
    input.MoveTouch(0, {5, 5});
    frame();
    frame();
    EXPECT_TRUE(UIManager::IsTouchOnUI());
    input.EndTouch(0, {5, 5});
    frame();
    frame();
    EXPECT_FALSE(UIManager::IsTouchOnUI());

    // Without an event system the flag stays as it is.
    input.BeginTouch(1, {5, 5});
    frame();
    EXPECT_FALSE(UIManager::IsTouchOnUI());
    SceneObject::Find("EventSystem")->Destroy();
    input.EndTouch(1, {5, 5});
    frame();
    auto& other = Shown<UIUpdating>();
    // This touch begins on a visible panel and would raise the flag if an event system were there,
    // so false shows that the old value was left alone.
    input.BeginTouch(2, BootScene::CentreOf(*other.gameObject()));
    frame();
    EXPECT_FALSE(UIManager::IsTouchOnUI());
}

TEST_F(BootPanelsTest, WhereTheMouseIsThePointerItsPressSetsTheFlagUntilItsRelease) {
    auto& panel = Shown<UIMessageBox>();
    auto& input = engine->input();
    // The test rests on the mouse acting as a pointer of its own, not as a finger.
    ASSERT_FALSE(input.mouseIsFinger());
    const auto onBox = BootScene::CentreOf(*panel.objOk);
    auto frame = [&] {
        engine->RunFrame();
        UIManager::OnUpdate();
    };
    input.MoveMouse(onBox);
    frame();
    EXPECT_FALSE(UIManager::IsTouchOnUI()) << "hovering is no press";
    input.PressMouseButton(0);
    frame();
    EXPECT_TRUE(UIManager::IsTouchOnUI());
    input.MoveMouse({5, 5});
    frame();
    input.ReleaseMouseButton(0);
    frame();
    EXPECT_TRUE(UIManager::IsTouchOnUI()) << "the frame of the release still sees where the press began";
    frame();
    EXPECT_FALSE(UIManager::IsTouchOnUI());

    // A whole click between two frames, over the box and then once the box is gone.
    input.MoveMouse(onBox);
    for (bool boxShown : {true, false}) {
        if (!boxShown) panel.Close();
        // Lets the previous click or the closed box take effect first. Press and release then both
        // fall before one frame, so looking only at whether the button is held would miss the
        // click.
        frame();
        input.PressMouseButton(0);
        input.ReleaseMouseButton(0);
        frame();
        EXPECT_EQ(UIManager::IsTouchOnUI(), boxShown);
    }
}

TEST_F(BootPanelsTest, APanelThatCannotBeLoadedSaysWhy) {
    std::vector<std::string> failures;
    bool shown = false;
    for (int i = 0; i < 2; ++i)
        UIManager::Show<Missing>([&] { shown = true; }, [&](const std::string& why) { failures.push_back(why); });
    RunFrames(5);
    EXPECT_FALSE(shown);
    // The second request was made before any frame ran, yet each of the two gets its own failure
    // call.
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_THAT(failures[0], ::testing::HasSubstr("the panel Nothing of the bundle ui/nowhere cannot be loaded"));
}

TEST_F(BootPanelsTest, TheBundleManagerShowsAFullBarWhileTheCodeLoads) {
    BootPanels panels;
    // The copies go below content/data, the engine's dataFolder, and come from the package the
    // fixture made.
    for (auto bundle : {"luacode.ab", "luadata.ab"})  // as the first-start copy leaves them
        content.Write(std::string("data/korvalesta/ab/") + bundle, content.Read(std::string("app/ANDROID/") + bundle));
    bool loaded = false;
    ResourceManager::Current()->InitABManifestData([&] { loaded = true; });
    RunFrames(8);
    ASSERT_TRUE(loaded);
    // The test never shows this panel itself; it came up in the course of InitABManifestData.
    auto* panel = UIManager::Get<UIUpdating>();
    ASSERT_TRUE(panel && panel->gameObject());
    EXPECT_FLOAT_EQ(panel->transProgress->sizeDelta().x, 772.7f);
    EXPECT_EQ(panel->textPrompt->text(), "加载中..");
}

}  // namespace
}  // namespace kv::testing
