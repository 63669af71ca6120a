/*
 * Checks the toolkit's text helpers, file reading, Lua search folders and platform answers
 * directly in C++. The text tests need no set-up, the file tests work in a temporary folder that
 * the fixture creates and deletes, and the tests of search folders and environment first make an
 * engine. The search folders are one list shared through Util, so within a test each step depends
 * on the folders added or removed before it.
 */
#include "framework/toolkit/util_text.h"
#include "base/error.h"
#include "base/files.h"
#include "engine/core/engine.h"
#include "framework/core/app_const.h"
#include "framework/toolkit/util_environment.h"
#include "framework/toolkit/util_lua_paths.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace kv {
namespace {

TEST(UtilText, NumberChecks) {
    // IsNumeric wants at least one character and takes digits of other scripts, superscripts and
    // Roman numeral signs. IsNumber takes ASCII digits only but accepts empty text. Neither allows
    // a sign, and null fails both.
    const struct {
        std::optional<std::string_view> text;
        bool numeric, number;
    } cases[] = {{"", false, true},  {"123", true, true},   {"１２３", true, false}, {"²", true, false},
                 {"Ⅻ", true, false}, {"12a", false, false}, {"-1", false, false},    {std::nullopt, false, false}};
    for (auto& [text, numeric, number] : cases) {
        EXPECT_EQ(Util::IsNumeric(text), numeric) << text.value_or("null");
        EXPECT_EQ(Util::IsNumber(text), number) << text.value_or("null");
    }
}

TEST(UtilText, FixTextIsTheLeadingRunOfAllowedCharacters) {
    // Reading stops at the first character that is not allowed, so the x after the exclamation
    // mark is lost even though it would be allowed itself.
    EXPECT_EQ(Util::GetFixText("abc名字!x"), "abc名字");
    EXPECT_EQ(Util::GetFixText("!abc"), "");
    EXPECT_EQ(Util::GetFixText("a_1龥龦"), "a_1龥");  // U+9FA6 lies past the range
}

TEST(UtilText, Base64ReplacementAndFormats) {
    // The encoding works on UTF-8: two characters of three bytes each make six bytes, hence eight
    // Base64 characters and no padding.
    EXPECT_EQ(Util::Encode("名字"), "5ZCN5a2X");
    EXPECT_EQ(Util::Decode("5ZCN5a2X"), "名字");
    EXPECT_THROW(Util::Decode("not base64!"), Error);
    EXPECT_EQ(Util::StringReplace("a.b.c", ".", "/"), "a/b/c");
    EXPECT_THROW(Util::StringReplace("abc", "", "x"), Error);
    const text::FormatArg args[] = {std::string("hp"), 2.5};
    EXPECT_EQ(Util::SetStringFormat("{0}={1:F2}", args), "hp=2.50");
    // Two arguments fill {0} and {1}, so {2} has nothing to refer to.
    EXPECT_THROW(Util::SetStringFormat("{2}", args), Error);
}

class FileFolder : public ::testing::Test {
protected:
    FileFolder() { std::filesystem::create_directories(m_root); }
    ~FileFolder() override { std::filesystem::remove_all(m_root); }
    // The name may contain subfolders, which the constructor does not create; writing the file has
    // to create them.
    std::string Write(const std::string& name, std::string_view bytes) {
        auto path = m_root / name;
        files::WriteReplacing(path, bytes);
        return path.string();
    }
    // The process id keeps test processes that run at the same time out of each other's folder.
    std::filesystem::path m_root = std::filesystem::temp_directory_path() / ("kv_toolkit_" + std::to_string(getpid()));
};

TEST_F(FileFolder, FileTextFollowsTheByteOrderMark) {
    using namespace std::string_view_literals;
    EXPECT_EQ(Util::GetFileText(Write("plain", "名字")), "名字");
    EXPECT_EQ(Util::GetFileText(Write("utf8", "\xEF\xBB\xBF名字")), "名字");
    EXPECT_EQ(Util::GetFileText(Write("utf16le", "\xFF\xFE\x0D\x54\x57\x5B"sv)), "名字");
    // The bytes are the surrogate pair D83D DE00, one character. The sv suffix keeps the final
    // zero byte, which a plain C string would lose.
    EXPECT_EQ(Util::GetFileText(Write("utf16be", "\xFE\xFF\xD8\x3D\xDE\x00"sv)), "😀");
    EXPECT_THROW(Util::GetFileText((m_root / "missing").string()), Error);
}

TEST_F(FileFolder, LuaSearchFolders) {
    engine::Engine engine{engine::EngineOptions{.fixedStep = true}};
    Util::AddLuaPath("a");
    Util::AddLuaPath("a");
    // A missing slash is added and duplicates are kept. Removal compares the stored text, so "a"
    // does not match "a/".
    EXPECT_EQ(Util::LuaPaths(), (std::vector<std::string>{"a/", "a/"}));
    Util::RemoveLuaPath("a");
    EXPECT_EQ(Util::LuaPaths().size(), 2u);
    Util::RemoveLuaPath("a/");
    Util::RemoveLuaPath("a/");
    EXPECT_TRUE(Util::LuaPaths().empty());

    EXPECT_EQ(Util::SearchLuaPath("x.lua"), "x.lua");
    std::string a = (m_root / "a/").string(), b = (m_root / "b/").string();
    Util::AddLuaPath(a);
    Util::AddLuaPath(b);
    // No folder has the file, so the answer is the path in the folder added last, whether or not
    // it exists.
    EXPECT_EQ(Util::SearchLuaPath("x.lua"), b + "x.lua");
    Write("b/Logic/Network.lua", "return 1");
    EXPECT_EQ(Util::LuaPath("Logic.Network"), b + "Logic/Network.lua");
    // Dots turn into slashes, and an ending .lua is taken off first in any letter case, so it does
    // not become a folder name.
    EXPECT_EQ(Util::LuaPath("Logic.Network.LUA"), b + "Logic/Network.lua");
    Write("a/Logic/Network.lua", "return 2");
    // Folders are tried in the order they were added, so a wins as soon as it has the file.
    EXPECT_EQ(Util::LuaPath("Logic.Network"), a + "Logic/Network.lua");
}

TEST(UtilLuaPath, WithoutFoldersTheDataFolderIsAdded) {
    engine::Engine engine{engine::EngineOptions{.fixedStep = true}};
    // Asking for a path changes the list: when it is empty, the data folder's lua/ is added and
    // used, even though no such file exists.
    EXPECT_EQ(Util::LuaPath("Logic.Network"), "lua/Logic/Network.lua");
    EXPECT_EQ(Util::LuaPaths(), (std::vector<std::string>{"lua/"}));
}

TEST(UtilEnvironment, FixedAnswers) {
    engine::Engine engine{engine::EngineOptions{.fixedStep = true}};
    EXPECT_EQ(Util::GetPlatform(), "Android");
    EXPECT_EQ(Util::GetLanguage(), "ZH_CN");
    EXPECT_FALSE(Util::isApplePlatform());
    float level = Util::GetBatterLevel();
    EXPECT_TRUE(level > 0 && level <= 1);
}

}  // namespace
}  // namespace kv
