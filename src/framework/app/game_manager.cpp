#include "framework/app/game_manager.h"

#include "assets/asset_manager.h"
#include "assets/asset_pool.h"
#include "assets/interface_root.h"
#include "assets/resource_manager.h"
#include "assets/scene_mgr.h"
#include "base/files.h"
#include "base/log.h"
#include "base/text.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/gui/event_system.h"
#include "engine/gui/input_module.h"
#include "framework/app/boot_panels.h"
#include "framework/core/app_const.h"
#include "framework/core/client_log.h"
#include "framework/core/delay_call_func_mgr.h"
#include "framework/core/game_entrance.h"
#include "framework/core/lua_manager.h"
#include "framework/core/thread_manager.h"
#include "framework/core/time_scale_mgr.h"
#include "framework/core/util_log.h"
#include "net/network_manager.h"
#include "script/module.h"
#include "script/state.h"
#include "update/res_update.h"
#include "update/update_operation.h"

#include <filesystem>

namespace kv {

namespace {

engine::Engine& TheEngine() { return engine::Engine::Current(); }

void MakeFolder(const std::optional<std::string>& folder) {
    if (!folder || std::filesystem::exists(*folder)) return;
    log::Error("创建文件夹----" + *folder);
    std::filesystem::create_directories(*folder);
}

}  // namespace

bool GameManager::LuaInitOver = false;

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

void GameManager::OnCreate() {
    if (auto* assets = Manager<AssetManager>())
        assets->CreateUIRoot();
    else
        InterfaceRoot::Instance().CreateUIRoot();
    m_delayCallFunc = &DelayCallFuncMgr::Instance();
    m_timeScale = &TimeScaleMgr::Instance();
    m_panels = MakeBootPanels();
    m_updateOperation =
        std::make_unique<UpdateOperation>(*this, *m_panels, *this, TheEngine().Service<VersionEndpoints>());
    resUpdate = std::make_unique<ResUpdate>();
    auto& config = AppConst::Instance();
    MakeFolder(config.RESOURCES_DATA_ROOT_PATH());
    MakeFolder(config.RESOURCES_DATA_BUNDLE_PATH());
    m_updateOperation->showLoadingUI([self = engine::Ref<GameManager>(this)] {
        if (self) self->StartRoutine(self->m_updateOperation->loadVersion());
    });
    messageCloseAllTips = Message("CLOSE_ALL_TIPS");
    if (auto* events = engine::EventSystem::current()) goEventSystem = &events->sceneObject();
}

void GameManager::StartRun() {
    log::Warning("CheckExtractResource SavePath:" + AppConst::Instance().RESOURCES_DATA_BUNDLE_PATH().value_or(""));
    if (m_updateOperation->IsFirstLoad()) {
        StartRoutine(m_updateOperation->OnExtractResource());
    } else {
        log::Info("Check CDN");
        StartRoutine(m_updateOperation->ContrastResource());
    }
    if (auto* worker = Manager<ThreadManager>(); worker && !worker->isSuspend()) worker->SuspendThread();
}

void GameManager::ReloadURL() { StartRoutine(m_updateOperation->loadVersion()); }

void GameManager::OnResourceInited() {
    m_updateOperation->saveVersionFile();
    if (auto* resources = Manager<ResourceManager>()) {
        resources->CleanCacheData();
        resources->InitABManifestData([self = engine::Ref<GameManager>(this)] {
            if (self) self->StartScripts();
        });
    }
    if (!m_secondTickScheduled) {
        m_secondTickScheduled = true;
        InvokeRepeating(0, 1, [this] { TimeSecondUpdate(); });
    }
}

void GameManager::StartScripts() {
    Util::Log("OnResourceInited Begin");
    auto* host = Manager<LuaManager>();
    if (!host) throw Error("the scripts cannot start without the script host");
    host->InitStart();
    host->DoFile("Logic/Network");
    host->DoFile("Logic/GameManager");
    SetInitialize(true);
    if (auto* network = Manager<NetworkManager>()) network->OnInit();
    CallMethod("OnInitOK");
}

void GameManager::Quit() { TheEngine().Quit(); }

void GameManager::BootFailed(const std::string& why) {
    auto& status = TheEngine().Service<ClientExitStatus>();
    status.code = 1;
    status.why = why;
    log::Error("start-up cannot go on: " + why);
    TheEngine().Quit();
}

float GameManager::GetTimeScale() const { return m_timeScale->TimeScale(); }
void GameManager::SetTimeScale(float value, float duration) { m_timeScale->SetTimeScale(value, duration); }

void GameManager::SetUITouch(bool canTouch) {
    auto* events = goEventSystem.get();
    if (events && events->activeSelf() != canTouch) events->SetActive(canTouch);
}

void GameManager::OnApplicationFocus(bool focusStatus) {
    const script::Value args[] = {script::Value(focusStatus)};
    CallMethod("OnApplicationFocus", args);
}

void GameManager::OnApplicationQuit() {
    resUpdate->OnApplicationQuit();
    CallMethod("OnDestroy");
}

void GameManager::OnUpdate() {
    auto& engine = TheEngine();
    m_delayCallFunc->onUpdate();
    m_timeScale->onUpdate();
    UpdateFrameAnimations();
    resUpdate->onUpdate();
    NetworkManager::UpdateEvent();
    if (engine.input().GetKeyDown(engine::Key::Escape)) {
        Util::Log("onRequestExit");
        Util::Log("QZ_SDK_ANDROID---------onRequestExit");
        RequestPlatformExit();
    }
    SampleFrameRate(static_cast<int>(engine.time().frameCount()), engine.time().deltaTime());
    AssetPool::Instance().OnUpdate();
}

void GameManager::OnLateUpdate() { CheckPointerDrag(); }

void GameManager::CheckPointerDrag() {
    auto* events = engine::EventSystem::current();
    auto* module = events ? dynamic_cast<engine::PointerInputModule*>(events->currentInputModule()) : nullptr;
    auto* pointer = module ? module->GetPointerData(engine::PointerInputModule::kMouseLeftId) : nullptr;
    if (!pointer || !pointer->IsPointerMoving()) return;
    engine::SceneObject* dragged = pointer->pointerDrag.get();
    if (dragged == goLastPointerDrag.get()) return;
    if (dragged) {
        auto* parent = dragged->transform().parent();
        if (!parent || text::ToLowerAscii(parent->sceneObject().name()).find("tips") == std::string::npos) {
            if (auto* router = facade().GetManager<View>(ManagerName::Interface))
                router->OnMessage(messageCloseAllTips);
        }
    }
    goLastPointerDrag = dragged;
}

void GameManager::TimeSecondUpdate() { SceneMgr::Instance().OnUpdate(); }

void GameManager::OnDestroy() {
    if (auto* network = Manager<NetworkManager>()) network->Unload();
    if (auto* host = Manager<LuaManager>()) {
        host->Close();
        SetManagerCache(ManagerName::Lua, nullptr);
    }
    SceneMgr::Instance().OnDestroy();
    Util::Log("~GameManager was destroyed");
    ClientLog::CloseFileStream();
}

}  // namespace kv

namespace kv {

namespace {

void BindGameManager(script::State& state) {
    state.ModuleAt("ZuravodadO.Manager")
        .Class<GameManager, LuaBehaviour>("GameManager")
        .Method("GetTimeScale", &GameManager::GetTimeScale)
        .Method("SetTimeScale", &GameManager::SetTimeScale)
        .Method("SetUITouch", &GameManager::SetUITouch)
        .Method("ReloadURL", &GameManager::ReloadURL)
        .Method("StartRun", &GameManager::StartRun);
}

}  // namespace

void RegisterGameManager() {
    ManagerStartup::Instance().Set<GameManager>();
    ScriptBindings::Instance().Add("LuaBehaviour", BindLuaBehaviour);
    ScriptBindings::Instance().Add("GameManager", BindGameManager);
}

}  // namespace kv
