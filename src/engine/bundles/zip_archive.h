#pragma once

// Private to the bundle layer: zip archives read from and written into memory.
#include <mutex>
#include <string>
#include <string_view>

struct zip;
struct zip_source;

namespace kv::engine {

/// A zip archive read from memory; each entry is read whole, and its checksum is checked as it reaches the end.
class ZipReader {
public:
    /// Raises kv::Error for bytes that are no readable archive.
    explicit ZipReader(std::string_view bytes);
    ZipReader(const ZipReader&) = delete;
    ~ZipReader();

    /// The entry's bytes; raises kv::Error for a missing, oversized or damaged entry.
    std::string Read(const std::string& entry);

private:
    zip* m_archive = nullptr;
};

/// A zip archive written into memory, with every entry deflated and dated 1980-01-01 so that the same entries give
/// the same bytes.
class ZipWriter {
public:
    ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ~ZipWriter();

    /// Adds an entry; the bytes must stay alive until Finish.
    void Add(const std::string& path, const std::string& bytes);
    std::string Finish();

private:
    [[noreturn]] void Fail(const std::string& what);

    // The archive library converts entry dates through the C library's time zone state, which is not safe to use
    // from two threads at once: opening and writing archives take turns.
    std::unique_lock<std::mutex> m_turn;
    zip_source* m_source = nullptr;
    zip* m_archive = nullptr;
};

}  // namespace kv::engine
