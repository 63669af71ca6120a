/*
 * Records every bridge call and answers five activity methods with messages to a listener object.
 * Answer only queues a message; DeliverAnswers sends the queue from a BeginFrame hook, so the
 * caller has returned before a handler runs. The hook is added by the constructor and removed by
 * the destructor. The list of recorded calls only grows.
 */
#include "platform/development_channel.h"

#include "base/log.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

#include <nlohmann/json.hpp>

#include <random>

namespace kv {
namespace {

constexpr std::string_view kListener = "QZSDKListener";
constexpr std::string_view kUserId = "10001";

/// A fresh token for each login, so that nothing can rely on a fixed one.
std::string NewToken() {
    std::random_device source;
    std::uniform_int_distribution<unsigned> digit(0, 15);
    std::string token;
    // Each random number from 0 to 15 picks one hexadecimal digit, so 11 gives 'b'.
    for (int i = 0; i < 32; ++i) token += "0123456789abcdef"[digit(source)];
    return token;
}

std::string TextAt(const BridgeArguments& args, size_t index) {
    // An index past the end and an argument that is not a string both give the empty text, so a
    // Pay call without arguments is still answered, with an empty orderId.
    if (index >= args.size()) return {};
    const auto* text = std::get_if<std::string>(&args[index]);
    return text ? *text : std::string();
}

}  // namespace

DevelopmentChannel::DevelopmentChannel() {
    log::Info(
        "development channel: logins, payments and exits are answered locally; no real account or money is "
        "involved");
    m_hook =
        engine::Engine::Current().AddFrameHook(engine::Engine::FramePoint::BeginFrame, [this] { DeliverAnswers(); });
}

DevelopmentChannel::~DevelopmentChannel() {
    // The hook captures this, so it must not outlive the object while the engine runs.
    if (engine::Engine::Running()) engine::Engine::Current().RemoveFrameHook(m_hook);
}

void DevelopmentChannel::CallStatic(std::string_view className, std::string_view method, BridgeArguments args) {
    m_calls.push_back({std::string(className), std::string(method), std::move(args)});
}

void DevelopmentChannel::CallActivity(std::string_view method, BridgeArguments args) {
    // The arguments are copied, not moved, because the Pay branch still reads them below.
    m_calls.push_back({"activity", std::string(method), args});
    // Names must match exactly, capitals included: "login" is answered, while "Login" would only
    // be recorded.
    if (method == "init") {
        Answer("QZSDKInitSuccess", "development");
    } else if (method == "login") {
        nlohmann::json user{{"userId", kUserId}, {"userToken", NewToken()}, {"userName", "Developer"}, {"msg", ""}};
        Answer("onLoginSuccess", user.dump());
    } else if (method == "Logout") {
        Answer("onLogoutSuccess");
    } else if (method == "ExitGame") {
        Answer("onExitSuccess");
    } else if (method == "Pay") {
        log::Info("development channel: the payment of order {} is accepted without charging anyone", TextAt(args, 0));
        Answer("RechargeSuccess", nlohmann::json{{"orderId", TextAt(args, 0)}}.dump());
    }
}

void DevelopmentChannel::CallPlugin(std::string_view method) {
    m_calls.push_back({"plugin", std::string(method), {}});
    // This quits at once, unlike the activity method ExitGame, which only queues onExitSuccess for
    // the listener.
    if (method == "exitGame") engine::Engine::Current().Quit();
}

void DevelopmentChannel::Answer(std::string handler, std::string argument) {
    m_answers.push_back({std::string(kListener), std::move(handler), std::move(argument)});
}

void DevelopmentChannel::DeliverAnswers() {
    // The queue is taken out first because a handler may call the bridge again. Its new answer
    // then waits for the next frame and cannot disturb this loop.
    auto answers = std::exchange(m_answers, {});
    for (const auto& answer : answers) {
        auto* listener = engine::SceneObject::Find(answer.objectName);
        if (!listener) {
            log::Warning("development channel: no object \"{}\" takes {}", answer.objectName, answer.handler);
            // An answer without a listener is lost, not tried again; the remaining ones are still
            // delivered.
            continue;
        }
        listener->SendMessage(answer.handler, answer.argument);
    }
}

}  // namespace kv
