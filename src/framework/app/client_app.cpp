#include "framework/app/client_app.h"

#include "assets/asset_manager_bindings.h"
#include "assets/count_manager.h"
#include "assets/music_manager_bindings.h"
#include "assets/resource_manager_bindings.h"
#include "assets/scene_components.h"
#include "base/files.h"
#include "base/log.h"
#include "combat/combat_bindings.h"
#include "engine/animation/clip_player.h"
#include "engine/audio/audio_types.h"
#include "engine/core/component_type.h"
#include "engine/core/input_playback.h"
#include "engine/core/scene_object.h"
#include "engine/gui/event_system.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/input_module.h"
#include "engine/gui/text.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_system.h"
#include "engine/render/render_types.h"
#include "entities/entity_manager.h"
#include "entities/interface_touch_flag.h"
#include "entities/parts/part_registration.h"
#include "framework/app/frame_manager.h"
#include "framework/app/game_manager.h"
#include "framework/app/interface_manager.h"
#include "framework/core/core_component_types.h"
#include "framework/core/game_entrance.h"
#include "framework/core/lua_behaviour.h"
#include "framework/toolkit/toolkit_bindings.h"
#include "framework/toolkit/util_interface.h"
#include "net/net_bindings.h"
#include "platform/platform_bindings.h"
#include "platform/platform_services.h"
#include "platform/sdk_manager.h"
#include "ui/touch_listeners.h"
#include "ui/ui_component_types.h"
#include "ui/ui_texts_registration.h"
#include "ui/widget_bindings.h"
#include "update/res_update.h"
#include "update/ui_manager.h"
#include "update/ui_updating.h"
#include "update/update_operation.h"

#include <filesystem>

namespace kv {

void RegisterClientLayers() {
    // The follow camera and the joystick ask the boot panels' registry whether a touch is over the interface.
    auto& touch = InterfaceTouchFlag::Instance();
    touch.refresh = [] { UIManager::OnUpdate(); };
    touch.isTouchOnUI = [] { return UIManager::IsTouchOnUI(); };
    // Cut scenes hide the name plates, and a full-screen interface pauses automatic quality.
    auto& view = SceneViewHooks::Instance();
    view.hudDisplay = [](bool display) { Util::SetHudDisplay(display); };
    view.fullScreenInterface = [](bool open) { FrameManager::Instance().OpenFullUIProcess(open); };
    auto& types = engine::Engine::Current().Service<engine::ComponentTypes>();
    engine::RegisterGuiComponentTypes(types);
    engine::RegisterRenderTypes(types);
    engine::RegisterAudioTypes(types);
    engine::RegisterAnimationComponents(types);
    engine::RegisterPhysicsComponents(types);
    RegisterCoreComponentTypes(types);
    RegisterAssetComponentTypes(types);
    RegisterSceneComponentTypes(types);
    RegisterUiComponentTypes(types);
    RegisterToolkitBindings();
    RegisterResourceManager();
    RegisterAssetManager();
    RegisterMusicManager();
    RegisterNet();
    RegisterEntityParts();
    RegisterCombat();
    RegisterWidgetBindings();
    RegisterUiTexts();
    RegisterPlatform();
    RegisterInterfaceManager();
    RegisterGameManager();
}

void BuildStartupScene() {
    // The event system and the SDK manager serve the whole run: a game's first scene load must not take its
    // interface's input or its channel away.
    auto& events = engine::SceneObject::Create("EventSystem");
    events.AddComponent<engine::EventSystem>();
    // The interface's own module: the tip closers and the drag rule read its per-pointer data.
    events.AddComponent<CustomStandaloneInputModule>();
    events.DontDestroyOnLoad();
    auto& sdk = engine::SceneObject::Create("SDKManager");
    auto& sdkManager = sdk.AddComponent<SDKManager>();
    sdk.DontDestroyOnLoad();
    // The older updater's routines run on the SDK manager, which lives as long as the run.
    ResUpdate::shared().host.routineHost = engine::Ref<engine::Component>(sdkManager);
    // The entry sits on the managers' own object, which it keeps across scene loads, so the managers stay too.
    engine::SceneObject::Create("GameManager").AddComponent<GameEntrance>();
}

namespace {

std::unique_ptr<engine::Engine> StartEngine(const engine::EngineOptions& options) {
    try {
        return std::make_unique<engine::Engine>(options);
    } catch (const Error& error) {
        throw OptionError(error.what());  // an input file that cannot be played
    }
}

// The playback's screenshot steps, saved at the end of their frame beside the last frame's screenshot, or in the
// current folder when there is none.
void SaveScreenshotSteps(engine::Engine& engine, const ClientOptions& options) {
    auto* playback = engine.playback();
    if (!playback) return;
    const auto folder = options.screenshot.empty() ? std::filesystem::path(".")
                                                   : std::filesystem::path(options.screenshot).parent_path();
    engine.AddFrameHook(engine::Engine::FramePoint::EndFrame, [playback, folder] {
        for (auto& name : playback->TakeScreenshots()) {
            auto path = files::SafeJoin(folder.empty() ? "." : folder, name);
            if (path && engine::RenderSystem::Get().SaveScreenshot(*path))
                log::Info("screenshot {} saved to {}", name, path->string());
            else
                log::Error("the screenshot {} could not be saved", name);
        }
    });
}

// A tour that ends while it still waits names what never came.
void ReportUnfinishedPlayback(engine::Engine& engine) {
    auto* playback = engine.playback();
    if (playback && !playback->finished())
        log::Warning("the input playback ended unfinished{}",
                     playback->waitingFor().empty() ? "" : ", waiting for " + playback->waitingFor());
}

// A run whose frames are over before the scripts started ends inside the start-up, which would otherwise look
// like a game that does nothing: say so, with where the update panel had got to.
void ReportFramesOverBeforeTheScripts(const engine::Engine& engine, int64_t frames) {
    if (engine.quitRequested() || LuaBehaviour::initialize()) return;
    auto* panel = UIManager::Get<UIUpdating>();
    const std::string prompt = panel && panel->textPrompt ? panel->textPrompt->text() : std::string();
    log::Warning(
        "the run's {} frames were over before the scripts started: the client was still starting up{}; "
        "give it more frames",
        frames, prompt.empty() ? std::string() : " (the update panel read \"" + prompt + "\")");
}

}  // namespace

int RunClient(const ClientOptions& options, const std::function<void()>& afterEachFrame) {
    auto running = StartEngine(options.engine);
    auto& engine = *running;
    engine.Service<VersionEndpoints>() = {options.versionUrl, options.innerVersionUrl};
    PlatformServices::Instance().orderServer = options.orderUrl;
    RegisterClientLayers();
    BuildStartupScene();
    if (!options.engine.headless) engine::RenderSystem::Get();  // a window draws every frame
    SaveScreenshotSteps(engine, options);
    if (afterEachFrame) engine.AddFrameHook(engine::Engine::FramePoint::EndFrame, afterEachFrame);
    engine.Run(options.frames);
    ReportUnfinishedPlayback(engine);
    ReportFramesOverBeforeTheScripts(engine, options.frames);

    auto* gameManager = AppFacade::Instance().GetManager<GameManager>(GameManager::kManagerName);
    if (gameManager) gameManager->OnApplicationQuit();
    auto& status = engine.Service<ClientExitStatus>();
    if (!options.screenshot.empty() && !engine::RenderSystem::Get().SaveScreenshot(options.screenshot)) {
        log::Error("the screenshot could not be saved to " + options.screenshot);
        if (status.code == 0) status.code = 1;
    }
    return status.code;
}

}  // namespace kv
