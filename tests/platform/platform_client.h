#pragma once

#include "base/files.h"
#include "devserver/platform_server.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "framework/core/app_const.h"
#include "framework/core/interface_notices.h"
#include "framework/core/script_host_fixture.h"
#include "framework/core/view.h"
#include "net/http_manager.h"
#include "net/net_bindings.h"
#include "platform/development_channel.h"
#include "platform/platform_bindings.h"
#include "platform/platform_services.h"
#include "platform/sdk_manager.h"
#include "support/content_folder.h"

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace kv::testing {

/// Stands in for the application command router: keeps the notices the platform layer hands to the scripts.
class NoticeRecorder final : public View, public InterfaceNotices {
public:
    void SendMessageToLua(std::string_view name) override { notices.emplace_back(name, ""); }
    void SendMessageToLua2(std::string_view name, std::string_view data) override { notices.emplace_back(name, data); }
    std::vector<std::pair<std::string, std::string>> notices;
};

/// A client whose start-up scene carries the SDK manager, talking to the development channel and to a platform
/// server on loopback. Its scripts keep every call of their SDKManager table in `calls`.
class PlatformClient {
public:
    PlatformClient()
        : host(engine::EngineOptions{.fixedStep = true, .dataFolder = data.path().string()}, [] {
              RegisterNet();
              RegisterPlatform();
          }) {
        AppConst::Instance().InitPath();
        PlatformServices::Instance().orderServer = server.BaseUrl();
        host.facade.AddManager<HttpManager>(ManagerName::Http);
        host.facade.AddManager<NoticeRecorder>(ManagerName::Interface);
        host.host->InitStart();
        host.Lua(R"(
            calls = {}
            local function record(name) return function(...) calls[#calls + 1] = {name, ...} end end
            SDKManager = {}
            for _, name in ipairs({"UseSDK", "LoginCall", "PlatformLoginFinishCall", "LogoutCall", "PaySuccessCall"}) do
                SDKManager[name] = record(name)
            end
        )");
        manager = &engine::SceneObject::Create("SDK").AddComponent<SDKManager>();
    }

    /// Runs frames of the fixed step.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) host.engine.RunFrame();
    }
    /// The script calls of the SDKManager table so far, each as its name and arguments joined by ' '.
    std::vector<std::string> Calls() {
        auto listed = host.Lua(R"(
            local lines = {}
            for i, call in ipairs(calls) do
                local parts = {}
                for j = 1, #call do parts[j] = tostring(call[j]) end
                lines[i] = table.concat(parts, " ")
            end
            return table.concat(lines, "\n")
        )");
        std::vector<std::string> lines;
        const auto& joined = listed.at(0).ToText();
        for (size_t at = 0; at < joined.size();) {
            size_t end = joined.find('\n', at);
            if (end == std::string::npos) end = joined.size();
            lines.push_back(joined.substr(at, end - at));
            at = end + 1;
        }
        return lines;
    }
    DevelopmentChannel& channel() { return dynamic_cast<DevelopmentChannel&>(PlatformServices::Instance().bridge()); }
    NoticeRecorder& notices() { return *host.facade.GetManager<NoticeRecorder>(ManagerName::Interface); }
    /// The JSON lines of a report file in the data folder.
    std::vector<nlohmann::json> Reports(std::string_view file) const {
        std::vector<nlohmann::json> reports;
        auto text = files::TryRead(data / file).value_or("");
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find('\n', at);
            reports.push_back(nlohmann::json::parse(text.substr(at, end - at)));
            at = end + 1;
        }
        return reports;
    }

    ContentFolder data;
    devserver::PlatformServer server{"127.0.0.1", 0};
    ScriptHost host;
    SDKManager* manager = nullptr;
};

}  // namespace kv::testing
