#include "update/update_file_info.h"

#include "base/text.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <optional>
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

namespace {

/// What the comparison knows of one path: its first local line and MD5, and whether the server has listed it.
struct PathState {
    std::optional<size_t> localLine;
    std::string_view localMd5;
    bool listed = false;
};

/// Paths to their states in one open-addressed array of small slots, sized once: adding a path allocates
/// nothing, and a look-up whose slot was fetched ahead does not wait for memory.
class PathTable {
public:
    explicit PathTable(size_t capacity) : m_slots(std::bit_ceil(capacity * 2 + 2)) { m_states.reserve(capacity); }

    static size_t Hash(std::string_view path) { return std::hash<std::string_view>{}(path); }
    void Prefetch(size_t hash) const { __builtin_prefetch(&m_slots[hash & (m_slots.size() - 1)]); }

    /// The state of a path, added unlisted when it is new; the path's text must outlive the table.
    PathState& Find(std::string_view path, size_t hash) {
        const size_t mask = m_slots.size() - 1;
        const auto tag = static_cast<uint32_t>(hash >> 32);
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = m_slots[i];
            if (slot.state == 0) {
                m_states.push_back({path, {}});
                slot = {tag, static_cast<uint32_t>(m_states.size())};
                return m_states.back().second;
            }
            if (slot.tag != tag) continue;
            auto& [key, state] = m_states[slot.state - 1];
            if (key == path) return state;
        }
    }

private:
    struct Slot {
        uint32_t tag = 0;    // the hash's high half, which the slot's position does not give
        uint32_t state = 0;  // one past the index in m_states; 0 for an empty slot
    };
    std::vector<Slot> m_slots;
    std::vector<std::pair<std::string_view, PathState>> m_states;
};

}  // namespace

ManifestChanges CompareManifests(std::string_view localText, std::vector<UpdateFileInfo> remote) {
    // One table of paths, so that each server entry costs one look-up: a local path keeps its first line and its
    // MD5, and every path is marked once the server has listed it.
    std::vector<std::string> lines = text::Split(localText, '\n');
    std::vector<UpdateFileInfo> local(lines.size());
    PathTable paths(lines.size() + remote.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        local[i] = UpdateFileInfo::FromLine(lines[i]);
        const auto& [path, md5] = local[i];
        if (!path || path->empty()) continue;
        PathState& state = paths.Find(*path, PathTable::Hash(*path));
        if (!state.localLine) state = {i, md5 ? std::string_view(*md5) : ""};
    }

    // Each look-up's slot is asked for a few entries ahead, so that the table's size does not make it wait.
    constexpr size_t kLookAhead = 8;
    size_t hashes[kLookAhead] = {};
    const auto hashOf = [&remote](size_t i) { return remote[i].m_strPath ? PathTable::Hash(*remote[i].m_strPath) : 0; };
    for (size_t i = 0; i < std::min(kLookAhead, remote.size()); ++i) hashes[i] = hashOf(i);

    // The entries to download, and whether each adds a line; moved out once the table's views are no longer read.
    std::vector<std::pair<size_t, bool>> changed;
    size_t appendedSize = 0;
    for (size_t i = 0; i < remote.size(); ++i) {
        const size_t hash = std::exchange(hashes[i % kLookAhead], 0);
        if (i + kLookAhead < remote.size()) paths.Prefetch(hashes[i % kLookAhead] = hashOf(i + kLookAhead));
        const UpdateFileInfo& entry = remote[i];
        if (!entry.IsComplete() || entry.m_strPath->find("game_version.txt") != std::string::npos) continue;
        const std::string& path = *entry.m_strPath;
        const std::string& md5 = *entry.m_strMd5;
        auto& state = paths.Find(path, hash);
        if (std::exchange(state.listed, true) || md5 == state.localMd5) continue;
        const bool appends = !state.localLine || state.localMd5.empty();
        if (appends) {
            appendedSize += path.size() + md5.size() + 2;
        } else {
            std::string& line = lines[*state.localLine];
            line = path + "|" + md5 + (line.ends_with('\r') ? "\r" : "");
        }
        changed.emplace_back(i, appends);
    }

    ManifestChanges changes;
    changes.localText.reserve(localText.size() + appendedSize + lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) changes.localText += '\n';
        changes.localText += lines[i];
    }
    // A line for each new path, after the local ones (the split text has a line at least).
    for (auto [i, appends] : changed)
        if (appends)
            changes.localText.append("\n").append(*remote[i].m_strPath).append("|").append(*remote[i].m_strMd5);
    changes.download.reserve(changed.size());
    for (auto [i, appends] : changed) changes.download.push_back(std::move(remote[i]));
    return changes;
}

}  // namespace kv
