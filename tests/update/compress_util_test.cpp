/*
 * Checks CompressUtil on real files: packing a folder into numbered archives split by size,
 * unpacking, and emptying a folder. The zip and unzip commands, run through Shell, serve as the
 * independent reference, so both have to be installed. Packing and unpacking report failure by
 * their result and the err string, while DeletePath throws. Archives whose entries or links lead
 * out of the target are also unpacked, to check that no file appears outside it.
 */
#include "update/compress_util.h"

#include "base/files.h"
#include "support/content_folder.h"
#include "zip_files.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <sstream>

namespace kv {
namespace {

namespace fs = std::filesystem;
using testing::ContentFolder;
using testing::Shell;
using testing::WriteArchive;

/// The names that `unzip -Z1` lists, sorted.
std::vector<std::string> Listed(const fs::path& archive) {
    std::vector<std::string> names;
    // The error output is dropped, so a missing or unreadable archive gives an empty list, which
    // then fails the comparison.
    std::istringstream lines(Shell(fmt::format("unzip -Z1 '{}' 2>/dev/null", archive.string())));
    for (std::string line; std::getline(lines, line);) names.push_back(line);
    std::sort(names.begin(), names.end());
    return names;
}

/// Every file below a folder with its bytes, by its path relative to the folder.
std::map<std::string, std::string> Tree(const fs::path& folder) {
    // Folders are not recorded, so two trees can compare equal although an empty folder is missing
    // from one; that needs a check of its own.
    std::map<std::string, std::string> files;
    for (auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).generic_string()] = files::Read(entry.path());
    return files;
}

class CompressUtilTest : public ::testing::Test {
protected:
    ContentFolder folder;
};

TEST_F(CompressUtilTest, PackingSplitsByTheCountedSizeAndLeavesExcludedFilesOut) {
    folder.Write("assets/ANDROID/lua/a.ab", std::string(3000, 'a'));
    folder.Write("assets/ANDROID/lua/deep/b.ab", std::string(100, 'b'));
    folder.Write("assets/ANDROID/ui/c.ab", "c");
    folder.Write("assets/ANDROID/ui/c.ab.manifest", "skip me");
    folder.Write("out/stale.zip", "old");
    const fs::path source = folder / "assets/ANDROID";
    // A value other than empty, so that the check below proves that success resets the message.
    std::string err = "unset";

    // Each of the three packed files counts as two blocks, 8,192 bytes, or 24,576 together. That
    // is far below the limit of 1, so one archive holds them all.
    ASSERT_TRUE(CompressUtil::CreateZipFile(source.string(), (folder / "out/pack").string(), 1,
                                            std::vector<std::string>{".manifest"}, err));
    EXPECT_EQ(err, "");
    EXPECT_FALSE(fs::exists(folder / "out/stale.zip")) << "the archives' folder is emptied first";
    EXPECT_FALSE(fs::exists(folder / "out/pack2.zip")) << "the second pass counted nothing";
    // The command would list folder entries too, with a slash at the end, so this also pins that
    // only files are stored, named relative to the source folder.
    EXPECT_EQ(Listed(folder / "out/pack1.zip"), (std::vector<std::string>{"lua/a.ab", "lua/deep/b.ab", "ui/c.ab"}));
    EXPECT_NE(Shell(fmt::format("unzip -v '{}'", (folder / "out/pack1.zip").string())).find("Defl"), std::string::npos);
    // Unpacked by the command and not by UnZipFile, so that an error shared by both directions
    // cannot hide.
    Shell(fmt::format("unzip -q '{}' -d '{}'", (folder / "out/pack1.zip").string(), (folder / "unzipped").string()));
    auto unpacked = Tree(folder / "unzipped");
    EXPECT_EQ(unpacked.at("lua/a.ab"), std::string(3000, 'a'));
    EXPECT_EQ(unpacked.size(), 3u);

    // Each file counts as 4,096 bytes for every block read, the last empty read included: with a limit of 4 KB
    // every archive takes files until it has counted more than the limit.
    folder.Write("big/one.bin", std::string(10000, 'x'));  // 4 blocks counted
    // The 10,000 bytes are read as 4,096, 4,096, 1,808 and 0 and count as 16,384; the single byte
    // is read as 1 and 0 and counts as 8,192. Both exceed 4,096, so each archive closes after one
    // file, whichever comes first.
    folder.Write("big/two.bin", "y");                      // 2 blocks counted
    // The limit is in units of ONE_M bytes, so 4,096 bytes are passed as a fraction.
    ASSERT_TRUE(CompressUtil::CreateZipFile((folder / "big").string(), (folder / "split/part").string(),
                                            4096.0f / CompressUtil::ONE_M, std::nullopt, err))
        << err;
    std::vector<std::string> all;
    // Archives are numbered from 1 without gaps; the first missing number ends the loop.
    for (int n = 1; fs::exists(folder / fmt::format("split/part{}.zip", n)); ++n) {
        auto names = Listed(folder / fmt::format("split/part{}.zip", n));
        EXPECT_EQ(names.size(), 1u) << "a file over the limit goes alone, the next one into the next archive";
        all.insert(all.end(), names.begin(), names.end());
    }
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<std::string>{"one.bin", "two.bin"}));
}

TEST_F(CompressUtilTest, PackingAFolderThatCannotBeReadFailsWithTheMessage) {
    std::string err;
    EXPECT_FALSE(
        CompressUtil::CreateZipFile((folder / "missing").string(), (folder / "out/p").string(), 1, std::nullopt, err));
    EXPECT_NE(err.find("missing"), std::string::npos) << err;
}

TEST_F(CompressUtilTest, UnpackingGivesWhatTheUnzipCommandGives) {
    folder.Write("src/game/lua/main.lua", "print('hi')");
    folder.Write("src/game/ui/名字.txt", "文字");
    folder.Write("src/game/empty.bin", "");
    fs::create_directories(folder / "src/game/nothing");
    // Run inside src so that entry names begin with "game/". The recursive option stores folders
    // as entries too, which is how the empty one gets into the archive.
    Shell(fmt::format("cd '{}' && zip -qr ../game.zip game", (folder / "src").string()));
    ASSERT_TRUE(fs::exists(folder / "game.zip"));
    Shell(fmt::format("unzip -q '{}' -d '{}'", (folder / "game.zip").string(), (folder / "by_unzip").string()));

    std::string err = "unset";
    ASSERT_TRUE(CompressUtil::UnZipFile((folder / "game.zip").string(), (folder / "by_us").string(), err)) << err;
    EXPECT_EQ(err, "");
    EXPECT_EQ(Tree(folder / "by_us"), Tree(folder / "by_unzip"));
    // Tree sees only files, so the empty folder is checked separately.
    EXPECT_TRUE(fs::is_directory(folder / "by_us/game/nothing"));

    // An empty target means a folder named after the archive: game.zip unpacks into "game", and
    // since its entries start with "game/" the files land in game/game.
    ASSERT_TRUE(CompressUtil::UnZipFile((folder / "game.zip").string(), "", err)) << err;
    EXPECT_EQ(Tree(folder / "game"), Tree(folder / "by_unzip")) << "beside the archive, named after it";

    folder.Write("by_us/game/lua/main.lua", "changed");
    ASSERT_TRUE(CompressUtil::UnZipFile((folder / "game.zip").string(), (folder / "by_us").string(), err));
    EXPECT_EQ(folder.Read("by_us/game/lua/main.lua"), "print('hi')") << "an existing file is replaced";
}

TEST_F(CompressUtilTest, MissingDamagedAndHostileArchivesFailAndWriteNothingOutside) {
    std::string err;
    EXPECT_FALSE(CompressUtil::UnZipFile("", (folder / "t").string(), err));
    EXPECT_EQ(err, "压缩文件不能为空！");
    const std::string missing = (folder / "none.zip").string();
    EXPECT_FALSE(CompressUtil::UnZipFile(missing, (folder / "t").string(), err));
    EXPECT_EQ(err, "压缩文件不存在:" + missing);
    // Starts with the signature of a zip entry but has nothing readable after it, so the file
    // exists and the failure has to come from reading it.
    folder.Write("broken.zip", "PK\x03\x04 not really");
    EXPECT_FALSE(CompressUtil::UnZipFile((folder / "broken.zip").string(), (folder / "t").string(), err));
    EXPECT_FALSE(err.empty());

    // All four cases aim at the same file, escaped.txt beside the target: "a/../../escaped.txt"
    // leaves the target by one level, and "link" points at the folder that holds it. One existence
    // check therefore covers them all.
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> entries;
        // Names the entry to be stored as a symbolic link, whose bytes are then its destination;
        // empty when there is none.
        std::string link;
    } cases[] = {
        {"a step up", {{"ok.txt", "ok"}, {"../escaped.txt", "bad"}}, ""},
        {"a step up inside", {{"a/../../escaped.txt", "bad"}}, ""},
        {"an absolute name", {{(folder / "escaped.txt").string(), "bad"}}, ""},
        {"a link entry", {{"link", folder.path().string()}, {"link/escaped.txt", "bad"}}, "link"},
    };
    for (auto& c : cases) {
        // Keeps files or links of one case from influencing the next.
        fs::remove_all(folder / "target");
        WriteArchive(folder / "hostile.zip", c.entries, c.link);
        EXPECT_FALSE(CompressUtil::UnZipFile((folder / "hostile.zip").string(), (folder / "target").string(), err))
            << c.what;
        EXPECT_FALSE(err.empty()) << c.what;
        EXPECT_FALSE(fs::exists(folder / "escaped.txt")) << c.what;
        EXPECT_FALSE(fs::is_symlink(folder / "target/link")) << c.what;
    }
}

TEST_F(CompressUtilTest, ALinkAlreadyInTheTargetIsNotFollowed) {
    fs::create_directories(folder / "target");
    fs::create_directories(folder / "outside");
    fs::create_symlink(folder / "outside", folder / "target/data");
    // Dangling, because outside/file.txt does not exist: opening the link for writing would create
    // that file.
    fs::create_symlink(folder / "outside/file.txt", folder / "target/file.txt");
    WriteArchive(folder / "a.zip", {{"data/x.txt", "bad"}});
    std::string err;
    // Following the link, data/x.txt would become outside/x.txt; the call has to fail instead.
    EXPECT_FALSE(CompressUtil::UnZipFile((folder / "a.zip").string(), (folder / "target").string(), err));
    EXPECT_FALSE(fs::exists(folder / "outside/x.txt"));
    // A dangling link of an entry's name is replaced by the file, never written through.
    WriteArchive(folder / "b.zip", {{"file.txt", "bad"}});
    // The result is not checked here; only the effects on the two paths below are pinned.
    CompressUtil::UnZipFile((folder / "b.zip").string(), (folder / "target").string(), err);
    EXPECT_FALSE(fs::exists(folder / "outside/file.txt"));
    EXPECT_FALSE(fs::is_symlink(folder / "target/file.txt"));
}

TEST_F(CompressUtilTest, DeletePathRemovesFilesAndEmptyFoldersButNotFullOnes) {
    folder.Write("d/a.txt", "a");
    fs::create_directories(folder / "d/empty");
    CompressUtil::DeletePath((folder / "d").string());
    // The folder itself stays and only its contents go; is_empty would throw if "d" had been
    // removed.
    EXPECT_TRUE(fs::is_empty(folder / "d"));
    folder.Write("d/full/b.txt", "b");
    // Removal does not descend: "d/full" still holds b.txt, so deleting it fails with an
    // exception.
    EXPECT_THROW(CompressUtil::DeletePath((folder / "d").string()), std::exception);
}

}  // namespace
}  // namespace kv
