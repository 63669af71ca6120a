#include "hostile/probe_client.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

/// A phase of the start-up: the log line after which the client is asked to quit, as closing its window does (an
/// empty one: before the first frame). The game's scripts quit themselves once they run, straight away or after
/// setting out for the login server.
struct QuitPoint {
    const char* phase;
    const char* after;
    bool download;  // the published package has a large file more, so that the start downloads it
    bool login;
};

constexpr QuitPoint kQuitPoints[] = {
    {"before the update check", "", false, false},
    {"during the version check", "Load HotUpdate VersionCheck", false, false},
    {"during a download", "下载第0个文件", true, false},
    {"while the manifest loads", "dataPath:", false, false},
    {"while the scripts start", nullptr, false, false},
    {"on the login road", nullptr, false, true},
};

TEST(StartupQuit, QuittingInEveryPhaseEndsWellAndTheNextStartGoesOn) {
    for (const auto& point : kQuitPoints) {
        SCOPED_TRACE(point.phase);
        std::vector<std::pair<std::string, std::string>> extra;
        if (point.download) extra.emplace_back("files/large.bytes", std::string(32 << 20, 'k'));
        testing::ProbeClient client(
            point.login ? "return {script = \"Quit\", login = LOGIN_SERVER}" : "return {script = \"Quit\"}", extra);
        auto quitNow = [&](int64_t) { return point.after && client.logs.Contains(point.after); };
        EXPECT_EQ(client.RunStepped(quitNow), 0);
        EXPECT_FALSE(client.logs.Contains("start-up cannot go on"));

        // The next start downloads what the quit one left, in real time while the fixed step runs ahead, so it
        // runs until its scripts quit it, bounded only against a hang.
        testing::LogCapture next;
        EXPECT_EQ(client.RunStepped([](int64_t) { return false; }, 2), 0) << "the next start";
        EXPECT_TRUE(next.Contains("probe game started")) << "the next start reaches the scripts";
        EXPECT_FALSE(next.Contains("start-up cannot go on"));
    }
}

}  // namespace
}  // namespace kv
