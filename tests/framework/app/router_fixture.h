/*
 * Provides a complete client for router tests: a temporary data folder, a local platform server, a
 * script host with its managers, the interface root and the SDK component. Commands go in through
 * Send; results come back through the Lua table read by Notices and through the platform calls
 * found by LastActivityCall. Much of what it sets up lives in singletons.
 */
#pragma once

#include "assets/interface_root.h"
#include "base/files.h"
#include "base/text.h"
#include "devserver/platform_server.h"
#include "entities/entity_manager.h"
#include "framework/app/interface_manager.h"
#include "framework/core/app_const.h"
#include "framework/core/script_host_fixture.h"
#include "net/http_manager.h"
#include "net/net_bindings.h"
#include "platform/development_channel.h"
#include "platform/platform_bindings.h"
#include "platform/platform_services.h"
#include "platform/sdk_manager.h"
#include "support/content_folder.h"

#include <string>
#include <vector>

namespace kv::testing {

/// A client with the command router, the entity manager, the interface root and the SDK manager of the start-up
/// scene; its scripts keep the router's notices in `notices` ("NAME" or "NAME DATA").
class RouterClient {
public:
    RouterClient()
        : host(
              engine::EngineOptions{
                  .fixedStep = true, .width = 1920, .height = 1080, .dataFolder = data.path().string()},
              [] {
                  RegisterNet();
                  RegisterPlatform();
                  RegisterInterfaceManager();
              }) {
        AppConst::Instance().InitPath();
        // The server was given port 0, which lets the system choose a free one, so the address is
        // known only now that it is running.
        PlatformServices::Instance().orderServer = server.BaseUrl();
        host.facade.AddManager<HttpManager>(ManagerName::Http);
        host.facade.AddManager<EntityManager>(ManagerName::Entity);
        host.facade.AddManager<InterfaceManager>(ManagerName::Interface);
        router = host.facade.GetManager<InterfaceManager>(ManagerName::Interface);
        InterfaceRoot::Instance().CreateUIRoot();
        host.host->InitStart();
        // These tables take the place of the game's own scripts. OnMessage2 joins name and data
        // with "..", which in Lua works for strings and numbers but raises an error for nil or a
        // boolean.
        host.Lua(R"(
            notices = {}
            LuaInterfaceManager = {
                OnMessage = function(name) notices[#notices + 1] = name end,
                OnMessage2 = function(name, data) notices[#notices + 1] = name .. " " .. data end,
            }
            SDKManager = {UseSDK = function() notices[#notices + 1] = "UseSDK" end}
        )");
        sdk = &engine::SceneObject::Create("SDK").AddComponent<SDKManager>();
    }

    // Runs the command directly, so an Error it raises reaches the test. Without a second argument
    // the body is empty.
    void Send(std::string name, MessageBody body = {}) { router->OnMessage(Message(std::move(name), std::move(body))); }
    std::vector<std::string> Notices() {
        auto joined = host.Lua("return table.concat(notices, ';')").at(0).ToText();
        std::vector<std::string> notices;
        // An empty join means no notices and must give an empty list, not one empty entry. A
        // notice that itself contains ';' would come back as two.
        if (!joined.empty()) notices = text::Split(joined, ';');
        return notices;
    }
    /// The last call of the platform side's activity of that name.
    const DevelopmentChannel::Call* LastActivityCall(std::string_view method) {
        // The cast is to a reference, so a bridge of another kind throws std::bad_cast here. The
        // result points into the channel's own list of calls and is null if the method was not
        // called.
        auto& calls = dynamic_cast<DevelopmentChannel&>(PlatformServices::Instance().bridge()).calls();
        for (auto at = calls.rbegin(); at != calls.rend(); ++at)
            if (at->method == method) return &*at;
        return nullptr;
    }

    // The order matters: members are built from top to bottom, and the host's options already need
    // the folder's path. Destruction runs the other way, so the host goes while the folder and the
    // server still exist.
    ContentFolder data;
    devserver::PlatformServer server{"127.0.0.1", 0};
    ScriptHost host;
    InterfaceManager* router = nullptr;
    SDKManager* sdk = nullptr;
};

}  // namespace kv::testing
