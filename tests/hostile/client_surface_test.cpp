#include "hostile/probe_client.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace kv {
namespace {

// Every native member the client registers for its scripts, called from the game's scripts with hostile arguments
// (probe_game/lua/Logic/Surface.lua), and every message name sent to every manager with hostile bodies. A crash or
// a hang ends the test program; the log names the last member reached. Skipped by design: the quit command (it
// ends the run; the probe ends with it), and `os`, `io`, `ffi` and `debug`, which act on the process as a whole.
TEST(ClientSurface, EveryMemberAndMessageNameTakesHostileArguments) {
    testing::ProbeClient client("return {script = \"Surface\", names = " + testing::EveryMessageNameLua() + "}");
    EXPECT_EQ(client.Run(200000), 0);
    auto lines = client.logs.Lines();
    auto done = std::find_if(lines.begin(), lines.end(),
                             [](const std::string& line) { return line.starts_with("surface done"); });
    ASSERT_NE(done, lines.end()) << "the probe did not finish; the last member reached: " << [&] {
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            if (it->starts_with("surface ")) return *it;
        return std::string("none");
    }();
    std::cout << *done << "\n";
    int members = 0, properties = 0, calls = 0, errors = 0, instances = 0, messages = 0;
    ASSERT_EQ(std::sscanf(done->c_str(),
                          "surface done: %d members, %d properties, %d calls, %d script errors, %d instances, %d",
                          &members, &properties, &calls, &errors, &instances, &messages),
              6);
    // the walk reaches the client's members, not a few of them (over a thousand members and eighty instances now)
    EXPECT_GT(members, 900);
    EXPECT_GT(instances, 70);
    EXPECT_GT(messages, 35000) << "every name went to every manager";
    EXPECT_TRUE(done->ends_with("slow: ")) << "no call takes seconds";
}

/// Calls that once ended the process, each with the end it must have now.
struct MendedCase {
    const char* lua;
    const char* gives;
};

constexpr MendedCase kMendedCases[] = {
    // an engine object where a record is expected: the record class has no test of engine objects
    {"return AssetBundle.Contains(Engine.SceneObject.New('row'), 'a')",
     "error AssetBundle.Contains: self is not a AssetBundle"},
};

TEST(ClientSurface, CallsThatOnceEndedTheProcessGiveScriptErrors) {
    std::string rows = "{";
    for (auto& row : kMendedCases) rows += "[[" + std::string(row.lua) + "]], ";
    testing::ProbeClient client("return {script = \"Rows\", rows = " + rows + "}}");
    EXPECT_EQ(client.Run(20000), 0);
    for (size_t i = 0; i < std::size(kMendedCases); ++i)
        EXPECT_TRUE(client.logs.Contains(fmt::format("row {} gave: {}", i + 1, kMendedCases[i].gives)))
            << kMendedCases[i].lua;
    EXPECT_TRUE(client.logs.Contains("after a scene change the net manager is true"))
        << "the managers' object outlives scene changes";
}

}  // namespace
}  // namespace kv
