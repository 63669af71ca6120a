/*
 * Packs a folder tree into numbered zip archives with libzip and unpacks an archive into a folder.
 * CreateZipFile takes the packing lock, resets the static state and calls CompressZip once per
 * archive; each pass walks the whole tree again, skips the paths already packed and adds nothing
 * more once the byte count passes the limit. The pass that adds nothing ends the run. UnZipFile
 * uses none of that state: Unpack checks and writes the entries one by one in archive order.
 * Inside, failures travel as exceptions; CreateZipFile and UnZipFile turn those of the packing and
 * unpacking steps into an error text.
 */
#include "update/compress_util.h"

#include "base/error.h"
#include "base/files.h"
#include "base/log.h"
#include "engine/core/engine.h"
#include "framework/core/app_const.h"

#include <zip.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>

namespace kv {
namespace {

namespace fs = std::filesystem;

// Used only to count bytes against the archive limit; libzip reads the files itself.
constexpr long long kPackBlock = 4096;
constexpr size_t kUnpackBlock = 2048;

/// One packing run at a time: its state is static.
std::mutex& PackingTurn() {
    static std::mutex turn;
    return turn;
}

// Copies the text, which belongs to the archive handle, so it must be called before that handle is
// discarded.
std::string ZipError(zip_t* archive) { return zip_strerror(archive); }

/// The name of a packed file inside its archive: its path below the packaged asset folder (or below the folder
/// being packed, when it lies elsewhere), without the platform folders, and never absolute.
std::string EntryName(const std::string& file, const std::string& dicPath) {
    // With the asset path "/game/Data/StreamingAssets", packaged is "/game", two levels up. The
    // file "/game/Data/ANDROID/a.bin" then becomes "/Data/ANDROID/a.bin", "/Data/a.bin" and at
    // last "Data/a.bin".
    std::string name = file;
    std::string packaged;
    if (engine::Engine::Running() && AppConst::Instance().STREAMING_ASSETS_PATH())
        packaged = fs::path(*AppConst::Instance().STREAMING_ASSETS_PATH()).parent_path().parent_path().string();
    // The added "/" keeps "/game2/x" from counting as below "/game". Both branches leave a leading
    // slash on the name, so that a platform folder at its very start still matches "/IOS/".
    if (!packaged.empty() && name.starts_with(packaged + "/"))
        name.erase(0, packaged.size());
    else
        name = "/" + fs::relative(file, dicPath).generic_string();
    // A platform folder goes, its neighbours stay apart.
    for (std::string_view platform : {"\\ANDROID\\", "\\IOS\\", "/ANDROID/", "/IOS/"})
        for (size_t at; (at = name.find(platform)) != std::string::npos;) name.replace(at, platform.size(), "/");
    name.erase(0, name.find_first_not_of("/\\"));
    return name;
}

// Discarding closes without writing, which suits archives opened for reading. The packing side
// handles its archive by hand, because there zip_close has to write it.
struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

Archive OpenForReading(const std::string& path) {
    int code = 0;
    // ZIP_CHECKCONS makes libzip compare the archive's headers while opening, so an inconsistent
    // archive fails here, before anything is unpacked.
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive) {
        // There is no handle to ask for the error, so the text comes from the code. It is copied
        // before zip_error_fini frees it.
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw Error("{}: {}", path, text);
    }
    return Archive(archive);
}

/// Whether an entry is a symbolic link, as the archiver's Unix attributes say.
bool IsLink(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return false;
    // The upper 16 bits hold the Unix file mode: 0xA1FF0000 gives 0xA1FF, octal 120777, which is a
    // link.
    return system == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16);
}

/// Copies one entry into a file beside the target and renames it over the target, so that an existing link at
/// that name is replaced and never followed.
void WriteEntry(zip_t* archive, zip_uint64_t index, const fs::path& target) {
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> entry(zip_fopen_index(archive, index, 0), zip_fclose);
    if (!entry) throw Error("{}", ZipError(archive));
    fs::path part = target;
    part += ".unzip-part";
    fs::remove(part);  // a link of that name is removed, not followed
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!out) throw Error("cannot write {}", part.string());
        char block[kUnpackBlock];
        zip_int64_t read = 0;
        while ((read = zip_fread(entry.get(), block, sizeof block)) > 0) out.write(block, read);
        // A checksum mismatch also shows up as a negative read at the entry's end. The target has
        // not been touched by then; only the part file goes.
        if (read < 0) {
            std::string text = zip_file_strerror(entry.get());
            out.close();
            fs::remove(part);
            throw Error("{}", text);
        }
        // Pushes the buffered bytes out now, so that a full disk is noticed before the rename and
        // not in the destructor, where the error would be lost.
        out.flush();
        if (!out) throw Error("cannot write {}", part.string());
    }
    files::ReplaceWith(part, target);
}

void Unpack(const std::string& zipFilePath, const fs::path& folder) {
    Archive archive = OpenForReading(zipFilePath);
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* raw = zip_get_name(archive.get(), index, ZIP_FL_ENC_GUESS);
        if (!raw) throw Error("{}", ZipError(archive.get()));
        const std::string name = raw;
        // An error ends the run at this entry; entries written before it stay in the folder.
        if (IsLink(archive.get(), index)) throw Error("压缩文件含有链接: {}", name);
        const bool folderOnly = name.ends_with('/') || name.ends_with('\\');
        auto target = files::SafeJoin(folder, name);
        if (!target) throw Error("压缩文件条目越出目标文件夹: {}", name);
        if (folderOnly) {
            fs::create_directories(*target);
            continue;
        }
        // An archive need not list its folders, and those made by CompressZip list none, so the
        // parents are made for each file.
        fs::create_directories(target->parent_path());
        WriteEntry(archive.get(), index, *target);
    }
}

}  // namespace

std::optional<std::vector<std::string>> CompressUtil::_exceptList;
// Holds the bytes counted for the current archive. The start value -1 only has to differ from 0,
// the value that ends the loop in CreateZipFile.
long long CompressUtil::_currentLength = -1;
long long CompressUtil::_oneFileBytes = 0;
std::vector<std::string> CompressUtil::_hasCompressList;
std::string CompressUtil::_packRoot;

// A plain substring search over the whole path: "tmp" also excludes "/a/tmpfiles/b", and an empty
// text excludes every file.
bool CompressUtil::hasExceptFile(const std::string& path) {
    if (!_exceptList) return false;
    return std::any_of(_exceptList->begin(), _exceptList->end(),
                       [&](const std::string& text) { return path.find(text) != std::string::npos; });
}

void CompressUtil::DeletePath(const std::string& path) {
    std::error_code error;
    for (auto& entry : fs::directory_iterator(path, error)) {
        if (!fs::remove(entry.path(), error) || error)
            throw Error("cannot delete {}: {}", entry.path().string(),
                        error ? error.message() : std::string("not found"));
    }
    // When the folder cannot be opened the iterator starts at its end, the loop is skipped and the
    // error is reported here.
    if (error) throw Error("cannot list {}: {}", path, error.message());
}

void CompressUtil::CompressZip(const std::string& source, zip* zos) {
    for (auto& entry : fs::directory_iterator(source)) {
        const std::string path = entry.path().string();
        if (entry.is_directory()) {
            CompressZip(path, zos);
            continue;
        }
        // The limit is tested before a file is added, so an archive can pass it by its last file.
        // With a limit of 1,048,576, files of 600,000 bytes count 606,208 each: two go in, making
        // 1,212,416, and the third waits for the next archive.
        if (hasExceptFile(path) || _currentLength > _oneFileBytes) continue;
        if (std::find(_hasCompressList.begin(), _hasCompressList.end(), path) != _hasCompressList.end()) continue;
        const std::string name = EntryName(path, _packRoot.empty() ? source : _packRoot);
        // libzip only notes the path here and reads the bytes in zip_close, so the file must stay
        // in place until CreateZipFile has closed the archive.
        zip_source_t* file = zip_source_file(zos, path.c_str(), 0, -1);
        if (!file) throw Error("{}: {}", path, ZipError(zos));
        // On success the archive owns the source; on failure it must be freed here. The overwrite
        // flag lets a later file replace an earlier one of the same entry name, as "x/IOS/a" and
        // "x/a" can have once the platform folder is cut.
        const zip_int64_t index = zip_file_add(zos, name.c_str(), file, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(file);
            throw Error("{}: {}", path, ZipError(zos));
        }
        const auto at = static_cast<zip_uint64_t>(index);
        if (zip_set_file_compression(zos, at, ZIP_CM_DEFLATE, 6) != 0 ||
            zip_file_set_mtime(zos, at, std::time(nullptr), 0) != 0)
            throw Error("{}: {}", path, ZipError(zos));
        // Counted as the blocks of 4,096 bytes read, the last empty read included.
        const auto size = static_cast<long long>(entry.file_size());
        // An empty file counts 4,096 and one of 5,000 bytes 12,288. A pass that added a file
        // therefore never ends at 0, which CreateZipFile takes as the end of the run.
        _currentLength += kPackBlock * ((size + kPackBlock - 1) / kPackBlock + 1);
        _hasCompressList.push_back(path);
    }
}

bool CompressUtil::CreateZipFile(const std::string& dicPath, const std::string& zipPath, float m,
                                 const std::optional<std::vector<std::string>>& exceptList, std::string& err) {
    std::lock_guard turn(PackingTurn());
    err.clear();
    try {
        // The state is reset at the start because a run that failed leaves its own behind; the
        // clearing at the end only happens on success.
        _exceptList = exceptList;
        _currentLength = -1;
        _hasCompressList.clear();
        _packRoot = dicPath;
        _oneFileBytes = std::llround(static_cast<double>(m) * ONE_M);
        // zipPath is a prefix, not a folder: "out/pack" gives "out/pack1.zip", and "out" is what
        // gets emptied. Without a folder part nothing is emptied.
        const fs::path folder = fs::path(zipPath).parent_path();
        if (!folder.empty()) {
            if (fs::exists(folder))
                DeletePath(folder.string());
            else
                fs::create_directories(folder);
        }
        // If the files fill two archives, the third pass finds nothing left, its archive is
        // dropped and the loop ends.
        for (int n = 1; _currentLength != 0; ++n) {
            _currentLength = 0;
            const std::string name = zipPath + std::to_string(n) + ".zip";
            log::Error("zipFileName{}", name);
            fs::remove(name);
            int code = 0;
            zip_t* archive = zip_open(name.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
            if (!archive) throw Error("cannot create {}", name);
            try {
                CompressZip(dicPath, archive);
            } catch (...) {
                zip_discard(archive);
                throw;
            }
            if (zip_close(archive) != 0) {
                // A failed zip_close leaves the handle open, so its text can still be read and the
                // handle must then be discarded.
                std::string text = ZipError(archive);
                zip_discard(archive);
                throw Error("{}: {}", name, text);
            }
            // libzip may have left no file for an archive without entries; removing a missing file
            // is no error.
            if (_currentLength == 0) fs::remove(name);
        }
        _exceptList.reset();
        _hasCompressList.clear();
        _packRoot.clear();
        return true;
    } catch (const std::exception& e) {
        err = e.what();
        return false;
    }
}

bool CompressUtil::UnZipFile(const std::string& zipFilePath, const std::string& unZipDir, std::string& err) {
    err.clear();
    if (zipFilePath.empty()) {
        err = "压缩文件不能为空！";
        return false;
    }
    std::error_code error;
    if (!fs::is_regular_file(zipFilePath, error)) {
        err = "压缩文件不存在:" + zipFilePath;
        return false;
    }
    fs::path folder = unZipDir;
    // "/a/pack1.zip" unpacks into "/a/pack1".
    if (unZipDir.empty()) folder = fs::path(zipFilePath).replace_filename(fs::path(zipFilePath).stem());
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder))
        throw Error("cannot make the folder {}: {}", folder.string(), error.message());
    try {
        Unpack(zipFilePath, folder);
        return true;
    } catch (const std::exception& e) {
        err = e.what();
        return false;
    }
}

}  // namespace kv
