/*
 * Publishes the command router to the scripts and joins it to start-up. RegisterInterfaceManager
 * only records things: the manager class, a finishing step and a binding function. The finishing
 * step later applies two settings, one directly and one as a message through the router.
 */
#include "framework/app/frame_manager.h"
#include "framework/app/interface_manager.h"
#include "framework/core/app_const.h"
#include "framework/core/game_entrance.h"
#include "framework/core/lua_manager.h"
#include "framework/core/util_settings.h"
#include "script/module.h"
#include "script/state.h"

namespace kv {
namespace {

void BindInterfaceManager(script::State& state) {
    state.ModuleAt("ZuravodadO.Manager")
        .Class<InterfaceManager, View>("InterfaceManager")
        .Doc(
            "The application command router, `LuaHelper.GetInterfaceManager()`: quality, layers, sound, the movie and "
            "the channel SDK.")
        .Method("OnMessage", &InterfaceManager::OnMessage)
        .Doc("Carries out one of the application commands (docs/messages.md); a body of the wrong type is logged.")
        .Method("SendMessageToLua", &InterfaceManager::SendMessageToLua)
        .Doc("Calls LuaInterfaceManager.OnMessage with the name.")
        .Method("SendMessageToLua2", &InterfaceManager::SendMessageToLua2)
        .Doc("Calls LuaInterfaceManager.OnMessage2 with the name and the data.");
}

/// What the entry does once the managers exist: the stored automatic-render setting, then the stored bloom to the
/// router.
void ApplyStoredRenderSettings() {
    // The default of 1 turns automatic rendering on where nothing is stored; a stored 0, or any
    // number other than 1, turns it off. The router lookup below is checked, so without a router
    // the bloom message is skipped.
    FrameManager::Instance().SetAutoRender(Util::GetInt("SETTING_AUTO_RENDER", 1) == 1);
    if (auto* router = AppFacade::Instance().GetManager<InterfaceManager>(ManagerName::Interface))
        router->OnMessage(Message("SET_BLOOM", AppConst::Instance().Bloom == 1));
}

}  // namespace

void RegisterInterfaceManager() {
    ManagerStartup::Instance().Set<InterfaceManager>();
    // Passed as a function, not called here, because the router it looks up is only registered at
    // this point.
    ManagerStartup::Instance().AddFinishingStep(ApplyStoredRenderSettings);
    ScriptBindings::Instance().Add("InterfaceManager", BindInterfaceManager);
}

}  // namespace kv
