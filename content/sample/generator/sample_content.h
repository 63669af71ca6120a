#pragma once

#include <filesystem>

namespace kv::sample {

/// Writes the sample game's generated content as a content root (bundle folders, copied files and the map's data
/// script) into `root`, replacing what an earlier run left in its `bundles/`, `files/` and `lua/`.
void WriteSampleContent(const std::filesystem::path& root);

}  // namespace kv::sample
