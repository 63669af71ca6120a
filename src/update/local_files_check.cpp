/*
 * Compares the files listed in a local manifest with those in the bundle folder and answers the
 * entries that do not fit. Check reads the stamps of an earlier run, walks the manifest and hashes
 * a present file only when its size and time do not match its stamp. The stamps that hold are
 * gathered in a new map, which replaces the stored one if the two differ.
 */
#include "update/local_files_check.h"

#include "base/files.h"
#include "base/log.h"
#include "base/text.h"
#include "update/md5.h"

#include <fmt/format.h>

#include <chrono>

namespace kv {
namespace {

namespace fs = std::filesystem;

/// A change younger than this may share its time with a later one.
constexpr auto kSettled = std::chrono::seconds(2);

// Counts from the file clock's own epoch, which the C++ standard leaves open, so the number only
// serves for comparison with others made here.
int64_t TimeOf(fs::file_time_type time) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
}

}  // namespace

LocalFilesCheck::LocalFilesCheck(fs::path bundleFolder, fs::path stampFile)
    : m_bundle(std::move(bundleFolder)), m_stampFile(std::move(stampFile)) {}

std::vector<DamagedFile> LocalFilesCheck::Check(std::string_view localManifest,
                                                const std::map<std::string, std::string, std::less<>>& packaged) {
    const auto stamps = ReadStamps();
    std::map<std::string, Stamp, std::less<>> kept;
    // Taken before the first file is hashed, so a file written during the walk is too young as
    // well and gets no stamp.
    const int64_t settled = TimeOf(fs::file_time_type::clock::now() - kSettled);
    std::vector<DamagedFile> damaged;
    for (auto& entry : ReadManifest(localManifest)) {
        if (!entry.IsComplete() || entry.m_strPath->find("game_version.txt") != std::string::npos) continue;
        const std::string& path = *entry.m_strPath;
        auto file = files::SafeJoin(m_bundle, path);
        if (!file) continue;  // never written there, so never read from there
        std::error_code error;
        const auto status = fs::status(*file, error);
        if (!fs::exists(status)) {
            // A missing file is in order only if the package lists the same MD5.
            auto listed = packaged.find(path);
            if (listed == packaged.end() || listed->second != *entry.m_strMd5)
                damaged.push_back({entry, "it is missing from the bundle folder and the package has another one"});
            continue;
        }
        // Read before hashing: if the file is written meanwhile, its time moves on and the stamp
        // no longer matches at the next check.
        const Stamp stamp{fs::is_regular_file(status) ? fs::file_size(*file, error) : 0,
                          TimeOf(fs::last_write_time(*file, error))};
        auto known = stamps.find(path);
        if (known != stamps.end() && known->second == stamp) {
            kept.emplace(path, stamp);
            continue;
        }
        std::string md5;
        try {
            md5 = MD5::md5file(*file);
        } catch (const std::exception& e) {
            // The error text takes the digest's place and matches no MD5, so an unreadable file is
            // reported as damaged and the walk goes on.
            md5 = e.what();
        }
        if (md5 == *entry.m_strMd5) {
            // A right file changed one second before the check is accepted but hashed again next
            // time; one changed ten seconds before is remembered.
            if (stamp.time < settled) kept.emplace(path, stamp);
            continue;
        }
        auto listed = packaged.find(path);
        damaged.push_back({entry, "its bytes are not the listed ones",
                           listed != packaged.end() && listed->second == *entry.m_strMd5});
    }
    // If nothing changed, nothing is written. Stamps of files no longer listed drop out, as they
    // never reach the new map.
    if (kept != stamps) WriteStamps(kept);
    return damaged;
}

std::map<std::string, LocalFilesCheck::Stamp, std::less<>> LocalFilesCheck::ReadStamps() const {
    std::map<std::string, Stamp, std::less<>> stamps;
    auto text = files::TryRead(m_stampFile);
    if (!text) return stamps;
    for (auto& line : text::Split(*text, '\n')) {
        // path|size|time, the path being everything before the last two bars
        auto timeBar = line.rfind('|');
        // "a|b.bin|120|77" gives the path "a|b.bin", size 120 and time 77. A bar at position 0 is
        // ruled out first, since 0 - 1 would wrap round and search the whole line.
        auto sizeBar = timeBar == std::string::npos || timeBar == 0 ? std::string::npos : line.rfind('|', timeBar - 1);
        if (sizeBar == std::string::npos) continue;
        auto size = text::ParseInt(std::string_view(line).substr(sizeBar + 1, timeBar - sizeBar - 1));
        auto time = text::ParseInt(std::string_view(line).substr(timeBar + 1));
        if (size && time && *size >= 0)
            stamps[line.substr(0, sizeBar)] = {static_cast<uintmax_t>(*size), static_cast<int64_t>(*time)};
    }
    return stamps;
}

void LocalFilesCheck::WriteStamps(const std::map<std::string, Stamp, std::less<>>& stamps) const {
    std::string text;
    for (auto& [path, stamp] : stamps) text += fmt::format("{}|{}|{}\n", path, stamp.size, stamp.time);
    try {
        files::WriteReplacing(m_stampFile, text);
    } catch (const std::exception& e) {
        // Only the next start's speed depends on it.
        log::Warning("{}", e.what());
    }
}

}  // namespace kv
