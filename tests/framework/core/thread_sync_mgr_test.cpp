/*
 * Follows one load request through ThreadSyncMgr: it is queued, the worker thread calls the bundle
 * loader, and the answer waits until MonoUpdate hands it to the callback on the calling thread. It
 * also checks that shutting down wakes a pausing worker.
 */
#include "framework/core/thread_sync_mgr.h"
#include "engine/core/engine.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace kv {
namespace {

TEST(ThreadSyncMgr, LoadsOnTheWorkerAndAnswersOnTheMainThread) {
    engine::Engine engine;
    testing::LogCapture log;
    auto& worker = ThreadSyncMgr::Instance();
    // Written on the worker and read here, hence atomic; result and error are written by the
    // callback during MonoUpdate on this thread and need no lock.
    std::atomic<std::thread::id> loaderThread;
    worker.SetBundleLoader([&](const std::string& name, std::function<void(script::Value)> done) {
        loaderThread = std::this_thread::get_id();
        done(script::Value("bundle " + name));
    });
    script::Value result;
    std::string error;
    auto action = std::make_shared<ThreadAction>();
    action->Value = script::Value("ui/bag.ab");
    action->CallBack = [&](const script::Value& value, const std::string& text) {
        result = value;
        error = text;
    };
    worker.AddProcess(action);
    worker.Init();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);  // against a hang only
    // The log line is the sign that the loader has answered, and it can be awaited without calling
    // MonoUpdate.
    while (!log.Contains("ThreadSyncLoadAssetBundle Back") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(result.IsNil()) << "nothing is answered before the main thread asks";
    worker.MonoUpdate();
    EXPECT_EQ(result, script::Value("bundle ui/bag.ab"));
    // The loader passes no text of its own, so this string comes from the manager and accompanies
    // a successful load too.
    EXPECT_EQ(error, "testsetest");
    EXPECT_NE(loaderThread.load(), std::this_thread::get_id());

    auto started = std::chrono::steady_clock::now();
    worker.OnDestroy();  // within its five-second pause
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4)) << "waited out the pause";
}

}  // namespace
}  // namespace kv
