/*
 * Feeds the frame-rate sampler invented frame times and checks what it decides from its windows:
 * whether players may be added, the quality level, the scene and weather effects, and the pause
 * under full-screen panels. A small feeder turns a wanted rate into OnUpdate calls, so no test
 * waits for real time. The managers are shared instances, and each test makes its RouterClient
 * before it touches them. The last test covers the quality switches without the sampler.
 */
#include "framework/app/frame_manager.h"
#include "engine/render/render_system.h"
#include "framework/app/quality_manager.h"
#include "framework/core/util_settings.h"
#include "router_fixture.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

using testing::RouterClient;

/// Feeds the sampler one window of 2 seconds holding exactly frames frames.
class WindowFeeder {
public:
    explicit WindowFeeder(FrameManager& frames) : m_frames(frames) {}
    void Window(int frames) {
        // All frames but the last take 0.001 s and the last one fills the window. With 38 frames
        // in a fresh window, 37 short ones make 0.037 s and the last takes 1.964 s, 2.001 s in
        // total. The extra 0.001 s carries the sum past the interval despite rounding.
        for (int i = 1; i < frames; ++i) Frame(0.001f);
        Frame(FrameManager::TIME_INTERVAL - m_inWindow + 0.001f);
        m_inWindow -= FrameManager::TIME_INTERVAL;
    }
    void Windows(int count, float rate) {
        // A rate of 19 becomes 38 frames for each window of 2 seconds; the cast drops any fraction
        // of a frame.
        for (int i = 0; i < count; ++i) Window(static_cast<int>(rate * 2));
    }

private:
    void Frame(float dt) {
        m_frames.OnUpdate(0, dt);
        m_inWindow += dt;
    }
    FrameManager& m_frames;
    // Time already spent in the open window, including the 0.001 s left over from the one before.
    // It starts at 0, so the feeder has to be made before the sampler has seen any frame.
    float m_inWindow = 0;
};

TEST(FrameManager, ASteadySixtyFramesASecondGivesWindowsOfSixty) {
    RouterClient client;
    auto& frames = FrameManager::Instance();
    AppConst::Instance().CanAddPlayer = false;
    // Runs 122 frames, about 2.03 s, enough to close one window but not two. Rounding of the
    // summed times decides whether it closes on frame 120 or 121, hence 60 or 60.5.
    for (int i = 0; i < 60 * 2 + 2; ++i) frames.OnUpdate(i, 1.0f / 60.0f);
    ASSERT_EQ(frames.history().size(), 1u);
    EXPECT_TRUE(frames.history()[0] == 60.0f || frames.history()[0] == 60.5f) << frames.history()[0];
    EXPECT_TRUE(AppConst::Instance().CanAddPlayer);
}

TEST(FrameManager, ASlowHighQualityClientDropsOneLevelOnce) {
    RouterClient client;
    auto& frames = FrameManager::Instance();
    WindowFeeder feed(frames);
    AppConst::Instance().RenderQuality = FrameManager::HIG;
    feed.Windows(10, 19);
    EXPECT_TRUE(client.Notices().empty()) << "no decision before the eleventh window";
    // The eleventh window brings the drop and the twelfth must not bring another, so the level
    // ends one step down.
    feed.Windows(2, 19);
    auto notices = client.Notices();
    EXPECT_EQ(std::count(notices.begin(), notices.end(), "SET_QUALITY_LEVEL"), 1);
    EXPECT_EQ(AppConst::Instance().RenderQuality, FrameManager::MID);
    EXPECT_EQ(engine::RenderSystem::Get().quality().skinWeights, engine::SkinWeights::TwoBones);
    EXPECT_FALSE(engine::RenderSystem::Get().settings().fog);
    EXPECT_TRUE(AppConst::Instance().IsBlockOtherPlayerEffect);
}

TEST(FrameManager, AFullHistoryAboveTwentyThreeSwitchesEverythingBackOn) {
    RouterClient client;
    auto& frames = FrameManager::Instance();
    WindowFeeder feed(frames);
    AppConst::Instance().RenderQuality = FrameManager::MID;
    feed.Windows(20, 40);
    feed.Windows(9, 22);
    // Taken after 29 windows, so the comparison below sees only the notices of the thirtieth.
    const size_t before = client.Notices().size();
    feed.Windows(1, 22);
    // The mean of the full history: 20 windows at 40 and 10 at 22 give (800 + 220) / 30 = 34.
    EXPECT_NEAR(FrameManager::CurFPS(), 34, 0.01);
    EXPECT_EQ(engine::RenderSystem::Get().quality().skinWeights, engine::SkinWeights::FourBones);
    EXPECT_TRUE(engine::RenderSystem::Get().settings().fog);
    EXPECT_FALSE(AppConst::Instance().IsBlockOtherPlayerEffect);
    EXPECT_EQ(Util::GetInt("SETTING_SHOW_WEATHER"), 1);
    const std::vector<std::string> weather(2, "SET_SCREEN_WEATHER_STATUS");
    auto notices = client.Notices();
    EXPECT_EQ(std::vector<std::string>(notices.begin() + static_cast<long>(before), notices.end()), weather)
        << "hidden by the recent mean, shown again by the full history, in one decision";
}

TEST(FrameManager, WithAutomaticQualityOffOnlyTheFiguresMove) {
    RouterClient client;
    auto& frames = FrameManager::Instance();
    frames.SetAutoRender(false);
    EXPECT_EQ(Util::GetInt("SETTING_AUTO_RENDER"), 0);
    WindowFeeder feed(frames);
    feed.Windows(11, 5);
    EXPECT_FLOAT_EQ(FrameManager::CurFPS(), 5);
    EXPECT_FALSE(AppConst::Instance().CanAddPlayer);
    EXPECT_EQ(engine::RenderSystem::Get().quality().skinWeights, engine::SkinWeights::FourBones);

    // Closing a panel restores the setting found when it opened, and does not simply switch
    // automatic quality on.
    frames.OpenFullUIProcess(true);
    frames.OpenFullUIProcess(false);
    EXPECT_FALSE(frames.AutoRender()) << "a full-screen panel over a client without automatic quality leaves it off";
    frames.SetAutoRender(true);
    frames.OpenFullUIProcess(true);
    EXPECT_FALSE(frames.AutoRender());
    frames.OpenFullUIProcess(false);
    EXPECT_TRUE(frames.AutoRender());
}

TEST(QualityManager, HidesTheSceneEffectsOfTheSceneThatIsThere) {
    RouterClient client;
    auto& quality = QualityManager::Instance();
    auto& root = engine::SceneObject::Create("SceneRoot");
    auto& effects = engine::SceneObject::Create("effect");
    effects.transform().SetParent(&root.transform(), false);
    quality.SetSceneEffectVisible(false);
    EXPECT_FALSE(effects.activeSelf());
    quality.SetSceneEffectVisible(true);
    EXPECT_TRUE(effects.activeSelf());
    quality.SetSceneEffectVisible(false);
    EXPECT_FALSE(effects.activeSelf());

    quality.SetVisibleWeather(true);
    EXPECT_TRUE(client.Notices().empty()) << "shown already";
    quality.SetVisibleWeather(false);
    quality.SetVisibleOtherPlayer(false);
    EXPECT_EQ(client.Notices(), (std::vector<std::string>{"SET_SCREEN_WEATHER_STATUS", "SET_VISIBLE_OTHER_PLAYER 1"}));
}

}  // namespace
}  // namespace kv
