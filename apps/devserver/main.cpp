// korvalesta-devserver: the game's servers on loopback, for development and for ./run.
#include "base/error.h"
#include "devserver/dev_server.h"

#include <CLI/CLI.hpp>

#include <iostream>

int main(int argc, char** argv) {
    kv::devserver::DevServerOptions options;
    CLI::App app{"Stands in for the game's servers on loopback. Each service prints \"NAME PORT\" once it listens."};
    app.add_option("--host", options.host, "address to listen on")->capture_default_str();
    app.add_option("--login-port", options.loginPort, "login server port, 0 for a free one")->capture_default_str();
    app.add_option("--game-port", options.gamePort, "game server port, 0 for a free one")->capture_default_str();
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::ParseError& error) {
        std::cerr << "korvalesta-devserver: " << error.what() << "\n";
        return 2;
    }

    try {
        kv::devserver::DevServer server(options);
        for (auto& service : server.Services()) std::cout << service.name << " " << service.port << std::endl;
        kv::devserver::WaitForStopSignal();
    } catch (const std::exception& error) {
        std::cerr << "korvalesta-devserver: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
