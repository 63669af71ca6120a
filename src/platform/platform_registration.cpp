/*
 * Connects the platform layer to the running client in three steps: the script binding, the
 * component types, and the channel facts that AppConst answers by key. RegisterPlatform is the
 * only entry point. It needs a current engine, because the component-type registry is one of the
 * engine's services.
 */
#include "engine/core/component_type.h"
#include "engine/core/engine.h"
#include "framework/core/app_const.h"
#include "framework/core/lua_manager.h"
#include "platform/channel_event_handle.h"
#include "platform/platform_bindings.h"
#include "platform/qzsdk_android.h"
#include "platform/relay_sdk_callback.h"
#include "platform/sdk_listeners.h"
#include "platform/sdk_manager.h"

#include <fmt/format.h>

namespace kv {
namespace {

template <class T>
void RegisterOnce(engine::ComponentTypes& types, std::string name) {
    // A name that is already registered keeps its type, so running the registration again does not
    // register it twice. The name is moved only after the lookup has read it.
    if (!types.Find(name)) types.Register<T>(std::move(name));
}

void RegisterComponentTypes(engine::ComponentTypes& types) {
    RegisterOnce<SDKManager>(types, "SDKManager");
    RegisterOnce<QZSDKListener>(types, "QZSDKListener");
    RegisterOnce<OstrelSDKListener>(types, "OstrelSDKListener");
    RegisterOnce<TorvakListener>(types, "TorvakListener");
    RegisterOnce<ChannelEventHandle>(types, "ChannelEventHandle");
    RegisterOnce<RelaySDKCallback>(types, "RelaySDKCallback");
    RegisterOnce<AnalyticsHost>(types, "AnalyticsHost");
}

/// The channel facts need the SDK manager; without one they are the empty text.
void AddChannelFacts(AppConst& config) {
    // The manager is looked up when the fact is asked for, not when it is registered, so the facts
    // can be added before a manager exists and begin to answer once there is one.
    config.AddAppInfoKey("ChannelID", [] {
        auto* manager = SDKManager::Instance();
        return manager ? fmt::format("{}", manager->GetCurrentSDKChannelID()) : std::string();
    });
    config.AddAppInfoKey("SDKType", [] {
        auto* manager = SDKManager::Instance();
        return manager ? fmt::format("{}", manager->GetCurrentSDKType()) : std::string();
    });
    config.AddAppInfoKey("Test", [] {
        auto* manager = SDKManager::Instance();
        if (!manager) return std::string();
        manager->sdk->GetPayID(2);
        std::string statId = manager->GetSTATID(2);
        manager->GetShopIDByIAPID("de902v_tarvun_google_006");
        return statId;
    });
}

}  // namespace

void RegisterPlatform() {
    ScriptBindings::Instance().Add("platform", BindPlatform);
    RegisterComponentTypes(engine::Engine::Current().Service<engine::ComponentTypes>());
    AddChannelFacts(AppConst::Instance());
}

}  // namespace kv
