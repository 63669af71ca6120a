#pragma once

#include "engine/core/url_reader.h"
#include "framework/core/view.h"
#include "script/lua_handles.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kv {

/// Simple HTTP requests for the scripts and the order request: a GET whose address gets a random query against
/// caches, and a form POST. Each request is a routine of this component that waits for the engine's URL reader and
/// then hands the response text (an error reply's body, or nothing when nothing arrived) to the callback registered
/// under the request's key. One key is pending at a time; when the component is destroyed its routines end and no
/// callback is called. Main thread only.
class HttpManager final : public View {
public:
    static constexpr std::string_view kManagerName = ManagerName::Http;

    using HttpCallBack = std::function<void(const std::string& text)>;

    /// A GET of url with "?random=" and a number from the engine's random source appended, answered to the callback.
    /// Raises kv::Error while a request under the same key is pending.
    void HttpStart(const std::string& url, HttpCallBack callback);
    void HttpStartForLua(const std::string& url, script::LuaFunction func);
    /// A form POST of the fields, in their order, answered to the callback. Raises kv::Error while a POST to the
    /// same address is pending.
    void HttpPost(const std::string& url, std::vector<engine::FormField> keyValues, HttpCallBack callback);
    /// The POST routine alone: it answers whatever callback is registered under postURL when it ends.
    void PostHttpData(const std::string& postURL, std::vector<engine::FormField> keyValues);

    /// The pending requests' callbacks by key: the final address of a GET, the address of a POST.
    std::map<std::string, HttpCallBack> dicHttpRequestResult;
    std::map<std::string, script::LuaFunction> dicHttpRequestLua;

private:
    void StartGet(const std::string& url, HttpCallBack callback, script::LuaFunction func);
    void Register(const std::string& key, HttpCallBack callback, script::LuaFunction func);
    void Answer(const std::string& key, const std::string& text);
    engine::Routine Get(std::string key);
    engine::Routine Post(std::string url, std::vector<engine::FormField> keyValues);
};

}  // namespace kv
