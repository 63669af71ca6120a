#include "net/http_manager.h"
#include "net/net_bindings.h"
#include "script/state.h"

namespace kv {
namespace {

/// A script table of form fields, in the table's own order; keys and values in their text form.
std::vector<engine::FormField> FormOf(const script::LuaTable& keyValues) {
    std::vector<engine::FormField> form;
    if (keyValues)
        keyValues.ForEach([&](const script::Value& key, const script::Value& value) {
            form.emplace_back(key.ToString(), value.ToString());
        });
    return form;
}

}  // namespace

void BindHttpManager(script::Module& module) {
    module.Class<HttpManager, View>("HttpManager")
        .Method("HttpStart", &HttpManager::HttpStart)
        .Method("HttpStartForLua", &HttpManager::HttpStartForLua)
        .Method("HttpPost",
                [](HttpManager& http, const std::string& url, const script::LuaTable& keyValues,
                   HttpManager::HttpCallBack callback) { http.HttpPost(url, FormOf(keyValues), std::move(callback)); })
        .Method("PostHttpData", [](HttpManager& http, const std::string& url, const script::LuaTable& keyValues) {
            http.PostHttpData(url, FormOf(keyValues));
        });
}

}  // namespace kv
