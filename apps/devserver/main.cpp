// korvalesta-devserver: the game's servers on loopback, for development and for ./run.
#include "base/error.h"
#include "devserver/dev_server.h"

#include <CLI/CLI.hpp>

#include <iostream>

// Reads the options, starts the servers, prints each service's name and port and blocks until
// SIGINT or SIGTERM. Then the server object leaves its scope, which stops the services, and the
// process exits with 0. Options that cannot be parsed end with 2, a standard exception from the
// servers with 1.
int main(int argc, char** argv) {
    kv::devserver::DevServerOptions options;
    CLI::App app{"Stands in for the game's servers on loopback. Each service prints \"NAME PORT\" once it listens."};
    app.add_option("--host", options.host, "address to listen on")->capture_default_str();
    app.add_option("--login-port", options.loginPort, "login server port, 0 for a free one")->capture_default_str();
    app.add_option("--game-port", options.gamePort, "game server port, 0 for a free one")->capture_default_str();
    app.add_option("--version-port", options.versionPort, "version check port, 0 for a free one")
        ->capture_default_str();
    app.add_option("--resource-port", options.resourcePort, "resource server port, 0 for a free one")
        ->capture_default_str();
    app.add_option("--platform-port", options.platformPort, "order and voice-file server port, 0 for a free one")
        ->capture_default_str();
    app.add_option("--package", options.package, "installed package whose ANDROID folder the resource server serves");
    // Options not given leave these fields unset, which is how DevServer knows to fill in the
    // server list address and, with a package, the resource address, the MD5 and the update flag.
    auto& record = options.record;
    app.add_option("--code-version", record.codeVersion, "code_version of the version record");
    app.add_option("--res-version", record.resVersion, "res_version of the version record");
    app.add_option("--update-res", record.updateRes, "update_res of the version record (true or false)");
    app.add_option("--res-web-url", record.resWebUrl, "res_web_url of the version record; the resource server's");
    app.add_option("--files-md5", record.filesMD5, "filesMD5 of the version record; that of the served files.txt");
    app.add_option("--android-link", record.androidLink, "android_link of the version record");
    app.add_option("--describute", record.describute, "describute of the version record");
    app.add_option("--serverlist-url", record.serverListUrl,
                   "serverlist_url of the version record; the login server's host:port");
    app.add_option("--notice-url", record.noticeUrl, "notice_url of the version record");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        // CallForHelp derives from ParseError, so it has to be caught first; exit() prints the
        // help and returns 0.
        return app.exit(help);
    } catch (const CLI::ParseError& error) {
        std::cerr << "korvalesta-devserver: " << error.what() << "\n";
        return 2;
    }

    try {
        kv::devserver::DevServer server(options);
        // endl flushes each line, so a script reading from a pipe gets the ports before the wait
        // below blocks. A port asked for as 0 shows up here as the one really bound.
        for (auto& service : server.Services()) std::cout << service.name << " " << service.port << std::endl;
        kv::devserver::WaitForStopSignal();
    } catch (const std::exception& error) {
        std::cerr << "korvalesta-devserver: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
