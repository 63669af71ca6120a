#include "update/update_file_info.h"

#include "base/text.h"

#include <set>
#include <unordered_map>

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

ManifestChanges CompareManifests(std::string_view localText, const std::vector<UpdateFileInfo>& remote) {
    // The local lines, with the first line of each path, so that every change is one look-up.
    std::vector<std::string> lines = text::Split(localText, '\n');
    std::unordered_map<std::string, size_t> lineOfPath;
    for (size_t i = 0; i < lines.size(); ++i)
        if (auto path = UpdateFileInfo::FromLine(lines[i]).m_strPath; path && !path->empty())
            lineOfPath.try_emplace(*path, i);

    ManifestChanges changes;
    std::set<std::string_view> seen;
    for (auto& entry : remote) {
        if (!entry.IsComplete() || entry.m_strPath->find("game_version.txt") != std::string::npos) continue;
        const std::string& path = *entry.m_strPath;
        if (!seen.insert(path).second) continue;
        auto line = lineOfPath.find(path);
        std::string oldMd5 =
            line == lineOfPath.end() ? "" : UpdateFileInfo::FromLine(lines[line->second]).m_strMd5.value_or("");
        if (*entry.m_strMd5 == oldMd5) continue;
        if (!oldMd5.empty()) {
            std::string& text = lines[line->second];
            text = path + "|" + *entry.m_strMd5 + (text.ends_with('\r') ? "\r" : "");
        } else {
            lines.push_back(path + "|" + *entry.m_strMd5);
        }
        changes.download.push_back(entry);
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) changes.localText += '\n';
        changes.localText += lines[i];
    }
    return changes;
}

}  // namespace kv
