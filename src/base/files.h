#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

/// Whole-file reads and writes. A file is replaced whole: written beside, flushed, renamed.
namespace kv::files {

namespace fs = std::filesystem;

/// The file's bytes; raises kv::Error naming the path when it cannot be read.
std::string Read(const fs::path& path);
/// The file's bytes, or nothing when it does not exist or cannot be read.
std::optional<std::string> TryRead(const fs::path& path);

/// Writes bytes to a file beside the target, flushes it and renames it over the target, so that a reader sees the
/// old file or the new one and never a part. Makes missing parent folders. Raises kv::Error on failure.
void WriteReplacing(const fs::path& path, std::string_view bytes);
/// A name beside the target for a file being written: the target's name, ".part", this process's id, '_' and a
/// count, so that a later start can tell what a process that is gone left half-written.
fs::path TemporaryBeside(const fs::path& target);
/// Removes, in the folder and below (links are not followed), the temporary files of TemporaryBeside that a
/// process no longer running left behind, as a kill in the middle of a write does. Gives the bytes removed.
uintmax_t RemoveHalfWritten(const fs::path& folder);
/// Renames a finished temporary file over the target in one step.
void ReplaceWith(const fs::path& finished, const fs::path& target);

/// Joins a relative path that comes from outside (a server, an archive, a manifest) onto a folder. Refuses, with
/// nothing, whatever would leave the folder: absolute paths, "..", drive letters, NUL bytes, empty names, and
/// links inside the folder that point out of it.
std::optional<fs::path> SafeJoin(const fs::path& folder, std::string_view relative);

/// Makes the folder when it is missing and writes and removes a file in it, since its permissions alone do not tell
/// (a disk mounted read-only, a privileged user). Raises kv::Error saying which folder cannot be used and why.
void MakeWritableFolder(const fs::path& folder);

/// Removes a folder's contents without following links out of it.
void RemoveContents(const fs::path& folder);

}  // namespace kv::files
