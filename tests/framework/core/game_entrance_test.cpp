/*
 * Starts the client the way its start-up scene does: a GameManager object is created, a
 * GameEntrance component is put on another object, and a frame is run. In that frame the entrance
 * adds the managers in registry order, applies the stored settings and runs the finishing steps.
 * ManagerStartup must be filled before the frame, and stub managers record their creation and what
 * they could already see. Further tests cover a second entrance, a restart on the same data,
 * creation by name and a phone's screen.
 */
#include "framework/core/game_entrance.h"
#include "engine/core/component_type.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "framework/core/app_const.h"
#include "framework/core/core_component_types.h"
#include "framework/core/thread_manager.h"
#include "framework/core/timer_manager.h"
#include "framework/core/util_settings.h"
#include "support/log_capture.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

// Shared by both stubs, as the managers are created by the start-up code; SetUp clears it for each
// test.
std::vector<std::string> g_created;

struct HttpManagerStub : View {
    static constexpr std::string_view kManagerName = ManagerName::Http;
    void OnCreate() override {
        g_created.emplace_back(kManagerName);
        sawTimer = Manager<TimerManager>() != nullptr;
    }
    // The start value is the opposite of the expected one, here and in the next stub, so a handler
    // that never ran is noticed.
    bool sawTimer = true;
};
struct GameManagerStub : View {
    static constexpr std::string_view kManagerName = ManagerName::Game;
    void OnCreate() override {
        g_created.emplace_back(kManagerName);
        sawTimer = Manager<TimerManager>() != nullptr;
    }
    bool sawTimer = false;
};

class GameEntranceTest : public ::testing::Test {
protected:
    void SetUp() override { g_created.clear(); }
    void Start() {
        // Both the registry and the GameManager host must be ready before the entrance starts in
        // the frame below.
        auto& startup = ManagerStartup::Instance();
        startup.Set<GameManagerStub>();  // filled before the earlier slot, added after it
        startup.Set<HttpManagerStub>();
        startup.AddFinishingStep([this] { bloomWhenFinishing = AppConst::Instance().Bloom; });
        engine::SceneObject::Create("GameManager");
        engine::SceneObject::Create("entry").AddComponent<GameEntrance>();
        m_engine->RunFrame();
    }
    // Declared before the engine, so the folder exists when the engine is built and is removed
    // after the engine is gone.
    testing::TempFolder m_data;
    std::unique_ptr<engine::Engine> m_engine = std::make_unique<engine::Engine>(
        engine::EngineOptions{.fixedStep = true, .dataFolder = m_data.str(), .packageFolder = "/pkg"});
    // Neither 0 nor 1, so a finishing step that was not run cannot pass for a stored setting.
    int bloomWhenFinishing = -1;
};

TEST_F(GameEntranceTest, AddsTheManagersInRegistryOrder) {
    Start();
    EXPECT_EQ(g_created, (std::vector<std::string>{"HttpManager", "GameManager"}));
    auto& facade = AppFacade::Instance();
    // Http comes before the timer in the registry and Game after it, so one stub misses the timer
    // and the other finds it.
    EXPECT_FALSE(facade.GetManager<HttpManagerStub>(ManagerName::Http)->sawTimer);
    EXPECT_TRUE(facade.GetManager<GameManagerStub>(ManagerName::Game)->sawTimer);
    EXPECT_NE(facade.GetManager<ThreadManager>(ManagerName::Thread), nullptr);
    EXPECT_EQ(engine::Engine::Current().targetFrameRate(), 30);
    EXPECT_EQ(*AppConst::Instance().RESOURCES_DATA_BUNDLE_PATH(), m_data.str() + "/korvalesta/ab/");
    EXPECT_NE(GameEntrance::_instance(), nullptr);
    // Not a phone: the window's size is recorded, so that a quality command keeps it.
    EXPECT_EQ(AppConst::Instance().OriginScreenWidth, 1280);
    EXPECT_EQ(AppConst::Instance().OriginScreenHeight, 720);
    EXPECT_FALSE(engine::Engine::Current().device().keepScreenAwake()) << "the screen sleeps as the system says";
}

TEST_F(GameEntranceTest, ASecondEntranceDestroysItsOwnObject) {
    // Made before Start but left without an entrance, so the entrance on entry is the first one to
    // run.
    auto& second = engine::SceneObject::Create("second entry");
    Start();
    second.AddComponent<GameEntrance>();
    // The frames let the second entrance start and the destruction of its object take effect. The
    // count of two stubs below shows that the managers were not added again.
    m_engine->RunFrame();
    m_engine->RunFrame();
    EXPECT_EQ(g_created.size(), 2u);
    EXPECT_EQ(engine::SceneObject::Find("second entry"), nullptr);
    EXPECT_NE(engine::SceneObject::Find("entry"), nullptr);
}

TEST_F(GameEntranceTest, AppliesTheStoredSettingsOfTheUserBeforeLogin) {
    Util::SetInt("SETTING_BLOOM", 1);
    Util::SetInt("SettingInterfereOtherSkillEffect", 1);
    // Without the reset, make_unique would build the new engine while the old one is still alive.
    // Both use the same data folder, which carries the settings over.
    m_engine.reset();  // the next run of the client
    m_engine = std::make_unique<engine::Engine>(engine::EngineOptions{.fixedStep = true, .dataFolder = m_data.str()});
    Start();
    EXPECT_EQ(AppConst::Instance().Bloom, 1);
    // The finishing step already sees the stored value, so settings are applied before those steps
    // run.
    EXPECT_EQ(bloomWhenFinishing, 1);
    EXPECT_TRUE(AppConst::Instance().IsBlockOtherPlayerEffect);
    // With nobody logged in the key gets the prefix 0_, and the values written above were stored
    // under it.
    EXPECT_EQ(Util::GetKey("SETTING_BLOOM"), "0_SETTING_BLOOM");
}

TEST(GameEntranceByName, TheStartUpSceneCanAddItByName) {
    engine::Engine engine{engine::EngineOptions{.fixedStep = true}};
    // AddComponent with a string needs the type registered with this engine first.
    RegisterCoreComponentTypes(engine.Service<engine::ComponentTypes>());
    engine::SceneObject::Create("GameManager");
    engine::SceneObject::Create("entry").AddComponent("GameEntrance");
    engine.RunFrame();
    EXPECT_NE(AppFacade::Instance().GetManager<TimerManager>(ManagerName::Timer), nullptr);
}

TEST(GameEntranceOnAPhone, RecordsTheScreen) {
    engine::Engine engine{engine::EngineOptions{.fixedStep = true, .width = 1920, .height = 1080, .mobile = true}};
    engine::SceneObject::Create("GameManager");
    engine::SceneObject::Create("entry").AddComponent<GameEntrance>();
    // Capturing starts before the frame, because the entrance logs the resolution while it starts.
    testing::LogCapture log;
    engine.RunFrame();
    EXPECT_TRUE(log.Contains("Resolution: width1920 height1080"));
    EXPECT_EQ(AppConst::Instance().OriginScreenWidth, 1920);
    EXPECT_EQ(AppConst::Instance().OriginScreenHeight, 1080);
    EXPECT_TRUE(engine.device().keepScreenAwake()) << "a phone's screen never dims or sleeps";
}

}  // namespace
}  // namespace kv
