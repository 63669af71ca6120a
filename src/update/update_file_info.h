#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

/// One entry of the resource manifest "files.txt": a path and the MD5 of that file's bytes. A line that does not
/// split at '|' into exactly two parts holds no entry, and both stay unset.
struct UpdateFileInfo {
    std::optional<std::string> m_strPath;
    std::optional<std::string> m_strMd5;

    /// Reads one manifest line; every '\r' in it is ignored and no space is trimmed.
    static UpdateFileInfo FromLine(std::string_view line);
    /// Whether both parts are there and neither is empty.
    bool IsComplete() const { return m_strPath && m_strMd5 && !m_strPath->empty() && !m_strMd5->empty(); }
};

/// The entries of every non-empty line of a manifest, in file order; lines are separated by '\n'.
std::vector<UpdateFileInfo> ReadManifest(std::string_view text);

/// What the comparison of the local manifest with the server's finds.
struct ManifestChanges {
    /// The entries to download, in the server's order: complete ones whose MD5 differs from the local line's.
    std::vector<UpdateFileInfo> download;
    /// The local text with the new MD5 on each changed path's first line, and a line appended for each new path;
    /// every other line is kept as it was.
    std::string localText;
};

/// Compares in time linear in both lengths. Entries whose path contains "game_version.txt" are never downloaded;
/// a path the server lists twice counts once, as first listed. The entries to download are moved out of `remote`.
ManifestChanges CompareManifests(std::string_view localText, std::vector<UpdateFileInfo> remote);

}  // namespace kv
