#include "hostile/probe_client.h"

#include <gtest/gtest.h>

#include <algorithm>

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
    EXPECT_TRUE(done->ends_with("slow: ")) << "no call takes seconds";
}

}  // namespace
}  // namespace kv
