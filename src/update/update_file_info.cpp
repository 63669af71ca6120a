#include "update/update_file_info.h"

#include "base/text.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <list>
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

/// A local manifest line as `UpdateFileInfo::FromLine` reads it, with its parts as views rather than copies.
struct LocalLine {
    std::string_view text;  // as it stands, without its '\n'
    std::string_view path;  // empty when the line holds no entry
    std::string_view md5;
    size_t newEntry = 0;  // one past the index of the download entry whose MD5 replaces this one; 0 if none
    bool listed = false;  // whether the server has listed the path (kept on its first line only)
};

/// Reads a local line. Its parts are views into the line when every '\r' is at its end, as in a file with CRLF
/// lines; a line with one inside is read by FromLine into `copies`, whose elements never move.
LocalLine ReadLocalLine(std::string_view line, std::list<UpdateFileInfo>& copies) {
    LocalLine local{.text = line};
    const std::string_view bare = line.substr(0, line.find_last_not_of('\r') + 1);
    if (bare.find('\r') != std::string_view::npos) {
        const auto& [path, md5] = copies.emplace_back(UpdateFileInfo::FromLine(line));
        if (path) {
            local.path = *path;
            local.md5 = *md5;
        }
        return local;
    }
    const size_t bar = bare.find('|');
    if (bar != std::string_view::npos && bare.find('|', bar + 1) == std::string_view::npos) {
        local.path = bare.substr(0, bar);
        local.md5 = bare.substr(bar + 1);
    }
    return local;
}

/// Paths to entry numbers (never 0) in one open-addressed array of small slots, sized once: adding a path allocates
/// nothing, and a look-up whose slot was fetched ahead does not wait for memory. The table keeps no text of its own;
/// `pathOf` gives an entry's path from where it already lies.
class PathTable {
public:
    explicit PathTable(size_t capacity) : m_slots(std::bit_ceil(capacity * 2 + 2)) {}

    static size_t Hash(std::string_view path) { return std::hash<std::string_view>{}(path); }
    /// Calls `visit(i, hash)` for each i below `count`, in order, with the hash of `pathAt(i)`. Paths are hashed a
    /// few items ahead and their slots asked for meanwhile, so that the table's size does not make a look-up wait.
    template <class PathAt, class Visit>
    void VisitHashed(size_t count, const PathAt& pathAt, const Visit& visit) const {
        constexpr size_t kLookAhead = 8;
        size_t hashes[kLookAhead] = {};
        const auto hashAhead = [&](size_t i) {
            hashes[i % kLookAhead] = Hash(pathAt(i));
            __builtin_prefetch(&m_slots[hashes[i % kLookAhead] & (m_slots.size() - 1)]);
        };
        for (size_t i = 0; i < std::min(kLookAhead, count); ++i) hashAhead(i);
        for (size_t i = 0; i < count; ++i) {
            const size_t hash = hashes[i % kLookAhead];
            if (i + kLookAhead < count) hashAhead(i + kLookAhead);
            visit(i, hash);
        }
    }

    /// The entry number of a path already in the table; otherwise 0, and the path is added as `entry`.
    template <class PathOf>
    uint32_t FindOrAdd(std::string_view path, size_t hash, uint32_t entry, const PathOf& pathOf) {
        const size_t mask = m_slots.size() - 1;
        const auto tag = static_cast<uint32_t>(hash >> 32);
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = m_slots[i];
            if (slot.entry == 0) {
                slot = {tag, entry};
                return 0;
            }
            if (slot.tag == tag && pathOf(slot.entry) == path) return slot.entry;
        }
    }

private:
    struct Slot {
        uint32_t tag = 0;  // the hash's high half, which the slot's position does not give
        uint32_t entry = 0;
    };
    std::vector<Slot> m_slots;
};

}  // namespace

ManifestChanges CompareManifests(std::string_view localText, std::vector<UpdateFileInfo> remote) {
    // One table of paths, so that each server entry costs one look-up. Entry numbers 1 to local.size() are the
    // first local lines of their paths; the numbers above are server entries with paths of their own, counted by
    // where they stand in the download list that `remote` is compacted into.
    std::list<UpdateFileInfo> copies;
    const auto lines = text::SplitViews(localText, '\n');
    std::vector<LocalLine> local;
    local.reserve(lines.size());
    for (std::string_view line : lines) local.push_back(ReadLocalLine(line, copies));
    const size_t firstRemoteEntry = local.size() + 1;
    const auto pathOf = [&](uint32_t entry) -> std::string_view {
        return entry < firstRemoteEntry ? local[entry - 1].path : *remote[entry - firstRemoteEntry].m_strPath;
    };
    PathTable paths(local.size() + remote.size());
    paths.VisitHashed(
        local.size(), [&](size_t i) { return local[i].path; },
        [&](size_t i, size_t hash) {
            if (!local[i].path.empty()) paths.FindOrAdd(local[i].path, hash, static_cast<uint32_t>(i + 1), pathOf);
        });

    // The entries to download are moved to the front of `remote` as they are found, in their order, so that the
    // list handed back is the server's own, with no second list of them built. Positions past `kept` are not
    // read again but for the look-ahead, which stays ahead of every move.
    size_t kept = 0;
    std::vector<bool> appends(remote.size());  // by download position: whether the entry adds a local line
    size_t addedSize = 0;
    const auto remotePath = [&remote](size_t i) {
        return remote[i].m_strPath ? std::string_view(*remote[i].m_strPath) : std::string_view();
    };
    paths.VisitHashed(remote.size(), remotePath, [&](size_t i, size_t hash) {
        UpdateFileInfo& entry = remote[i];
        if (!entry.IsComplete() || entry.m_strPath->find("game_version.txt") != std::string::npos) return;
        const std::string& path = *entry.m_strPath;
        const std::string& md5 = *entry.m_strMd5;
        const uint32_t found = paths.FindOrAdd(path, hash, static_cast<uint32_t>(firstRemoteEntry + kept), pathOf);
        if (found >= firstRemoteEntry) return;  // listed before
        if (found) {
            LocalLine& line = local[found - 1];
            if (std::exchange(line.listed, true) || md5 == line.md5) return;
            if (line.md5.empty())
                appends[kept] = true;
            else
                line.newEntry = kept + 1;
        } else {
            appends[kept] = true;
        }
        addedSize += path.size() + md5.size() + 2;
        if (kept != i) remote[kept] = std::move(entry);
        ++kept;
    });

    // The new local text, written once into room reserved for it: each local line as it was or with its new MD5,
    // then a line for each new path (the split text has a line at least).
    ManifestChanges changes;
    std::string& out = changes.localText;
    out.reserve(localText.size() + addedSize);
    for (size_t i = 0; i < local.size(); ++i) {
        if (i) out += '\n';
        const LocalLine& line = local[i];
        if (!line.newEntry) {
            out += line.text;
            continue;
        }
        const UpdateFileInfo& entry = remote[line.newEntry - 1];
        out.append(*entry.m_strPath).append(1, '|').append(*entry.m_strMd5);
        if (line.text.ends_with('\r')) out += '\r';
    }
    for (size_t i = 0; i < kept; ++i)
        if (appends[i]) out.append(1, '\n').append(*remote[i].m_strPath).append(1, '|').append(*remote[i].m_strMd5);
    remote.erase(remote.begin() + static_cast<std::ptrdiff_t>(kept), remote.end());
    changes.download = std::move(remote);
    return changes;
}

}  // namespace kv
