#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kv {

/// The version record that the version server answers and "game_version.txt" holds. Every member is a JSON
/// string except `update_res`, a JSON boolean; versions compare as texts.
struct GameVersionInfo {
    std::string version_down_url;
    std::string version_down_url_ex;
    std::string server_version;
    std::string code_version;  // a difference means the application must be replaced from the store
    bool update_res = false;   // whether resources are compared and downloaded at all
    std::string res_version;
    std::string res_web_url;  // the resource server's base address, ending with '/'
    std::string serverlist_url;
    std::string ios_link;
    std::string android_link;  // the store page of the big-version dialog
    std::string describute;    // the text of that dialog
    std::string notice_url;
    std::string info;      // the mobile-data question, "{0}" standing for memory
    std::string memory;    // the download size shown in it
    std::string filesMD5;  // MD5 of the server's files.txt

    /// Reads a record: absent members keep their defaults, unknown ones are ignored. Nothing when the text is no
    /// JSON object or a member has the wrong type.
    static std::optional<GameVersionInfo> FromJson(std::string_view text);
    /// All fifteen members, in the order above, as one JSON object without white space.
    std::string ToJson() const;
};

}  // namespace kv
