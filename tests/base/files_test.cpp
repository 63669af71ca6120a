/*
 * Exercises the file helpers on a real folder tree: whole-file replacement, joining a relative
 * path under a folder, and emptying a folder. The fixture gives each test a fresh root with one
 * subfolder, so whatever lies beside that subfolder counts as outside it.
 */
#include "base/files.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace kv::files {
namespace {

class FilesTest : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side apart, and the removal clears what
    // an earlier run with the same id left.
    void SetUp() override {
        m_root = fs::temp_directory_path() / ("kv_files_" + std::to_string(getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "inside");
    }
    void TearDown() override { fs::remove_all(m_root); }
    fs::path m_root;
};

TEST_F(FilesTest, ReplacesWholeAndReadsBack) {
    WriteReplacing(m_root / "a/b.txt", "first");
    // The explicit length 7 carries the text past its embedded null byte.
    WriteReplacing(m_root / "a/b.txt", std::string("se\0cond", 7));
    EXPECT_EQ(Read(m_root / "a/b.txt"), std::string("se\0cond", 7));
    // A single entry means that no temporary file stays beside the target.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_root / "a"), fs::directory_iterator()), 1);
    EXPECT_EQ(TryRead(m_root / "missing"), std::nullopt);
}

TEST_F(FilesTest, SafeJoinRefusesWhatLeavesTheFolder) {
    // Through this link out/x leaves the folder although its text has no parent step.
    fs::create_directory_symlink("/tmp", m_root / "inside/out");
    const struct {
        const char* relative;
        bool allowed;
    } cases[] = {
        {"a/b.ab", true},       {"./a//b", true}, {"a\\b", true}, {"../x", false}, {"a/../../x", false},
        {"/etc/passwd", false}, {"c:/x", false},  {"", false},    {".", false},    {"out/x", false},
    };
    for (auto [relative, allowed] : cases)
        EXPECT_EQ(SafeJoin(m_root / "inside", relative).has_value(), allowed) << relative;
    EXPECT_EQ(*SafeJoin(m_root / "inside", "a/b.ab"), m_root / "inside/a/b.ab");
    EXPECT_TRUE(SafeJoin(m_root.string() + "/inside/", "a/b.ab")) << "a folder given with a final slash";
}

TEST_F(FilesTest, RemoveContentsFollowsNoLink) {
    fs::create_directories(m_root / "keep");
    WriteReplacing(m_root / "keep/file", "x");
    fs::create_directory_symlink(m_root / "keep", m_root / "inside/link");
    WriteReplacing(m_root / "inside/own", "y");
    RemoveContents(m_root / "inside");
    EXPECT_TRUE(fs::is_empty(m_root / "inside"));
    EXPECT_TRUE(fs::exists(m_root / "keep/file"));
}

}  // namespace
}  // namespace kv::files
