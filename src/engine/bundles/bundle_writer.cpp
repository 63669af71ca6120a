#include "engine/bundles/bundle_writer.h"

#include "base/error.h"
#include "engine/bundles/bundle.h"
#include "engine/bundles/json_values.h"

#include <zip.h>

#include <algorithm>

namespace kv::engine {
namespace {

// 1980-01-01 00:00 in the archive's own date form: the earliest it can hold, and the same on every machine.
constexpr zip_uint16_t kFixedDosTime = 0;
constexpr zip_uint16_t kFixedDosDate = (0 << 9) | (1 << 5) | 1;

/// An archive being written into memory.
class ZipWriter {
public:
    ZipWriter() {
        zip_error_t error;
        zip_error_init(&error);
        m_source = zip_source_buffer_create(nullptr, 0, 0, &error);
        if (m_source) m_archive = zip_open_from_source(m_source, ZIP_TRUNCATE, &error);
        std::string what = zip_error_strerror(&error);
        zip_error_fini(&error);
        if (!m_archive) {
            if (m_source) zip_source_free(m_source);
            throw Error("cannot make an archive ({})", what);
        }
        zip_source_keep(m_source);
    }
    ZipWriter(const ZipWriter&) = delete;
    ~ZipWriter() {
        if (m_archive) zip_discard(m_archive);
        zip_source_free(m_source);
    }

    /// Adds an entry; the bytes must stay alive until Finish.
    void Add(const std::string& path, const std::string& bytes) {
        zip_source_t* data = zip_source_buffer(m_archive, bytes.data(), bytes.size(), 0);
        if (!data) Fail(path);
        zip_int64_t index = zip_file_add(m_archive, path.c_str(), data, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(data);
            Fail(path);
        }
        auto entry = static_cast<zip_uint64_t>(index);
        if (zip_set_file_compression(m_archive, entry, ZIP_CM_DEFLATE, 9) != 0 ||
            zip_file_set_dostime(m_archive, entry, kFixedDosTime, kFixedDosDate, 0) != 0)
            Fail(path);
    }

    std::string Finish() {
        if (zip_close(m_archive) != 0) Fail("the archive");
        m_archive = nullptr;
        if (zip_source_open(m_source) != 0) throw Error("cannot read the written archive");
        zip_source_seek(m_source, 0, SEEK_END);
        zip_int64_t size = zip_source_tell(m_source);
        zip_source_seek(m_source, 0, SEEK_SET);
        std::string bytes(static_cast<size_t>(std::max<zip_int64_t>(size, 0)), '\0');
        zip_int64_t read = bytes.empty() ? 0 : zip_source_read(m_source, bytes.data(), bytes.size());
        zip_source_close(m_source);
        if (read != size) throw Error("cannot read the written archive");
        return bytes;
    }

private:
    [[noreturn]] void Fail(const std::string& what) {
        throw Error("cannot write {} into the archive ({})", what, zip_strerror(m_archive));
    }
    zip_source_t* m_source = nullptr;
    zip_t* m_archive = nullptr;
};

}  // namespace

void BundleWriter::AddAsset(std::string name, std::string path, AssetKind kind, std::string bytes) {
    if (path == Bundle::kIndexEntry) throw Error("bundle '{}': asset path '{}' is reserved", m_name, path);
    for (auto& asset : m_assets)
        if (asset.path == path) throw Error("bundle '{}': two assets have the path '{}'", m_name, path);
    m_assets.push_back({std::move(name), std::move(path), kind, std::move(bytes)});
}

std::string BundleWriter::Write() const {
    std::vector<const Asset*> ordered;
    for (auto& asset : m_assets) ordered.push_back(&asset);
    std::sort(ordered.begin(), ordered.end(), [](const Asset* a, const Asset* b) { return a->path < b->path; });

    Json index = {{"format", 1}, {"bundle", m_name}, {"dependencies", m_dependencies}, {"assets", Json::array()}};
    for (auto* asset : ordered)
        index["assets"].push_back({{"name", asset->name}, {"path", asset->path}, {"kind", KindName(asset->kind)}});
    std::string indexBytes = index.dump(1);

    ZipWriter archive;
    archive.Add(std::string(Bundle::kIndexEntry), indexBytes);
    for (auto* asset : ordered) archive.Add(asset->path, asset->bytes);
    return archive.Finish();
}

}  // namespace kv::engine
