#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kv::testing {

/// A fresh folder under the system's temporary folder, removed with its contents when the test ends. Tests write
/// content folders and packages into it.
class ContentFolder {
public:
    ContentFolder();
    ContentFolder(const ContentFolder&) = delete;
    ~ContentFolder();

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(std::string_view relative) const { return m_path / relative; }
    /// Writes a file below the folder, making its folders.
    void Write(std::string_view relative, std::string_view bytes) const;
    std::string Read(std::string_view relative) const;

private:
    std::filesystem::path m_path;
};

/// The smallest byte strings that pass for files of these formats.
inline constexpr std::string_view kPngBytes{"\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16};
inline constexpr std::string_view kOggBytes{"OggS\0\2\0\0", 8};

}  // namespace kv::testing
