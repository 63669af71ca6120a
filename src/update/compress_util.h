#pragma once

#include <optional>
#include <string>
#include <vector>

struct zip;

namespace kv {

/// Zip packages of the older resource update: packs a folder tree into numbered archives of about a given size,
/// leaving out excluded files, and unpacks an archive into a folder, answering failures with an error text rather
/// than an exception. Unpacking writes nothing outside its target folder. Packing keeps its state in static fields
/// (one packing run at a time); unpacking keeps none and may run on any thread.
class CompressUtil {
public:
    static constexpr int ONE_M = 1048576;

    /// Packs every file below dicPath into zipPath + "1.zip", zipPath + "2.zip", ..., about m megabytes each,
    /// without the files whose path contains one of the exclusion texts. The archives' folder is emptied first.
    static bool CreateZipFile(const std::string& dicPath, const std::string& zipPath, float m,
                              const std::optional<std::vector<std::string>>& exceptList, std::string& err);
    /// Unpacks the archive into unZipDir (empty: a folder beside the archive, named after it). Raises kv::Error only
    /// when the target folder itself cannot be made.
    static bool UnZipFile(const std::string& zipFilePath, const std::string& unZipDir, std::string& err);
    /// Deletes the direct entries of a folder: each file and each empty sub-folder; a sub-folder with content
    /// raises kv::Error.
    static void DeletePath(const std::string& path);
    /// One packing pass over a folder tree into an open archive, depth first, in the order the file system lists
    /// the entries; files already packed in this run and files beyond the current archive's limit are left out.
    static void CompressZip(const std::string& source, zip* zos);
    /// The path contains one of the exclusion texts (case-sensitive).
    static bool hasExceptFile(const std::string& path);

private:
    static std::optional<std::vector<std::string>> _exceptList;
    static long long _currentLength;
    static long long _oneFileBytes;
    static std::vector<std::string> _hasCompressList;
    static std::string _packRoot;  // the folder being packed, for the entry names
};

}  // namespace kv
