#include "net/http_manager.h"

#include "base/credentials.h"
#include "base/error.h"
#include "base/log.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "framework/core/util_log.h"
#include "script/value.h"

#include <fmt/format.h>

namespace kv {

void HttpManager::HttpStart(const std::string& url, HttpCallBack callback) { StartGet(url, std::move(callback), {}); }

void HttpManager::HttpStartForLua(const std::string& url, script::LuaFunction func) {
    StartGet(url, {}, std::move(func));
}

void HttpManager::StartGet(const std::string& url, HttpCallBack callback, script::LuaFunction func) {
    float random = engine::Engine::Current().Service<engine::Random>().Range(0.0f, 1.0f);
    std::string key = fmt::format("{}?random={}", url, random);
    Util::Log("HttpStart :" + key);
    Register(key, std::move(callback), std::move(func));
    StartRoutine(Get(key));
}

void HttpManager::HttpPost(const std::string& url, std::vector<engine::FormField> keyValues, HttpCallBack callback) {
    Util::Log("HttpStart :" + url);
    Register(url, std::move(callback), {});
    PostHttpData(url, std::move(keyValues));
}

void HttpManager::PostHttpData(const std::string& postURL, std::vector<engine::FormField> keyValues) {
    StartRoutine(Post(postURL, std::move(keyValues)));
}

void HttpManager::Register(const std::string& key, HttpCallBack callback, script::LuaFunction func) {
    if (dicHttpRequestResult.contains(key) || dicHttpRequestLua.contains(key))
        throw Error("a request to {} is still pending", key);
    if (func)
        dicHttpRequestLua.emplace(key, std::move(func));
    else
        dicHttpRequestResult.emplace(key, std::move(callback));
}

void HttpManager::Answer(const std::string& key, const std::string& text) {
    // An answer that arrives in the frame the manager is destroyed in finds nobody to tell.
    if (IsDestroying() || sceneObject().IsDestroying()) return;
    // Both leave their maps before either is called, so a callback that fails leaves nothing pending.
    HttpCallBack callback;
    script::LuaFunction func;
    if (auto found = dicHttpRequestResult.find(key); found != dicHttpRequestResult.end()) {
        callback = std::move(found->second);
        dicHttpRequestResult.erase(found);
    }
    if (auto found = dicHttpRequestLua.find(key); found != dicHttpRequestLua.end()) {
        func = std::move(found->second);
        dicHttpRequestLua.erase(found);
    }
    if (callback) callback(text);
    if (func) func(text);
}

engine::Routine HttpManager::Get(std::string key) {
    auto request = engine::Engine::Current().Service<engine::UrlReader>().Get(key);
    co_await request;
    Answer(key, request->text());
}

engine::Routine HttpManager::Post(std::string url, std::vector<engine::FormField> keyValues) {
    auto request = engine::Engine::Current().Service<engine::UrlReader>().PostForm(url, std::move(keyValues));
    co_await request;
    // An answer may hand the scripts a session token: the log gets it with such members masked.
    log::Info(request->error().empty() ? WithoutCredentials(request->text()) : request->error());
    Answer(url, request->text());
}

}  // namespace kv
