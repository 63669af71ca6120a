/*
 * Boots the client and then drives its frames. OnCreate builds the interface root, prepares the
 * folders and starts the version fetch; the update calls back through StartRun and
 * OnResourceInited, which loads the manifest and ends in StartScripts. Callbacks that outlive a
 * call hold a Ref to the manager and test it before use. A folder or manifest that fails goes to
 * BootFailed, which records the exit status and quits. OnUpdate steps helpers that OnCreate made,
 * so creation has to come first.
 */
#include "framework/app/game_manager.h"

#include "assets/asset_manager.h"
#include "assets/asset_pool.h"
#include "assets/interface_root.h"
#include "assets/resource_manager.h"
#include "assets/scene_mgr.h"
#include "base/error.h"
#include "base/files.h"
#include "base/log.h"
#include "base/number_cast.h"
#include "base/text.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/gui/canvas.h"
#include "engine/gui/event_system.h"
#include "engine/gui/input_module.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "framework/app/frame_manager.h"
#include "framework/app/interface_manager.h"
#include "framework/core/app_const.h"
#include "framework/core/client_log.h"
#include "framework/core/delay_call_func_mgr.h"
#include "framework/core/game_entrance.h"
#include "framework/core/lua_manager.h"
#include "framework/core/thread_manager.h"
#include "framework/core/time_scale_mgr.h"
#include "framework/core/util_log.h"
#include "net/network_manager.h"
#include "platform/sdk_manager.h"
#include "script/module.h"
#include "script/state.h"
#include "ui/frame_animation.h"
#include "ui/ui_tool.h"
#include "update/boot_panels.h"
#include "update/res_update.h"
#include "update/ui_manager.h"
#include "update/ui_updating.h"
#include "update/update_operation.h"

#include <fmt/format.h>

#include <cmath>
#include <filesystem>
#include <functional>

namespace kv {

namespace {

engine::Engine& TheEngine() { return engine::Engine::Current(); }

/// Whether the scripts have closed the update panel.
struct UpdatePanelClosed {
    bool closed = false;
};

// An absent path is skipped. Whether the folder exists decides the log line alone;
// MakeWritableFolder runs in both cases.
void MakeFolder(const std::optional<std::string>& folder) {
    if (!folder) return;
    if (!std::filesystem::exists(*folder)) log::Error("创建文件夹----" + *folder);
    files::MakeWritableFolder(*folder);
}

/// A size in pixels from screen points, which carry the rounding of the camera's projection.
int WholePixels(float size) { return SaturatingCast<int>(std::round(size)); }

/// Whether a capture of this rectangle makes a texture: at least a pixel, at most a large screen, each way.
bool CapturableSize(const engine::ScreenRect& rect) {
    // The lower bound fits WholePixels: 0.5 rounds up to 1, so an accepted side never becomes a
    // texture side of zero pixels. Negative sizes, from swapped corners, and NaN fail the
    // comparisons and are refused too.
    constexpr float kLargest = 16384;
    return rect.width >= 0.5f && rect.height >= 0.5f && rect.width <= kLargest && rect.height <= kLargest;
}

}  // namespace

// The flag is a service of the current engine and not a static, so it belongs to that engine.
bool GameManager::LuaInitOver() { return TheEngine().Service<UpdatePanelClosed>().closed; }
void GameManager::SetLuaInitOver(bool over) { TheEngine().Service<UpdatePanelClosed>().closed = over; }

// Constructor and destructor are defined here because the header just declares UpdateOperation and
// ResUpdate, and a unique_ptr needs the whole type to delete its object.
GameManager::GameManager() = default;
GameManager::~GameManager() = default;

void GameManager::OnCreate() {
    if (auto* assets = Manager<AssetManager>()) {
        assets->CreateUIRoot();
        assets->SetPanelBehaviourMaker([](engine::SceneObject& panel) { panel.AddComponent<LuaBehaviour>(); });
    } else {
        // Without an asset manager the root is still built, since the lines below take the camera
        // and the canvas from it.
        InterfaceRoot::Instance().CreateUIRoot();
    }
    // The boot panels' registry shows its panels through the interface root just built.
    UIManager::uiCamera() = engine::Ref<engine::Component>(InterfaceRoot::Instance().uiCamera());
    UIManager::UIRootCanvas() = engine::Ref<engine::Component>(InterfaceRoot::Instance().mCanvas());
    // The scripts end the start-up phase through the toolkit, which closes the update panel and marks it here.
    UITool::SetCloseUpdatingSteps([] { UIManager::Close<UIUpdating>(); }, [] { SetLuaInitOver(true); });
    m_delayCallFunc = &DelayCallFuncMgr::Instance();
    m_timeScale = &TimeScaleMgr::Instance();
    // The panels come before the update operation, which is handed a reference to them. The header
    // declares the members in the same order, so the operation is destroyed first.
    m_panels = std::make_unique<BootPanels>();
    m_updateOperation =
        std::make_unique<UpdateOperation>(*this, *m_panels, *this, TheEngine().Service<VersionEndpoints>());
    resUpdate = std::make_unique<ResUpdate>();
    auto& config = AppConst::Instance();
    try {
        MakeFolder(config.RESOURCES_DATA_ROOT_PATH());
        MakeFolder(config.RESOURCES_DATA_BUNDLE_PATH());
    } catch (const Error& e) {
        // Without its folders the update can neither keep nor read what it fetched.
        BootFailed(e.what());
        // The helpers that OnUpdate dereferences are all made above this point, so a frame that
        // still runs before the quit takes effect finds them.
        return;
    }
    m_updateOperation->RemoveHalfWritten();
    // The callback may run after the manager is gone, so it holds a Ref and starts the routine
    // only if the manager still exists.
    m_updateOperation->showLoadingUI([self = engine::Ref<GameManager>(this)] {
        if (self) self->StartRoutine(self->m_updateOperation->loadVersion());
    });
    messageCloseAllTips = Message("CLOSE_ALL_TIPS");
    // Kept so that SetUITouch can switch the same object on again after switching it off.
    if (auto* events = engine::EventSystem::current()) goEventSystem = &events->sceneObject();
}

// Chooses one of two routines: the first load copies the resources out of the package, a later one
// compares them with the server. The worker thread is suspended after the routine has been
// started, and left alone if it is suspended already.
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

// Starts the same routine as OnCreate does, but without going through showLoadingUI again.
void GameManager::ReloadURL() { StartRoutine(m_updateOperation->loadVersion()); }

// Saves the version record, clears the cached data and then loads the manifest, in that order, so
// the manifest is not read into a cache that is about to be emptied. The manifest load ends in one
// of two callbacks: the scripts start, or the boot fails with the reason given.
void GameManager::OnResourceInited() {
    m_updateOperation->saveVersionFile();
    if (auto* resources = Manager<ResourceManager>()) {
        resources->CleanCacheData();
        resources->InitABManifestData(
            [self = engine::Ref<GameManager>(this)] {
                if (self) self->StartScripts();
            },
            [self = engine::Ref<GameManager>(this)](const std::string& why) {
                if (self) self->BootFailed(why);
            });
    }
    // The update may report ready more than once; the flag keeps a single timer, where a second
    // one would run the culling pass twice a second.
    if (!m_secondTickScheduled) {
        m_secondTickScheduled = true;
        InvokeRepeating(0, 1, [this] { TimeSecondUpdate(); });
    }
}

// Starts the script host, runs the two script files, opens the network and tells the scripts that
// all is ready. A missing host is raised to the caller, while an Error inside one of the four
// steps is logged under the step's name and the next step runs.
void GameManager::StartScripts() {
    Util::Log("OnResourceInited Begin");
    auto* host = Manager<LuaManager>();
    if (!host) throw Error("the scripts cannot start without the script host");
    host->InitStart();
    // A script that fails here is the game's error, and is reported as such; the start goes on with its next step,
    // as the engine goes on after a failed handler.
    const auto step = [](std::string_view what, const std::function<void()>& run) {
        // Catches the project's Error alone; an exception of another type leaves StartScripts and
        // skips the remaining steps.
        try {
            run();
        } catch (const Error& error) {
            log::Error("the game's scripts failed to start, in {}: {}", what, error.what());
        }
    };
    step("Logic/Network", [host] { host->DoFile("Logic/Network"); });
    step("Logic/GameManager", [host] { host->DoFile("Logic/GameManager"); });
    // Set once both files have been tried, even if one of them failed, and before the network and
    // OnInitOK steps.
    SetInitialize(true);
    // The network manager is initialised before OnInitOK, so that script code can already rely on
    // it.
    step("Network.Start", [this] {
        if (auto* network = Manager<NetworkManager>()) network->OnInit();
    });
    step("GameManager.OnInitOK", [this] { CallMethod("OnInitOK"); });
}

void GameManager::Quit() { TheEngine().Quit(); }

// The status is filled in before the quit, so whoever reads it after the engine stops finds code 1
// and the reason. A later failure overwrites an earlier one. Quit, by contrast, leaves the code as
// it is.
void GameManager::BootFailed(const std::string& why) {
    auto& status = TheEngine().Service<ClientExitStatus>();
    status.code = 1;
    status.why = why;
    log::Error("start-up cannot go on: " + why);
    TheEngine().Quit();
}

// Needs OnCreate to have run: the helper pointer is null until then, as is the one behind the time
// scale calls below.
void GameManager::AddCallFunc(DelayInfo info) { m_delayCallFunc->AddCallback(std::move(info)); }

float GameManager::GetTimeScale() const { return m_timeScale->TimeScale(); }
void GameManager::SetTimeScale(float value, float duration) { m_timeScale->SetTimeScale(value, duration); }

// Requests go to the shared player that OnUpdate steps and OnDestroy empties, so an animation
// started here advances without further calls.
void GameManager::FramesAction(const script::LuaTable& args) { FrameAnimation::Action(args, FrameAnimation::Shared()); }

void GameManager::FramesActionByData(engine::SceneObject* imageObj, const std::string& abname,
                                     const std::vector<std::string>& sprites) {
    FrameAnimation::ActionByData(imageObj, abname, &sprites, FrameAnimation::Shared(), 8);
}

void GameManager::RemoveFrameAction(engine::SceneObject* imageObj) {
    if (imageObj) FrameAnimation::Shared().removeFrame(*imageObj);
}

// Acts on the object remembered in OnCreate and calls SetActive on a real change only. Nothing
// happens when there was no event system or it is gone.
void GameManager::SetUITouch(bool canTouch) {
    auto* events = goEventSystem.get();
    if (events && events->activeSelf() != canTouch) events->SetActive(canTouch);
}

void GameManager::CaptureByRect(engine::Vector3 bottom_left, engine::Vector3 top_right, engine::SceneObject* renderObj,
                                script::LuaFunction callback) {
    // The bare pointer is wrapped in a Ref because the routine waits for the end of the frame, and
    // the object may be destroyed before then.
    StartRoutine(CaptureRect(bottom_left, top_right, engine::Ref<engine::SceneObject>(renderObj), std::move(callback)));
}

engine::Routine GameManager::CaptureRect(engine::Vector3 bottomLeft, engine::Vector3 topRight,
                                         engine::Ref<engine::SceneObject> renderObj, script::LuaFunction callback) {
    co_await engine::EndOfFrame{};
    auto* canvas = InterfaceRoot::Instance().mCanvas();
    // Looked up after the wait, so the camera is the one in use at the moment of capture. Without
    // a canvas or a camera the routine ends and the callback is not called.
    auto* camera = canvas ? dynamic_cast<engine::Camera*>(canvas->worldCamera().get()) : nullptr;
    if (!camera) co_return;
    const engine::Vector3 p1 = camera->WorldToScreenPoint(bottomLeft);
    const engine::Vector3 p2 = camera->WorldToScreenPoint(topRight);
    // Corners that project to (100, 50) and (300, 150) give a rectangle at (100, 50), 200 wide and
    // 100 high. Swapped corners give negative sizes, which the next check refuses, again without a
    // callback.
    const engine::ScreenRect rect{p1.x, p1.y, p2.x - p1.x, p2.y - p1.y};
    if (!CapturableSize(rect)) {
        log::Warning("CaptureByRect: the corners make an empty or oversized rectangle; nothing is captured");
        co_return;
    }
    auto texture = std::make_shared<engine::Texture2D>("capture", WholePixels(rect.width), WholePixels(rect.height),
                                                       engine::TextureFormat::RGB24);
    texture->ReadPixels(rect, 0, 0);
    texture->Apply();
    // With no target object, renderer or material the texture is dropped, yet the callback still
    // runs. The list is tested for being empty before its material is used.
    auto* renderer = renderObj ? renderObj->GetComponentInChildren<engine::Renderer>() : nullptr;
    if (renderer && !renderer->sharedMaterials().empty()) renderer->sharedMaterial()->SetMainTexture(texture);
    if (callback) callback();
}

engine::Routine GameManager::CaptureByCamera(engine::Ref<engine::Camera> target, engine::ScreenRect rect) {
    co_await engine::EndOfFrame{};
    // The camera is tested after the wait, since it may have been destroyed while the frame
    // finished.
    if (!target || !CapturableSize(rect)) co_return;
    auto& render = engine::RenderSystem::Get();
    auto renderTexture = std::make_shared<engine::RenderTexture>(WholePixels(rect.width), WholePixels(rect.height), 0);
    // The order matters: the camera draws into the texture first, then that texture is made the
    // active one, and ReadPixels follows while it is active.
    target->SetTargetTexture(renderTexture);
    target->Render();
    render.SetActiveRenderTexture(renderTexture);
    auto texture = std::make_shared<engine::Texture2D>("capture", WholePixels(rect.width), WholePixels(rect.height),
                                                       engine::TextureFormat::RGB24);
    texture->ReadPixels(rect, 0, 0);
    texture->Apply();
    // Both the camera and the render system are released from the texture, or later drawing would
    // go on into it.
    target->SetTargetTexture(nullptr);
    render.SetActiveRenderTexture(nullptr);
}

void GameManager::OnApplicationFocus(bool focusStatus) {
    const script::Value args[] = {script::Value(focusStatus)};
    CallMethod("OnApplicationFocus", args);
}

// The update is told first and the scripts after it, through their OnDestroy function.
void GameManager::OnApplicationQuit() {
    resUpdate->OnApplicationQuit();
    CallMethod("OnDestroy");
}

void GameManager::OnUpdate() {
    auto& engine = TheEngine();
    m_delayCallFunc->onUpdate();
    m_timeScale->onUpdate();
    FrameAnimation::Shared().updateFrameData();
    resUpdate->onUpdate();
    NetworkManager::UpdateEvent();
    // Compares with the last reported state, so the scripts hear of changes only. The field starts
    // as true, so a client that starts without focus reports false on its first frame. It is
    // updated before the call, so a handler that raises is not called again in the next frame for
    // the same change.
    if (engine.input().focused() != m_focused) {
        m_focused = engine.input().focused();
        OnApplicationFocus(m_focused);
    }
    if (engine.input().GetKeyDown(engine::Key::Escape)) {
        Util::Log("onRequestExit");
        Util::Log("QZ_SDK_ANDROID---------onRequestExit");
        if (auto* sdk = SDKManager::Instance()) sdk->ExitPlatform();
    }
    FrameManager::Instance().OnUpdate(static_cast<int>(engine.time().frameCount()), engine.time().deltaTime());
    AssetPool::Instance().OnUpdate();
}

void GameManager::OnLateUpdate() { CheckPointerDrag(); }

// Sends the command once for a drag that reaches a new object, not once for each frame of the
// drag. A pointer that is missing or not moving returns early and keeps the remembered object.
void GameManager::CheckPointerDrag() {
    auto* events = engine::EventSystem::current();
    auto* module = events ? dynamic_cast<engine::PointerInputModule*>(events->currentInputModule()) : nullptr;
    auto* pointer = module ? module->GetPointerData(engine::PointerInputModule::kMouseLeftId) : nullptr;
    if (!pointer || !pointer->IsPointerMoving()) return;
    engine::SceneObject* dragged = pointer->pointerDrag.get();
    if (dragged == goLastPointerDrag.get()) return;
    if (dragged) {
        auto* parent = dragged->transform().parent();
        // Looks at the direct parent alone, ignoring case: under a parent named "ItemTipsPanel"
        // nothing is sent, under "Bag" the tips are closed. An object without a parent counts as
        // outside.
        if (!parent || text::ToLowerAscii(parent->sceneObject().name()).find("tips") == std::string::npos) {
            if (auto* router = Manager<InterfaceManager>()) router->OnMessage(messageCloseAllTips);
        }
    }
    // Also stores null when the pointer moves without dragging, so dragging the same object again
    // later counts as new.
    goLastPointerDrag = dragged;
}

void GameManager::TimeSecondUpdate() { SceneMgr::Instance().OnUpdate(); }

// The network is unloaded while the script host still exists. The host is then closed and taken
// out of the manager cache, so that later lookups do not return a closed host. The file stream is
// closed last, after the final log line.
void GameManager::OnDestroy() {
    if (auto* network = Manager<NetworkManager>()) network->Unload();
    if (auto* host = Manager<LuaManager>()) {
        host->Close();
        SetManagerCache(ManagerName::Lua, nullptr);
    }
    FrameAnimation::Shared().destroyData();
    SceneMgr::Instance().OnDestroy();
    Util::Log("~GameManager was destroyed");
    ClientLog::CloseFileStream();
}

namespace {

void BindGameManager(script::State& state) {
    state.ModuleAt("ZuravodadO.Manager")
        .Class<GameManager, LuaBehaviour>("GameManager")
        .Doc("The last manager: starts the update and the scripts, and runs the time scale and the delayed calls.")
        .Method("GetTimeScale", &GameManager::GetTimeScale)
        .Doc("The base time scale, 1 unless set.")
        .Method("SetTimeScale", &GameManager::SetTimeScale)
        .Doc(
            "Runs the game at the base scale times a factor for so many real seconds (0 or less changes nothing), then "
            "at the base scale again.")
        .Method("SetUITouch", &GameManager::SetUITouch)
        .Doc("Lets the interface take touches, or not.")
        .Method("ReloadURL", &GameManager::ReloadURL)
        .Doc("Fetches the version record again.")
        .Method("StartRun", &GameManager::StartRun)
        .Doc(
            "Starts the resource check: the first copy out of the package, or the comparison with the resource "
            "server.");
    // The toolkit sits below the game manager, so the one Util member that needs it is added here.
    state.Global()
        .Sub("Util")
        .Function("CaptureTexture2Render",
                  [](engine::Vector3 bottomLeft, engine::Vector3 topRight, engine::SceneObject* renderGo,
                     std::optional<script::LuaFunction> callback) {
                      // Looked up on each call and not when the binding is made, so the function
                      // can be registered before a game manager exists. A callback left out
                      // becomes an empty function, which CaptureRect tests before calling.
                      auto* game = AppFacade::Instance().GetManager<GameManager>(ManagerName::Game);
                      if (!game) throw Error("there is no game manager to capture the screen");
                      game->CaptureByRect(bottomLeft, topRight, renderGo, callback.value_or(script::LuaFunction()));
                  })
        .Doc(
            "At the end of the frame, captures the screen between two interface corners into the main texture of the "
            "object's first renderer, then calls the function; raises without a game manager.");
}

}  // namespace

void RegisterGameManager() {
    ManagerStartup::Instance().Set<GameManager>();
    // LuaBehaviour is added ahead of GameManager, whose binding names it as the base class.
    ScriptBindings::Instance().Add("LuaBehaviour", BindLuaBehaviour);
    ScriptBindings::Instance().Add("GameManager", BindGameManager);
    // The interface root the game manager builds knows its scale; the scripts ask for it by key.
    AppConst::Instance().AddAppInfoKey("ratio_scale",
                                       [] { return fmt::format("{}", InterfaceRoot::Instance().ratioScale); });
}

}  // namespace kv
