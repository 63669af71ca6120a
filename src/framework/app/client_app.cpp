#include "framework/app/client_app.h"

#include "assets/asset_manager_bindings.h"
#include "assets/count_manager.h"
#include "assets/music_manager_bindings.h"
#include "assets/resource_manager_bindings.h"
#include "assets/scene_components.h"
#include "base/log.h"
#include "combat/combat_bindings.h"
#include "engine/animation/clip_player.h"
#include "engine/audio/audio_types.h"
#include "engine/core/component_type.h"
#include "engine/core/scene_object.h"
#include "engine/gui/event_system.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/input_module.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_system.h"
#include "engine/render/render_types.h"
#include "entities/interface_touch_flag.h"
#include "entities/parts/part_registration.h"
#include "framework/app/game_manager.h"
#include "framework/app/interface_manager.h"
#include "framework/core/core_component_types.h"
#include "framework/core/game_entrance.h"
#include "framework/toolkit/toolkit_bindings.h"
#include "net/net_bindings.h"
#include "platform/platform_bindings.h"
#include "platform/platform_services.h"
#include "platform/sdk_manager.h"
#include "ui/touch_listeners.h"
#include "ui/ui_component_types.h"
#include "ui/ui_texts_registration.h"
#include "ui/widget_bindings.h"
#include "update/ui_manager.h"
#include "update/update_operation.h"

namespace kv {

void RegisterClientLayers() {
    // The follow camera and the joystick ask the boot panels' registry whether a touch is over the interface.
    auto& touch = InterfaceTouchFlag::Instance();
    touch.refresh = [] { UIManager::OnUpdate(); };
    touch.isTouchOnUI = [] { return UIManager::IsTouchOnUI(); };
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
    auto& events = engine::SceneObject::Create("EventSystem");
    events.AddComponent<engine::EventSystem>();
    // The interface's own module: the tip closers and the drag rule read its per-pointer data.
    events.AddComponent<CustomStandaloneInputModule>();
    engine::SceneObject::Create("SDKManager").AddComponent<SDKManager>();
    // The entry keeps its object across scene loads, and with it every manager that start-up adds there.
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

}  // namespace

int RunClient(const ClientOptions& options) {
    auto running = StartEngine(options.engine);
    auto& engine = *running;
    engine.Service<VersionEndpoints>() = {options.versionUrl, options.innerVersionUrl};
    PlatformServices::Instance().orderServer = options.orderUrl;
    RegisterClientLayers();
    BuildStartupScene();
    if (!options.engine.headless) engine::RenderSystem::Get();  // a window draws every frame
    engine.Run(options.frames);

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
