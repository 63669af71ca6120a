#pragma once

#include "update/update_file_info.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

/// A file of the local manifest that the client cannot use as listed.
struct DamagedFile {
    UpdateFileInfo entry;
    std::string why;
    bool packaged = false;  // the package holds the file with the listed MD5, so a copy from it mends it
};

/// What every file of the local manifest must be, checked at start. A file of the bundle folder must have the
/// listed MD5; one that is not there is read from the package, which must then list the same MD5. Hashing every
/// file at every start would cost a second for a large game, so the size and modification time of each file found
/// right are remembered in `stampFile`: a warm start only reads the folder's entries, and a file whose size or time
/// changed, or that was never found right, is hashed again. A file changed within the last seconds is not
/// remembered, since a change in the same tick of the file system's clock would not move its time.
class LocalFilesCheck {
public:
    LocalFilesCheck(std::filesystem::path bundleFolder, std::filesystem::path stampFile);

    /// The damaged entries of `localManifest`, in its order. `packaged` holds the package's manifest, path to MD5.
    /// Entries of the version record and incomplete lines are not checked.
    std::vector<DamagedFile> Check(std::string_view localManifest,
                                   const std::map<std::string, std::string, std::less<>>& packaged);

private:
    struct Stamp {
        uintmax_t size = 0;
        int64_t time = 0;
        bool operator==(const Stamp&) const = default;
    };
    std::map<std::string, Stamp, std::less<>> ReadStamps() const;
    void WriteStamps(const std::map<std::string, Stamp, std::less<>>& stamps) const;

    std::filesystem::path m_bundle;
    std::filesystem::path m_stampFile;
};

}  // namespace kv
