// korvalesta-pack --out DIR ROOT...: turns content folders into the packaged data folder DIR/ANDROID/.
#include "engine/bundles/content_packer.h"
#include "engine/core/component_type.h"
#include "engine/core/engine.h"
#include "framework/app/client_app.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>
#include <lua.hpp>

#include <memory>

namespace {

/// Compiles a script without running it; the problem comes back as "line N: ...".
std::optional<std::string> CheckScript(const std::string& chunkName, const std::string& source) {
    std::unique_ptr<lua_State, decltype(&lua_close)> state(luaL_newstate(), &lua_close);
    if (!state) return "no memory to check the script";
    if (luaL_loadbuffer(state.get(), source.data(), source.size(), chunkName.c_str()) == 0) return std::nullopt;
    std::string message = lua_tostring(state.get(), -1) ? lua_tostring(state.get(), -1) : "cannot be compiled";
    std::string prefix = chunkName.substr(1) + ":";
    if (message.starts_with(prefix)) message = "line " + message.substr(prefix.size());
    return message;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Turns content folders into DIR/ANDROID/: bundles, the manifest bundle, files.txt, game_version.txt"};
    std::string out;
    std::vector<std::string> roots;
    app.add_option("--out", out, "the folder to write ANDROID/ into")->required();
    app.add_option("roots", roots, "content folders; a later one overrides an earlier one file by file")->required();
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
    kv::engine::ContentPackOptions options;
    options.out = out;
    for (auto& root : roots) options.roots.emplace_back(root);
    options.checkScript = CheckScript;
    try {
        // The client's own component types, so that templates and scenes are checked as the client will load them.
        kv::engine::Engine engine;
        kv::RegisterClientLayers();
        options.componentTypes = &engine.Service<kv::engine::ComponentTypes>();
        kv::engine::PackContent(options);
    } catch (const std::exception& e) {
        fmt::print(stderr, "korvalesta-pack: {}\n", e.what());
        return 1;
    }
    return 0;
}
