#include "update/update_file_info.h"

#include "base/text.h"

#include <optional>
#include <unordered_map>
#include <utility>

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
    // One table of paths, so that each server entry costs one look-up: a local path keeps its first line and its
    // MD5, and every path is marked once the server has listed it.
    struct PathState {
        std::optional<size_t> localLine;
        std::string_view localMd5;
        bool listed = false;
    };
    std::vector<std::string> lines = text::Split(localText, '\n');
    std::vector<UpdateFileInfo> local(lines.size());
    std::unordered_map<std::string_view, PathState> paths;
    paths.reserve(lines.size() + remote.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        local[i] = UpdateFileInfo::FromLine(lines[i]);
        const auto& [path, md5] = local[i];
        if (path && !path->empty()) paths.try_emplace(*path, PathState{i, md5 ? std::string_view(*md5) : ""});
    }

    ManifestChanges changes;
    std::string appended;  // a line for each new path, each after its '\n'
    for (auto& entry : remote) {
        if (!entry.IsComplete() || entry.m_strPath->find("game_version.txt") != std::string::npos) continue;
        const std::string& path = *entry.m_strPath;
        const std::string& md5 = *entry.m_strMd5;
        auto& state = paths[path];
        if (std::exchange(state.listed, true) || md5 == state.localMd5) continue;
        if (state.localLine && !state.localMd5.empty()) {
            std::string& line = lines[*state.localLine];
            line = path + "|" + md5 + (line.ends_with('\r') ? "\r" : "");
        } else {
            appended.append("\n").append(path).append("|").append(md5);
        }
        changes.download.push_back(entry);
    }
    changes.localText.reserve(localText.size() + appended.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) changes.localText += '\n';
        changes.localText += lines[i];
    }
    changes.localText += appended;  // the split text has a line at least
    return changes;
}

}  // namespace kv
