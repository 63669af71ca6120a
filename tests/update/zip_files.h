#pragma once

#include <gtest/gtest.h>
#include <zip.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace kv::testing {

/// What a shell command printed on standard output.
inline std::string Shell(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    char block[4096];
    for (size_t n; (n = fread(block, 1, sizeof block, pipe)) > 0;) output.append(block, n);
    pclose(pipe);
    return output;
}

/// An archive written entry by entry with the library, so that its names can be anything; the entry named
/// linkName is marked as a symbolic link whose target is its content.
inline void WriteArchive(const std::filesystem::path& path,
                         const std::vector<std::pair<std::string, std::string>>& entries,
                         const std::string& linkName = {}) {
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(archive, nullptr);
    for (auto& [name, bytes] : entries) {
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE);
        ASSERT_GE(index, 0) << name;
        if (name == linkName)
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             (S_IFLNK | 0777u) << 16);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

}  // namespace kv::testing
