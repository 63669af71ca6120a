#include "base/error.h"
#include "net/http_manager.h"
#include "net/net_bindings.h"
#include "script/state.h"

namespace kv {
namespace {

/// A native callback as scripts hold it: something to call with Invoke or to put back into a map.
struct HttpCallBackHandle {
    HttpManager::HttpCallBack call;
};

/// Keys and values that reach the scripts as a new table; changing that table changes nothing native.
struct KeyedTable {
    std::vector<std::pair<std::string, script::Value>> entries;
};

/// A script table of form fields, in the table's own order; keys and values in their text form.
std::vector<engine::FormField> FormOf(const script::LuaTable& keyValues) {
    std::vector<engine::FormField> form;
    if (keyValues)
        keyValues.ForEach([&](const script::Value& key, const script::Value& value) {
            form.emplace_back(key.ToString(), value.ToString());
        });
    return form;
}

template <class Callback>
KeyedTable TableOf(const std::map<std::string, Callback>& map) {
    KeyedTable table;
    for (auto& [key, callback] : map) {
        if constexpr (std::is_same_v<Callback, script::LuaFunction>)
            table.entries.emplace_back(key, script::Value(callback));
        else
            table.entries.emplace_back(
                key, script::Value(std::make_shared<HttpCallBackHandle>(HttpCallBackHandle{callback})));
    }
    return table;
}

/// A script function, or a callback handle taken from the map before, as a native callback; nothing else.
std::optional<HttpManager::HttpCallBack> CallbackOf(const script::Value& value) {
    if (auto* function = value.Get<script::LuaFunction>())
        return [function = *function](const std::string& text) { function(text); };
    if (auto* native = value.Get<script::NativeObject>())
        if (auto handle = native->As<HttpCallBackHandle>()) return handle->call;
    return std::nullopt;
}

/// The map a script table describes, key by key; an entry that does not fit raises before anything changes.
template <class Callback>
std::map<std::string, Callback> MapOf(const script::LuaTable& table, std::string_view name) {
    std::map<std::string, Callback> map;
    if (!table) return map;
    table.ForEach([&](const script::Value& key, const script::Value& value) {
        if (!key.Is<std::string>()) throw Error("{} takes text keys, not {}", name, key.ToString());
        std::optional<Callback> callback;
        if constexpr (std::is_same_v<Callback, script::LuaFunction>) {
            if (auto* function = value.Get<script::LuaFunction>()) callback = *function;
        } else {
            callback = CallbackOf(value);
        }
        if (!callback) throw Error("{} has no callback under \"{}\"", name, key.ToText());
        map.emplace(key.ToText(), std::move(*callback));
    });
    return map;
}

}  // namespace

namespace script {
template <>
struct Converter<KeyedTable> {
    static void Push(const CallContext& ctx, const KeyedTable& table) {
        ctx.NewArray(0);
        LuaTable made = ctx.ToTable(-1);
        for (auto& [key, value] : table.entries) made.Set(key, value);
        made.Release();
    }
};
}  // namespace script

void BindHttpManager(script::Module& module) {
    module.Class<HttpCallBackHandle>("HttpCallBack")
        .Doc("A pending native HTTP callback, as dicHttpRequestResult lists it.")
        .Method("Invoke",
                [](const HttpCallBackHandle& handle, const std::string& text) {
                    if (handle.call) handle.call(text);
                })
        .Doc("Calls the pending native callback with a text.");
    module.Class<HttpManager, View>("HttpManager")
        .Doc("HTTP requests, `LuaHelper.GetHttpManager()`: each answer goes to a script function.")
        .Method("HttpStart", &HttpManager::HttpStart)
        .Doc(
            "GETs the address with \"?random=\" and a number appended and calls function(text) with the answer, an "
            "error reply's body or \"\".")
        .Method("HttpStartForLua", &HttpManager::HttpStartForLua)
        .Doc("HttpStart for the scripts' own requests.")
        .Method("HttpPost",
                [](HttpManager& http, const std::string& url, const script::LuaTable& keyValues,
                   HttpManager::HttpCallBack callback) { http.HttpPost(url, FormOf(keyValues), std::move(callback)); })
        .Doc(
            "POSTs a form of a table's fields and calls function(text); raises while a POST to that address is "
            "pending.")
        .Method("PostHttpData", [](HttpManager& http, const std::string& url,
                                   const script::LuaTable& keyValues) { http.PostHttpData(url, FormOf(keyValues)); })
        .Doc("POSTs a form of a table's fields, answering the callback pending under the address.")
        .Property(
            "dicHttpRequestResult", [](const HttpManager& http) { return TableOf(http.dicHttpRequestResult); },
            [](HttpManager& http, const script::LuaTable& table) {
                http.dicHttpRequestResult = MapOf<HttpManager::HttpCallBack>(table, "dicHttpRequestResult");
            })
        .Doc("A new table of the pending native callbacks by key; assigning a table replaces them.")
        .Property(
            "dicHttpRequestLua", [](const HttpManager& http) { return TableOf(http.dicHttpRequestLua); },
            [](HttpManager& http, const script::LuaTable& table) {
                http.dicHttpRequestLua = MapOf<script::LuaFunction>(table, "dicHttpRequestLua");
            })
        .Doc("A new table of the pending script callbacks by key; assigning a table replaces them.");
}

}  // namespace kv
