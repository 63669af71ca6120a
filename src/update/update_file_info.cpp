#include "update/update_file_info.h"

#include "base/text.h"

namespace kv {

UpdateFileInfo UpdateFileInfo::FromLine(std::string_view line) {
    auto parts = text::Split(text::ReplaceAll(line, "\r", ""), '|');
    UpdateFileInfo info;
    if (parts.size() == 2) {
        info.m_strPath = std::move(parts[0]);
        info.m_strMd5 = std::move(parts[1]);
    }
    return info;
}

std::vector<UpdateFileInfo> ReadManifest(std::string_view text) {
    std::vector<UpdateFileInfo> entries;
    for (auto& line : text::Split(text, '\n'))
        if (!line.empty()) entries.push_back(UpdateFileInfo::FromLine(line));
    return entries;
}

}  // namespace kv
