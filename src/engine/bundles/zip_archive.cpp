/*
 * Reads zip archives from a block of memory and builds new ones in memory through libzip. A reader
 * opens the archive in its constructor and then inflates one entry per Read. A writer is used in
 * order: construct, Add for each entry, then Finish, which closes the archive and copies the
 * result out of the source it was written to. Both take the same mutex, the reader while it opens
 * and the writer for its whole lifetime, so a thread that holds a ZipWriter must not construct a
 * ZipReader or a second writer, or it would wait on itself.
 */
#include "engine/bundles/zip_archive.h"

#include "base/error.h"

#include <zip.h>

#include <algorithm>

namespace kv::engine {
namespace {

// Entries larger than this are refused before they are inflated, so a crafted archive cannot exhaust memory.
constexpr zip_uint64_t kMaximumEntrySize = zip_uint64_t{1} << 30;

// 1980-01-01 00:00 in the archive's own date form: the earliest it can hold, and the same on every machine.
constexpr zip_uint16_t kFixedDosTime = 0;
// Packed as years since 1980, month and day: 0 | 32 | 1 = 33.
constexpr zip_uint16_t kFixedDosDate = (0 << 9) | (1 << 5) | 1;

std::mutex& TimeZoneTurn() {
    static std::mutex turn;
    return turn;
}

}  // namespace

// libzip reads the buffer in place (the 0 means it does not free it), so the bytes must outlive
// the reader.
ZipReader::ZipReader(std::string_view bytes) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source) {
        std::lock_guard turn(TimeZoneTurn());
        m_archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    }
    // A failed open leaves the source with the caller, while a successful one hands it to the
    // archive. The message is copied before zip_error_fini, which releases its text.
    if (!m_archive) {
        if (source) zip_source_free(source);
        std::string what = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw Error("not a readable zip archive ({})", what);
    }
    zip_error_fini(&error);
}

ZipReader::~ZipReader() { zip_discard(m_archive); }

std::string ZipReader::Read(const std::string& entry) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(m_archive, entry.c_str(), 0, &stat) != 0) throw Error("the archive has no entry '{}'", entry);
    // The stated size is checked before the buffer is allocated from it; exactly 1 << 30 bytes
    // still passes.
    if (!(stat.valid & ZIP_STAT_SIZE) || stat.size > kMaximumEntrySize) throw Error("entry '{}' is too large", entry);
    zip_file_t* file = zip_fopen_index(m_archive, stat.index, 0);
    if (!file) throw Error("entry '{}' cannot be opened ({})", entry, zip_strerror(m_archive));
    std::string bytes(static_cast<size_t>(stat.size), '\0');
    size_t total = 0;
    // Read to the end, one byte past the stated size: the checksum is checked there, and a longer entry shows.
    for (;;) {
        char spare;
        bool inside = total < bytes.size();
        zip_int64_t got = zip_fread(file, inside ? bytes.data() + total : &spare, inside ? bytes.size() - total : 1);
        if (got < 0) {
            std::string what = zip_error_strerror(zip_file_get_error(file));
            zip_fclose(file);
            throw Error("entry '{}' is damaged ({})", entry, what);
        }
        // With a stated size of 5, the sixth byte is asked for through spare: 0 means the end and
        // total stays 5, while 1 makes total 6 and the length check below raises. An early end
        // leaves total short and raises too.
        if (got == 0 || !inside) {
            total += static_cast<size_t>(got);
            break;
        }
        total += static_cast<size_t>(got);
    }
    zip_fclose(file);
    if (total != bytes.size()) throw Error("entry '{}' has the wrong length", entry);
    return bytes;
}

ZipWriter::ZipWriter() : m_turn(TimeZoneTurn()) {
    zip_error_t error;
    zip_error_init(&error);
    m_source = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (m_source) m_archive = zip_open_from_source(m_source, ZIP_TRUNCATE, &error);
    std::string what = zip_error_strerror(&error);
    zip_error_fini(&error);
    // The destructor does not run when a constructor throws, so the source is released here.
    if (!m_archive) {
        if (m_source) zip_source_free(m_source);
        throw Error("cannot make an archive ({})", what);
    }
    // Closing or discarding the archive drops its reference to the source; this extra one keeps
    // the written bytes readable in Finish and is released by the destructor.
    zip_source_keep(m_source);
}

ZipWriter::~ZipWriter() {
    if (m_archive) zip_discard(m_archive);
    zip_source_free(m_source);
}

void ZipWriter::Add(const std::string& path, const std::string& bytes) {
    zip_source_t* data = zip_source_buffer(m_archive, bytes.data(), bytes.size(), 0);
    if (!data) Fail(path);
    zip_int64_t index = zip_file_add(m_archive, path.c_str(), data, ZIP_FL_ENC_UTF_8);
    // The archive owns data only once the add succeeds. A path already present fails here, as no
    // overwrite flag is given.
    if (index < 0) {
        zip_source_free(data);
        Fail(path);
    }
    auto entry = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(m_archive, entry, ZIP_CM_DEFLATE, 9) != 0 ||
        zip_file_set_dostime(m_archive, entry, kFixedDosTime, kFixedDosDate, 0) != 0)
        Fail(path);
}

std::string ZipWriter::Finish() {
    if (zip_close(m_archive) != 0) Fail("the archive");
    // zip_close has freed the archive, so the destructor must not discard it; no Add or second
    // Finish may follow. When the close fails, the pointer stays set for the destructor.
    m_archive = nullptr;
    if (zip_source_open(m_source) != 0) throw Error("cannot read the written archive");
    zip_source_seek(m_source, 0, SEEK_END);
    zip_int64_t size = zip_source_tell(m_source);
    zip_source_seek(m_source, 0, SEEK_SET);
    // A failed tell gives -1: the buffer is then empty, read is 0, and the comparison with size
    // raises.
    std::string bytes(static_cast<size_t>(std::max<zip_int64_t>(size, 0)), '\0');
    zip_int64_t read = bytes.empty() ? 0 : zip_source_read(m_source, bytes.data(), bytes.size());
    zip_source_close(m_source);
    if (read != size) throw Error("cannot read the written archive");
    return bytes;
}

void ZipWriter::Fail(const std::string& what) {
    throw Error("cannot write {} into the archive ({})", what, zip_strerror(m_archive));
}

}  // namespace kv::engine
