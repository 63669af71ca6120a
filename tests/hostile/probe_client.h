#pragma once

// The hostile tests' small game (probe_game/, over the base content), installed and published by the development
// server on loopback, and run by the real client headless on the fixed step. The test chooses what the game's
// scripts do once they run: the mode module "Logic/ProbeMode" is written into the package.

#include "devserver/dev_server.h"
#include "support/content_folder.h"
#include "support/log_capture.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kv::testing {

class ProbeClient {
public:
    /// Stands for the login server's address table in a mode module.
    static constexpr std::string_view kLoginServer = "LOGIN_SERVER";

    /// `modeLua` is the body of the mode module, such as `return {script = "Surface"}`. `publishedExtra` holds
    /// files (relative path, bytes) that only the published package has, so that a start downloads them.
    explicit ProbeClient(std::string_view modeLua,
                         std::vector<std::pair<std::string, std::string>> publishedExtra = {});

    /// Runs the client's entry with the game's options and these, for at most `frames` frames; its exit status.
    int Run(int64_t frames, std::vector<std::string> more = {});

    /// The steps of the client's entry a frame at a time: before each frame `quitNow(frame)` may ask it to quit, as
    /// closing its window does. Runs until the client quits or a minute of real time has passed per `minutes`;
    /// the exit status.
    int RunStepped(const std::function<bool(int64_t frame)>& quitNow, int minutes = 1);

    /// The client's options for this game, as the command line gives them.
    std::vector<std::string> Arguments(int64_t frames) const;

    std::filesystem::path DataFolder() const { return folder / "data"; }

    ContentFolder folder;
    LogCapture logs;
    std::unique_ptr<devserver::DevServer> server;
};

/// The names of every message the client routes: the application commands and the entity vocabulary, as a Lua
/// array text.
std::string EveryMessageNameLua();

/// The process's resident memory, open file descriptors and threads now.
struct ProcessFigures {
    long residentBytes = 0;
    int openFiles = 0;
    int threads = 0;
};
ProcessFigures MeasureProcess();

}  // namespace kv::testing
