#include "base/log.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <string>
#include <thread>

namespace kv {
namespace {

TEST(ThreadNames, LinesCarryTheWholeNameAndTheSystemAsMuchAsFitsBetweenCharacters) {
    const struct {
        const char* name;
        const char* system;  // what the system keeps of it: at most 15 bytes
    } cases[] = {
        {"loader", "loader"},
        {"a-name-of-twenty-bytes", "a-name-of-twent"},
        {"多线程下载_3", "多线程下载"},  // 15 bytes of characters, and the rest does not fit
        {"ab多线程下载", "ab多线程下"},  // the fifth character would end at byte 17
    };
    for (auto [name, system] : cases) {
        testing::LogCapture log;
        std::string kept;
        std::thread([&, name = std::string(name)] {
            log::NameThisThread(name);
            log::Info("working");
            char buffer[16] = {};
            pthread_getname_np(pthread_self(), buffer, sizeof buffer);
            kept = buffer;
        }).join();
        EXPECT_EQ(kept, system) << name;
        EXPECT_TRUE(log.Contains("[" + std::string(name) + "] working")) << name;
    }
    testing::LogCapture log;
    log::Info("unnamed");
    EXPECT_EQ(log.Lines().back(), "unnamed") << "a thread without a name writes its lines as they are";
}

}  // namespace
}  // namespace kv
