#pragma once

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
/// Renames a finished temporary file over the target in one step.
void ReplaceWith(const fs::path& finished, const fs::path& target);

/// Joins a relative path that comes from outside (a server, an archive, a manifest) onto a folder. Refuses, with
/// nothing, whatever would leave the folder: absolute paths, "..", drive letters, NUL bytes, empty names, and
/// links inside the folder that point out of it.
std::optional<fs::path> SafeJoin(const fs::path& folder, std::string_view relative);

/// Removes a folder's contents without following links out of it.
void RemoveContents(const fs::path& folder);

}  // namespace kv::files
