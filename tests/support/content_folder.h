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

/// The smallest byte strings that pass for files of these formats; the image is a real one-pixel white PNG, since
/// bundles decode their images.
inline constexpr std::string_view kPngBytes{
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x06\x00"
    "\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0b\x49\x44\x41\x54\x78\x9c\x63\xf8\x0f\x04\x00\x09\xfb\x03\xfd\xfb"
    "\x5e\x6b\x2b\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    68};
inline constexpr std::string_view kOggBytes{"OggS\0\2\0\0", 8};

}  // namespace kv::testing
