/*
 * Gives a test its own folder on disk, named from the process id and a running counter, so neither
 * parallel test processes nor two folders in one process share a path.
 */
#include "support/content_folder.h"

#include <unistd.h>
#include <atomic>
#include <fstream>
#include <sstream>

namespace kv::testing {

ContentFolder::ContentFolder() {
    static std::atomic<int> counter{0};
    m_path = std::filesystem::temp_directory_path() /
             ("kv-content-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // A process id can come round again, so what an earlier run left under this name goes first.
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
}

ContentFolder::~ContentFolder() {
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
}

void ContentFolder::Write(std::string_view relative, std::string_view bytes) const {
    auto file = m_path / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ContentFolder::Read(std::string_view relative) const {
    std::ifstream in(m_path / relative, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace kv::testing
