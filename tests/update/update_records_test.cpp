#include "update/game_version_info.h"
#include "update/md5.h"
#include "update/update_file_info.h"

#include "base/error.h"
#include "support/content_folder.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

TEST(UpdateFileInfo, ReadsOnlyLinesOfExactlyTwoParts) {
    const struct {
        std::string_view line;
        std::optional<std::string> path, md5;
    } cases[] = {
        {"a/b.ab|0123", "a/b.ab", "0123"}, {"a.txt|ff\r", "a.txt", "ff"},  // a "\r\n" line end reads as "\n"
        {" a.txt |ff ", " a.txt ", "ff "},                                 // spaces belong to the parts
        {"a.txt|", "a.txt", ""},           {"a.txt", std::nullopt, std::nullopt}, {"a|b|c", std::nullopt, std::nullopt},
    };
    for (auto& c : cases) {
        auto info = UpdateFileInfo::FromLine(c.line);
        EXPECT_EQ(info.m_strPath, c.path) << c.line;
        EXPECT_EQ(info.m_strMd5, c.md5) << c.line;
    }
}

TEST(UpdateFileInfo, ManifestSkipsEmptyLines) {
    auto entries = ReadManifest("a|1\r\n\r\nb|2\n\nbroken\n");
    ASSERT_EQ(entries.size(), 4u);  // "\r" alone is a non-empty line without an entry
    EXPECT_EQ(entries[0].m_strPath, "a");
    EXPECT_FALSE(entries[1].IsComplete());
    EXPECT_EQ(entries[2].m_strMd5, "2");
    EXPECT_FALSE(entries[3].IsComplete());
}

TEST(CompareManifests, ChangesOnlyTheLinesOfChangedPathsAndAppendsNewOnes) {
    const struct {
        std::string_view name, local, remote, localAfter;
        std::vector<std::string> download;
    } cases[] = {
        {"one of two equal MD5s changes", "a|1\nb|1\n", "a|1\nb|2\n", "a|1\nb|2\n", {"b"}},
        {"a new path after a final line end", "a|1\n", "a|1\nc|3\n", "a|1\n\nc|3", {"c"}},
        {"a CRLF line keeps its end", "a|1\r\nb|1", "a|2\r\n", "a|2\r\nb|1", {"a"}},
        {"an empty local MD5 appends", "a|\n", "a|5", "a|\n\na|5", {"a"}},
        {"the version record is never fetched", "", "game_version.txt|9\nx/game_version.txt|9", "", {}},
        {"a path listed twice counts once", "", "a|1\na|2\n", "\na|1", {"a"}},
        {"incomplete server lines are skipped", "", "a|\n|1\nbroken\n", "", {}},
        {"the first local line of a path is the one", "a|1\na|2", "a|2", "a|2\na|2", {"a"}},
        {"a new path listed again after an unchanged one counts once", "a|1", "a|1\nb|2\nb|3", "a|1\nb|2", {"b"}},
        {"a '\\r' inside a local line is ignored", "a\r|1\r\nb|1", "a|2", "a|2\r\nb|1", {"a"}},
    };
    for (auto& c : cases) {
        auto changes = CompareManifests(c.local, ReadManifest(c.remote));
        EXPECT_EQ(changes.localText, c.localAfter) << c.name;
        std::vector<std::string> paths;
        for (auto& entry : changes.download) paths.push_back(*entry.m_strPath);
        EXPECT_EQ(paths, c.download) << c.name;
    }
}

TEST(CompareManifests, FindsEveryPathOfALargeManifest) {
    // Enough paths that the table's slots collide: every third local path changes and a thousand are new.
    std::string local, remote, localAfter, appended;
    std::vector<std::string> download;
    for (int i = 0; i < 4000; ++i) {
        const std::string path = "bundles/p" + std::to_string(i % 7) + "/f" + std::to_string(i) + ".ab";
        const bool isLocal = i < 3000, changed = !isLocal || i % 3 == 0;
        const std::string line = path + "|" + (changed ? "new" : "old");
        if (isLocal) local += path + "|old\n";
        remote += line + "\n";
        if (isLocal) localAfter += line + "\n";
        if (!isLocal) appended += "\n" + line;
        if (changed) download.push_back(path);
    }
    auto changes = CompareManifests(local, ReadManifest(remote));
    EXPECT_EQ(changes.localText, localAfter + appended);
    std::vector<std::string> paths;
    for (auto& entry : changes.download) paths.push_back(*entry.m_strPath);
    EXPECT_EQ(paths, download);
}

TEST(GameVersionInfo, WritesAllMembersInOrderAndReadsThemBack) {
    GameVersionInfo record;
    record.code_version = "1.0";
    record.update_res = true;
    record.filesMD5 = "abc";
    std::string json = record.ToJson();
    EXPECT_EQ(json, R"({"version_down_url":"","version_down_url_ex":"","server_version":"","code_version":"1.0",)"
                    R"("update_res":true,"res_version":"","res_web_url":"","serverlist_url":"","ios_link":"",)"
                    R"("android_link":"","describute":"","notice_url":"","info":"","memory":"","filesMD5":"abc"})");
    auto back = GameVersionInfo::FromJson(json);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ToJson(), json);
}

TEST(GameVersionInfo, KeepsDefaultsForAbsentMembersAndRefusesWrongOnes) {
    auto partial = GameVersionInfo::FromJson(R"({"res_version":"2","other":5})");
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->res_version, "2");
    EXPECT_FALSE(partial->update_res);
    for (std::string_view wrong :
         {"", "<html>login</html>", "[1]", R"({"update_res":"true"})", R"({"code_version":1})"})
        EXPECT_FALSE(GameVersionInfo::FromJson(wrong)) << wrong;
}

TEST(MD5, HashesFilesLikeTextsAndNamesAMissingFile) {
    testing::ContentFolder folder;
    std::string bytes(200'000, 'x');
    folder.Write("big.bin", bytes);
    EXPECT_EQ(MD5::md5file(folder / "big.bin"), MD5::md5string(bytes));
    EXPECT_EQ(MD5::md5string(""), "d41d8cd98f00b204e9800998ecf8427e");
    for (auto* digest : {&MD5::md5, &MD5::HashToMD5Hex}) {
        EXPECT_EQ(digest("abc"), "900150983cd24fb0d6963f7d28e17f72");
        EXPECT_EQ(digest("更新"), MD5::md5string("更新")) << "the text's UTF-8 bytes";
    }
    try {
        MD5::md5file(folder / "missing");
        FAIL();
    } catch (const Error& e) {
        EXPECT_TRUE(std::string_view(e.what()).starts_with("md5file() fail, error:")) << e.what();
    }
}

}  // namespace
}  // namespace kv
