#include "framework/core/game_entrance.h"

#include "base/log.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "framework/core/app_const.h"
#include "framework/core/lua_manager.h"
#include "framework/core/thread_manager.h"
#include "framework/core/timer_manager.h"
#include "framework/core/util_settings.h"

namespace kv {
namespace {

struct EntranceInstance {
    engine::Ref<GameEntrance> entrance;
};

}  // namespace

ManagerStartup& ManagerStartup::Instance() { return engine::Engine::Current().Service<ManagerStartup>(); }

ManagerStartup::ManagerStartup() {
    Set<LuaManager>();
    Set<TimerManager>();
    Set<ThreadManager>();
}

void ManagerStartup::AddManagers(Facade& facade) const {
    for (auto& add : m_adders)
        if (add) add(facade);
}

void ManagerStartup::RunFinishingSteps() const {
    for (auto& step : m_finishingSteps) step();
}

GameEntrance* GameEntrance::_instance() { return engine::Engine::Current().Service<EntranceInstance>().entrance.get(); }

void GameEntrance::OnStart() {
    auto& instance = engine::Engine::Current().Service<EntranceInstance>().entrance;
    if (instance && instance.get() != this) {
        sceneObject().Destroy();
        return;
    }
    sceneObject().DontDestroyOnLoad();
    auto& device = engine::Engine::Current().device();
    if (device.mobile()) {
        MobileResulutionSetting();
    } else {
        // The quality commands set the screen back to the size recorded here; a desktop's screen is its window,
        // which the compiled-in phone size would otherwise replace.
        AppConst::Instance().OriginScreenWidth = device.screenWidth();
        AppConst::Instance().OriginScreenHeight = device.screenHeight();
    }
    engine::Engine::Current().SetTargetFrameRate(AppConst::GameFrameRate);
    GameStartBegin();
    instance = this;
}

void GameEntrance::MobileResulutionSetting() {
    auto& device = engine::Engine::Current().device();
    log::Info("Resolution: width" + std::to_string(device.screenWidth()) + " height" +
              std::to_string(device.screenHeight()));
    AppConst::Instance().OriginScreenHeight = device.screenHeight();
    AppConst::Instance().OriginScreenWidth = device.screenWidth();
    device.SetKeepScreenAwake(true);  // the screen never dims or sleeps while the game runs
}

void GameEntrance::GameStartBegin() {
    auto& config = AppConst::Instance();
    config.InitPath();
    auto& startup = ManagerStartup::Instance();
    startup.AddManagers(AppFacade::Instance());
    config.Bloom = Util::GetInt("SETTING_BLOOM", 0);
    config.IsBlockOtherPlayerEffect = Util::GetInt("SettingInterfereOtherSkillEffect", 0) == 1;
    startup.RunFinishingSteps();
}

}  // namespace kv
