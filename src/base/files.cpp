/*
 * Reads and replaces whole files, joins outside paths onto a folder, and prepares or empties
 * folders. WriteReplacing fills a file named by TemporaryBeside and passes it to ReplaceWith;
 * RemoveHalfWritten recognises leftovers by that same name pattern, so the two must change
 * together. Read, the writers and the folder check raise Error on failure, while TryRead and
 * SafeJoin answer with nothing.
 */
#include "base/files.h"

#include "base/error.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <regex>
#include <system_error>

namespace kv::files {

std::optional<std::string> TryRead(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes;
    in.seekg(0, std::ios::end);
    auto size = in.tellg();
    if (size < 0) return std::nullopt;
    bytes.resize(static_cast<size_t>(size));
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Reading fewer bytes than were measured sets the fail state, so a file that shrank in between
    // gives nothing rather than a part. An empty file gives an empty string.
    if (!in) return std::nullopt;
    return bytes;
}

std::string Read(const fs::path& path) {
    auto bytes = TryRead(path);
    if (!bytes) throw Error("cannot read {}", path.string());
    return std::move(*bytes);
}

void ReplaceWith(const fs::path& finished, const fs::path& target) {
    std::error_code error;
    fs::rename(finished, target, error);
    if (error) throw Error("cannot replace {}: {}", target.string(), error.message());
}

fs::path TemporaryBeside(const fs::path& target) {
    // For "a.json" in process 412 the first name is "a.json.part412_0", the next
    // "a.json.part412_1". The counter is atomic so that two threads do not get the same name.
    static std::atomic<unsigned> counter{0};
    auto temporary = target;
    temporary += ".part" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    return temporary;
}

namespace {

/// The process id in a name of TemporaryBeside, or nothing for any other name.
std::optional<pid_t> WriterOf(const std::string& name) {
    // Nine digits at most keep the number within a 32-bit process id, and the end anchor passes
    // over names such as "a.part12_3.txt".
    static const std::regex pattern(R"(\.part([0-9]{1,9})_[0-9]+$)");
    std::smatch match;
    if (!std::regex_search(name, match, pattern)) return std::nullopt;
    return static_cast<pid_t>(std::stol(match[1].str()));
}

// Signal 0 delivers nothing and only tests whether the process exists; EPERM means it does but
// belongs to someone else. This process counts as running, so its own writes in progress are kept.
bool Running(pid_t process) { return process == getpid() || ::kill(process, 0) == 0 || errno == EPERM; }

}  // namespace

uintmax_t RemoveHalfWritten(const fs::path& folder) {
    uintmax_t removed = 0;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        auto writer = WriterOf(it->path().filename().string());
        if (!writer || Running(*writer)) continue;
        // The size has to be taken before the removal, after which there is no file to ask.
        const uintmax_t size = it->file_size(error);
        if (fs::remove(it->path(), error)) removed += size;
    }
    return removed;
}

void WriteReplacing(const fs::path& path, std::string_view bytes) {
    std::error_code error;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), error);
    const auto temporary = TemporaryBeside(path);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw Error("cannot write {}", path.string());
    size_t written = 0;
    // One write may take fewer bytes than it was given, so the loop goes on from where the last
    // one stopped.
    while (written < bytes.size()) {
        auto n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // incomplete contents.
    bool ok = written == bytes.size() && ::fsync(fd) == 0;
    // close stands first in the condition so that the descriptor is closed even when the write has
    // failed.
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        fs::remove(temporary, error);
        throw Error("cannot write {}", path.string());
    }
    ReplaceWith(temporary, path);
}

std::optional<fs::path> SafeJoin(const fs::path& folder, std::string_view relative) {
    if (relative.empty() || relative.find('\0') != std::string_view::npos) return std::nullopt;
    fs::path tail;
    size_t start = 0;
    // Both slashes separate names, and empty names and "." are skipped, so "a//./b" becomes "a/b".
    // The bound includes the size itself because a trailing slash leaves one last empty name
    // there.
    while (start <= relative.size()) {
        auto end = relative.find_first_of("/\\", start);
        auto name = relative.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (start == 0 && name.empty()) return std::nullopt;  // absolute
        if (name == "..") return std::nullopt;
        if (name.find(':') != std::string_view::npos) return std::nullopt;  // drive letters, streams
        if (!name.empty() && name != ".") tail /= std::string(name);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // A path such as "./" names only the folder itself and is refused.
    if (tail.empty()) return std::nullopt;
    // A link already inside the folder must not lead out of it.
    std::error_code error;
    // Links are resolved in the part of the path that exists and the rest is kept as written, so
    // the target need not exist yet.
    auto base = fs::weakly_canonical(folder, error);
    if (error) return std::nullopt;
    if (!base.has_filename()) base = base.parent_path();  // "dir/" names the same folder as "dir"
    auto resolved = fs::weakly_canonical(base / tail, error);
    if (error) return std::nullopt;
    // Compared name by name, not as text: "/data/pak2/x" does not count as inside "/data/pak",
    // though the strings share a prefix.
    auto [baseEnd, resolvedAt] = std::mismatch(base.begin(), base.end(), resolved.begin(), resolved.end());
    if (baseEnd != base.end()) return std::nullopt;
    return folder / tail;
}

void MakeWritableFolder(const fs::path& folder) {
    auto refuse = [&](std::string_view why) { throw Error("the folder {} cannot be used: {}", folder.string(), why); };
    // "dir/" of a file would read as a missing folder
    const fs::path plain = folder.has_filename() ? folder : folder.parent_path();
    std::error_code error;
    if (!fs::exists(fs::symlink_status(plain, error))) {
        fs::create_directories(plain, error);
        if (error) refuse(error.message());
    }
    if (!fs::is_directory(plain, error)) refuse("it is a file");
    const auto probe = TemporaryBeside(plain / ".probe");
    // O_EXCL makes the open fail if the name is already there, so the probe does not overwrite an
    // existing file.
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) refuse(std::strerror(errno));
    const bool written = ::write(fd, "x", 1) == 1;
    // Saved at once, since close and remove may change errno before the reason is reported.
    const int cause = errno;
    ::close(fd);
    fs::remove(probe, error);
    if (!written) refuse(std::strerror(cause));
}

void RemoveContents(const fs::path& folder) {
    std::error_code error;
    // The status is that of the path itself, so a folder that is a link is left alone along with
    // what it points to.
    if (!fs::is_directory(fs::symlink_status(folder, error))) return;
    for (auto& entry : fs::directory_iterator(folder, error))
        fs::remove_all(entry.path(), error);  // remove_all does not follow links
}

}  // namespace kv::files
