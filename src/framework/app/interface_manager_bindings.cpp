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
        .Method("OnMessage", &InterfaceManager::OnMessage)
        .Method("SendMessageToLua", &InterfaceManager::SendMessageToLua)
        .Method("SendMessageToLua2", &InterfaceManager::SendMessageToLua2);
}

/// What the entry does once the managers exist: the stored automatic-render setting, then the stored bloom to the
/// router.
void ApplyStoredRenderSettings() {
    FrameManager::Instance().SetAutoRender(Util::GetInt("SETTING_AUTO_RENDER", 1) == 1);
    if (auto* router = AppFacade::Instance().GetManager<InterfaceManager>(ManagerName::Interface))
        router->OnMessage(Message("SET_BLOOM", AppConst::Instance().Bloom == 1));
}

}  // namespace

void RegisterInterfaceManager() {
    ManagerStartup::Instance().Set<InterfaceManager>();
    ManagerStartup::Instance().AddFinishingStep(ApplyStoredRenderSettings);
    ScriptBindings::Instance().Add("InterfaceManager", BindInterfaceManager);
}

}  // namespace kv
