#pragma once

#include "devserver/dev_server.h"
#include "engine/bundles/content_packer.h"
#include "engine/core/engine.h"
#include "framework/app/client_app.h"
#include "framework/app/client_options.h"
#include "support/content_folder.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kv::testing {

/// The sample game as ./run serves it: the installed package (the base content, the generated content and
/// content/sample) and, one resource version later with content/sample/update laid over, what the development
/// server publishes, so that a start shows the update panel and its download. The client runs in this process.
class SampleGame {
public:
    SampleGame() {
        const std::filesystem::path content = KV_CONTENT_ROOT;
        std::vector<std::filesystem::path> roots = {content / "base", KV_SAMPLE_CONTENT, content / "sample"};
        engine::PackContent({.roots = roots, .out = folder / "installed"});
        roots.push_back(content / "sample" / "update");
        engine::PackContent({.roots = roots, .out = folder / "served"});
        devserver::DevServerOptions options;
        options.package = (folder / "served").string();
        options.moveInterval = std::chrono::milliseconds(100);
        server = std::make_unique<devserver::DevServer>(options);
    }

    /// Runs the client against the servers with the installed package, a fresh data folder and these options.
    int RunGame(std::vector<std::string> more, const std::function<void()>& afterEachFrame = {}) {
        std::vector<std::string> arguments = {
            "korvalesta",    "--package",         (folder / "installed").string(), "--data", (folder / "data").string(),
            "--version-url", server->VersionUrl()};
        arguments.insert(arguments.end(), more.begin(), more.end());
        std::vector<const char*> argv;
        for (auto& argument : arguments) argv.push_back(argument.c_str());
        auto parsed = ParseClientOptions(static_cast<int>(argv.size()), argv.data());
        return RunClient(std::get<ClientOptions>(parsed), afterEachFrame);
    }

    /// Runs the client as RunGame does with no frame limit, for a playback that ends the run itself. Its waits are
    /// on servers that keep real time, so a frame budget would fail a slow machine: only a hang, `bound` of real
    /// time, ends the run early (the playback is then reported unfinished).
    int RunGameToItsEnd(std::vector<std::string> more, const std::function<void()>& afterEachFrame = {},
                        std::chrono::minutes bound = std::chrono::minutes(3)) {
        const auto deadline = std::chrono::steady_clock::now() + bound;
        return RunGame(std::move(more), [&afterEachFrame, deadline] {
            if (afterEachFrame) afterEachFrame();
            if (std::chrono::steady_clock::now() > deadline) engine::Engine::Current().Quit();
        });
    }

    ContentFolder folder;
    std::unique_ptr<devserver::DevServer> server;
};

}  // namespace kv::testing
