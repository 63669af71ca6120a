#pragma once

#include <filesystem>

namespace kv::sample {

/// Writes the sample game's generated content as a content root (bundle folders and copied files) into `root`,
/// replacing what an earlier run left in its `bundles/` and `files/`.
void WriteSampleContent(const std::filesystem::path& root);

}  // namespace kv::sample
