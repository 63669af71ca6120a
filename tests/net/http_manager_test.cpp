/*
 * Drives the HTTP manager against a small server on loopback and checks callbacks, pending
 * requests and log. The server answers on threads of its own, while the manager is a component in
 * an engine that moves only when a test runs frames. So a test starts requests and then pumps
 * frames through RunUntil until the callbacks have done their part. Pending requests are visible
 * in two maps, dicHttpRequestResult and dicHttpRequestLua, the second for callbacks given to
 * HttpStartForLua.
 */
#include "net/http_manager.h"
#include "net/net_bindings.h"

#include "base/error.h"
#include "base/log.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "framework/core/script_host_fixture.h"
#include "net_fixture.h"
#include "support/log_capture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <thread>

namespace kv {
namespace {

using namespace std::chrono_literals;

/// Answers GET /hello, POST /echo with the form it got, POST /session with a session token, and POST /refuse with
/// 403 and a body.
class FormServer {
public:
    // Holds one secret at the top level and one inside a nested object, so that masking has to
    // reach both.
    static constexpr const char* kSessionAnswer = R"({"uid":7,"sessionToken":"s3cr3t-77","role":{"authKey":"k3y"}})";

    FormServer() {
        m_server.Get("/hello", [this](const httplib::Request& request, httplib::Response& response) {
            // Handlers run on the server's threads while the test reads the list from its own, so
            // both sides take the lock.
            std::lock_guard lock(m_mutex);
            m_randoms.push_back(request.get_param_value("random"));
            response.set_content("hello", "text/plain");
        });
        m_server.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
            // Sends back the raw form body, so a test sees the encoding just as it was sent.
            response.set_content(request.body, "text/plain");
        });
        m_server.Post("/session", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(kSessionAnswer, "application/json");
        });
        m_server.Post("/refuse", [](const httplib::Request&, httplib::Response& response) {
            response.status = 403;
            response.set_content("{\"code\":1}", "application/json");
        });
        // Each connection serves a single request, so no idle one is kept open between requests.
        m_server.set_keep_alive_max_count(1);
        // Binding comes before the thread starts, so the port is known as soon as the constructor
        // returns. The wait below matters as well: a stop that came before the server listens
        // could go unheard, and the join in the destructor would then not end.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~FormServer() {
        // Stopping makes the listening call return, which lets the join finish. The thread has to
        // end before the members it uses are destroyed.
        m_server.stop();
        m_thread.join();
    }
    std::string Url(std::string_view path) const { return fmt::format("http://127.0.0.1:{}{}", m_port, path); }
    std::vector<std::string> Randoms() {
        std::lock_guard lock(m_mutex);
        return m_randoms;
    }

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<std::string> m_randoms;
};

class HttpManagerTest : public ::testing::Test {
protected:
    /// Runs frames until the condition holds, for at most a few seconds of real time.
    bool RunUntil(const std::function<bool()>& condition) {
        auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!condition() && std::chrono::steady_clock::now() < deadline) {
            engine.RunFrame();
            // Gives the server and the network real time to work; frames alone could all pass
            // before an answer arrives.
            std::this_thread::sleep_for(1ms);
        }
        // Asks once more, so a condition that came true in the last frame counts, and a timeout
        // gives false.
        return condition();
    }
    bool Idle() const { return http.dicHttpRequestResult.empty() && http.dicHttpRequestLua.empty(); }

    // The order of these members matters. The log capture and the server are built before the
    // client and destroyed after it, so both are still there while the client shuts down; the two
    // references lead into the client and so must follow it.
    testing::QuietLog quiet;
    testing::LogCapture log;
    FormServer server;
    testing::ScriptHost client{RegisterNet};
    engine::Engine& engine = client.engine;
    HttpManager& http = client.managers.AddComponent<HttpManager>();
};

TEST_F(HttpManagerTest, GetsUnderARandomKeyEachTime) {
    std::vector<std::string> answers;
    for (int i = 0; i < 2; ++i)
        http.HttpStart(server.Url("/hello"), [&](const std::string& text) { answers.push_back(text); });
    // Both requests go to the same address, yet they wait side by side, because the random query
    // gives each a key of its own.
    ASSERT_EQ(http.dicHttpRequestResult.size(), 2u);
    EXPECT_EQ(http.dicHttpRequestResult.begin()->first.rfind(server.Url("/hello?random="), 0), 0u);
    ASSERT_TRUE(RunUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers, (std::vector<std::string>{"hello", "hello"}));
    auto randoms = server.Randoms();
    ASSERT_EQ(randoms.size(), 2u);
    EXPECT_NE(randoms[0], randoms[1]);
    EXPECT_TRUE(Idle());
}

TEST_F(HttpManagerTest, DrawsTheRandomQueryFromTheEngine) {
    engine.Service<engine::Random>().Seed(42);
    http.HttpStart(server.Url("/hello"), [](const std::string&) {});
    // A second generator with the same seed gives the same first number. The test therefore relies
    // on the request making the first draw after the seeding.
    engine::Random same(42);
    EXPECT_EQ(http.dicHttpRequestResult.begin()->first,
              fmt::format("{}?random={}", server.Url("/hello"), same.Range(0.0f, 1.0f)));
}

TEST_F(HttpManagerTest, AnswersEmptyTextWhenTheServerIsDown) {
    // The optional tells an empty answer from no answer at all, since the failed request must
    // still call back.
    std::optional<std::string> answer;
    http.HttpStart("http://127.0.0.1:1/hello", [&](const std::string& text) { answer = text; });
    ASSERT_TRUE(RunUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, "");
}

TEST_F(HttpManagerTest, ScriptsGetAndPostWithFunctionsAsCallbacks) {
    auto& lua = *client.host->lua();
    lua.Global().Set("http", script::Value(&http));
    lua.Global().Set("base", server.Url(""));
    lua.DoString(R"(
        answers = {}
        local function keep(text) answers[#answers + 1] = text end
        http:HttpStartForLua(base .. "/hello", keep)
        http:HttpStart(base .. "/hello", keep)
        http:HttpPost(base .. "/echo", {uid = 7}, keep)
    )");
    ASSERT_TRUE(RunUntil([&] { return Idle(); }));
    // The three answers may arrive in any order, so they are sorted before they are compared. The
    // number 7 in the form must be sent as `7`.
    auto answers = lua.DoString("table.sort(answers) return answers[1], answers[2], answers[3]");
    ASSERT_TRUE(answers);
    EXPECT_EQ(*answers, (script::ValueList{"hello", "hello", "uid=7"}));
}

TEST_F(HttpManagerTest, ScriptsReadAndReplaceThePendingCallbacks) {
    auto& lua = *client.host->lua();
    lua.Global().Set("http", script::Value(&http));
    lua.Global().Set("base", server.Url(""));
    std::vector<std::string> native;
    // A POST waits under its plain address with no random query, which is how the script below
    // finds it as base .. "/echo".
    http.HttpPost(server.Url("/echo"), {{"a", "1"}}, [&](const std::string& text) { native.push_back(text); });
    lua.DoString(R"(
        answers = {}
        keep = function(text) answers[#answers + 1] = text end
        http:HttpStartForLua(base .. "/hello", keep)
        for key, func in pairs(http.dicHttpRequestLua) do getKey, sameFunction = key, func == keep end
        -- A native callback reaches scripts as a handle they can call and hand back.
        local posted = http.dicHttpRequestResult[base .. "/echo"]
        posted:Invoke("by hand")
        http.dicHttpRequestResult = {[base .. "/echo"] = keep}
        http.dicHttpRequestLua = {}
        ok, message = pcall(function() http.dicHttpRequestLua = {[getKey] = 5} end)
    )");
    // The only native call is the one the script made by hand, which did not end the request.
    EXPECT_EQ(native, (std::vector<std::string>{"by hand"}));
    EXPECT_TRUE(lua.Get("sameFunction").IsTruthy());
    EXPECT_FALSE(lua.Get("ok").IsTruthy());
    EXPECT_NE(lua.Get("message").ToString().find("dicHttpRequestLua has no callback"), std::string::npos);
    ASSERT_TRUE(RunUntil([&] { return Idle(); }));
    // The GET may still be under way, as taking it off its map already makes the manager idle. The
    // extra frames give a late answer the chance to show itself.
    for (int frame = 0; frame < 20; ++frame) engine.RunFrame();
    // The replaced POST callback answers; the GET's function, taken off its map, is not called.
    EXPECT_EQ(native.size(), 1u);
    EXPECT_EQ(lua.DoString("return #answers, answers[1]").value(), (script::ValueList{1.0, "a=1"}));
}

TEST_F(HttpManagerTest, PostsTheFormAndRefusesASecondPostWhilePending) {
    std::vector<std::string> answers;
    auto collect = [&](const std::string& text) { answers.push_back(text); };
    http.HttpPost(server.Url("/echo"), {{"uid", "7"}, {"zoneId", "a&b"}}, collect);
    // The address is the key of the pending POST, so a second one would displace the first
    // callback; it is refused instead. Once the answer is in, the same address can be used again,
    // as the third POST shows.
    EXPECT_THROW(http.HttpPost(server.Url("/echo"), {}, collect), Error);
    ASSERT_TRUE(RunUntil([&] { return answers.size() == 1; }));
    // The & inside a value is sent as %26, or the server would see it as the start of another
    // field.
    EXPECT_EQ(answers[0], "uid=7&zoneId=a%26b");
    http.HttpPost(server.Url("/echo"), {{"x", "1"}}, collect);
    ASSERT_TRUE(RunUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers[1], "x=1");
}

TEST_F(HttpManagerTest, AFailingCallbackLeavesNothingPendingAndAnErrorReplyIsLogged) {
    int calls = 0;
    // The error is thrown after the call is counted. It must not come out of RunFrame, and the
    // request must be off the map all the same.
    http.HttpPost(server.Url("/refuse"), {}, [&](const std::string& text) {
        ++calls;
        EXPECT_EQ(text, "{\"code\":1}");
        throw Error("the order callback failed");
    });
    ASSERT_TRUE(RunUntil([&] { return calls == 1 && Idle(); }));
    EXPECT_TRUE(log.Contains("403"));
    // Posting to the same address again would throw if the failed callback had left its entry
    // behind.
    http.HttpPost(server.Url("/refuse"), {}, [&](const std::string&) { ++calls; });
    ASSERT_TRUE(RunUntil([&] { return calls == 2; }));
}

TEST_F(HttpManagerTest, AnAnswerReachesTheCallbackWholeAndTheLogWithItsCredentialsMasked) {
    std::optional<std::string> answer;
    http.HttpPost(server.Url("/session"), {{"uid", "7"}}, [&](const std::string& text) { answer = text; });
    ASSERT_TRUE(RunUntil([&] { return answer.has_value(); }));
    // Masking is for the log alone: the callback needs the real token, so its text must not be
    // touched.
    EXPECT_EQ(*answer, FormServer::kSessionAnswer);
    EXPECT_TRUE(log.Contains(R"("sessionToken":"***")")) << "the answer is logged";
    EXPECT_TRUE(log.Contains(R"("uid":7)"));
    EXPECT_FALSE(log.Contains("s3cr3t-77"));
    EXPECT_FALSE(log.Contains("k3y"));
}

TEST_F(HttpManagerTest, CallsNothingOnceDestroyed) {
    bool called = false;
    http.HttpStart(server.Url("/hello"), [&](const std::string&) { called = true; });
    // The request is still on its way here. The manager goes with its scene object, so the test
    // does not look at its maps from now on and simply runs frames.
    http.sceneObject().Destroy();
    // With a pause of a millisecond each, 200 frames leave at least 200 ms for the local answer to
    // come in and be ignored.
    for (int frame = 0; frame < 200; ++frame) {
        engine.RunFrame();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace kv
