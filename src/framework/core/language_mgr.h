#pragma once

#include "base/text.h"

#include <map>
#include <span>
#include <string>
#include <string_view>

namespace kv {

/// The interface texts by key, one table for the running application, filled by the scripts at run time. An entry
/// keeps its first text. Main thread only.
class LanguageMgr {
public:
    /// Writes "LanguageMgr Init" through the gated log.
    void Init();

    /// The key's text; for a missing key a gated warning and "没有 Language 表：" + key.
    static std::string Get(std::string_view key);
    /// The key's text as a composite format filled with the values; for a missing key a gated warning and
    /// "没有 Language 表 ：" + key. A text that does not fit the values raises kv::Error.
    static std::string Get(std::string_view key, std::span<const text::FormatArg> args);
    /// Adds the key unless it is present.
    static void SetLanguage(std::string_view key, std::string_view value);

private:
    struct Table {
        std::map<std::string, std::string, std::less<>> dicLangugeKeyValue;
    };
    static Table& TheTable();
    static const std::string* Find(std::string_view key);
};

}  // namespace kv
