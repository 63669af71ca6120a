/*
 * Turns the version record into JSON text and back. EachMember holds the single list of JSON names
 * and fields, and FromJson and ToJson each walk it with their own visitor, so a member added there
 * is both read and written. The ordered JSON type keeps the output in the order of that list.
 */
#include "update/game_version_info.h"

#include "base/text.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace kv {
namespace {

using Json = nlohmann::ordered_json;

/// Visits every member with its JSON name, in record order.
template <class Record, class Visit>
void EachMember(Record& record, Visit&& visit) {
    visit("version_down_url", record.version_down_url);
    visit("version_down_url_ex", record.version_down_url_ex);
    visit("server_version", record.server_version);
    visit("code_version", record.code_version);
    visit("update_res", record.update_res);
    visit("res_version", record.res_version);
    visit("res_web_url", record.res_web_url);
    visit("serverlist_url", record.serverlist_url);
    visit("ios_link", record.ios_link);
    visit("android_link", record.android_link);
    visit("describute", record.describute);
    visit("notice_url", record.notice_url);
    visit("info", record.info);
    visit("memory", record.memory);
    visit("filesMD5", record.filesMD5);
}

}  // namespace

std::optional<GameVersionInfo> GameVersionInfo::FromJson(std::string_view text) {
    if (kv::text::JsonNestsTooDeep(text)) return std::nullopt;
    // With exceptions switched off, broken text gives a discarded value, which the object test
    // below refuses.
    Json json = Json::parse(text, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    GameVersionInfo record;
    bool sound = true;
    EachMember(record, [&](const char* name, auto& field) {
        auto member = json.find(name);
        if (member == json.end()) return;
        using Field = std::remove_reference_t<decltype(field)>;
        // The field's type picks the branch at compile time. There is no conversion: "update_res":
        // "true" or a null text makes the record unsound.
        if constexpr (std::is_same_v<Field, bool>) {
            if (member->is_boolean())
                field = member->get<bool>();
            else
                sound = false;
        } else {
            if (member->is_string())
                field = member->get<std::string>();
            else
                sound = false;
        }
    });
    // The visitor cannot end the walk, so it only sets the flag and the whole record is dropped
    // here.
    if (!sound) return std::nullopt;
    return record;
}

std::string GameVersionInfo::ToJson() const {
    Json json = Json::object();
    EachMember(*this, [&](const char* name, const auto& field) { json[name] = field; });
    // dump raises an exception when a text is not valid UTF-8.
    return json.dump();
}

}  // namespace kv
