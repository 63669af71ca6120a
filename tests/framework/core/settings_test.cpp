/*
 * Checks how settings are keyed, typed and kept on disk. Util puts the user id in front of a
 * setting's name and passes the full key to the engine's SettingsStore, which writes to the data
 * folder or stays in memory when it has none. The tests restart the engine on the same folder to
 * tell what was really stored from what was merely remembered during a run.
 */
#include "engine/core/engine.h"
#include "engine/core/settings_store.h"
#include "framework/core/app_const.h"
#include "framework/core/util_settings.h"
#include "support/log_capture.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace kv {
namespace {

class UserSettingsTest : public ::testing::Test {
protected:
    /// Stops the running client and starts the next one on the same data folder.
    void Restart() {
        // The old engine must go first. Assigning the new one directly would construct it while
        // the old one was still running on the same folder.
        m_engine.reset();
        m_engine =
            std::make_unique<engine::Engine>(engine::EngineOptions{.fixedStep = true, .dataFolder = m_data.str()});
    }
    // Declared before the engine, because the engine's options use its path and because reverse
    // destruction then stops the engine before the folder is removed.
    testing::TempFolder m_data;
    std::unique_ptr<engine::Engine> m_engine =
        std::make_unique<engine::Engine>(engine::EngineOptions{.fixedStep = true, .dataFolder = m_data.str()});
};

TEST_F(UserSettingsTest, TheFullKeyIsFixedAtFirstUseForTheWholeRun) {
    Util::SetInt("SETTING_SHOW_WEATHER", 0);
    AppConst::Instance().UserId = "10001";
    // The full key was built when the id was still "0" and is reused after the login, so the 0 is
    // found again and not the default 1.
    EXPECT_EQ(Util::GetInt("SETTING_SHOW_WEATHER", 1), 0);
    EXPECT_EQ(Util::GetKey("SETTING_SHOW_WEATHER"), "0_SETTING_SHOW_WEATHER");

    Util::SetString("nickname", "hero");  // first used after login
    AppConst::Instance().UserId = "20002";
    EXPECT_EQ(Util::GetKey("nickname"), "10001_nickname");

    Restart();
    AppConst::Instance().UserId = "20002";
    // A restart forgets the remembered keys, so the same name now gets the id of the moment,
    // 20002, and the value stored under 10001 is not seen through Util.
    EXPECT_EQ(Util::GetKey("nickname"), "20002_nickname");
    EXPECT_EQ(Util::GetString("nickname"), "");
    AppConst::Instance().UserId = "10001";
    EXPECT_EQ(m_engine->Service<engine::SettingsStore>().GetString("10001_nickname", ""), "hero");
    // The default 7 differs from the stored 0, so a 0 here proves that the value was read from the
    // file.
    EXPECT_EQ(m_engine->Service<engine::SettingsStore>().GetInt("0_SETTING_SHOW_WEATHER", 7), 0);
}

TEST_F(UserSettingsTest, DefaultsAndReplacingKinds) {
    EXPECT_EQ(Util::GetInt("missing"), -1);
    EXPECT_EQ(Util::GetInt("missing", 5), 5);
    EXPECT_EQ(Util::GetString("missing"), "");
    EXPECT_FALSE(Util::HasKey("missing"));

    Util::SetInt("k", 3);
    Util::SetString("k", "text");
    // A key holds one value of one kind. Writing a string replaces the number, so GetInt falls
    // back to its default, and the other way round.
    EXPECT_EQ(Util::GetInt("k", 9), 9);
    EXPECT_EQ(Util::GetString("k"), "text");
    Util::SetInt("k", 4);
    EXPECT_EQ(Util::GetString("k"), "");
    EXPECT_EQ(Util::GetInt("k"), 4);

    Util::RemoveData("k");
    EXPECT_FALSE(Util::HasKey("k"));
}

TEST_F(UserSettingsTest, KeysAndValuesAreStoredAsTheyAre) {
    const std::string awkward = "x'); DROP TABLE settings; --";
    // Quotes, SQL text, a line break and non-ASCII characters must survive in both key and value.
    // The write to another key afterwards shows that the store still works.
    Util::SetString(awkward, "值 with 'quotes'\n");
    Restart();
    EXPECT_EQ(Util::GetString(awkward), "值 with 'quotes'\n");
    Util::SetInt("other", 1);
    EXPECT_TRUE(Util::HasKey("other"));
}

TEST(SettingsStore, AFileThatIsNoStoreIsKeptAndTheRunGoesOnInMemory) {
    testing::TempFolder folder;
    auto path = folder.path() / "settings.sqlite";
    std::ofstream(path) << "this is not a database, but it is the player's file";
    testing::LogCapture log;
    log::SetQuiet(true);
    {
        // The inner block destroys the store before the file is read back, so anything written on
        // closing would show up in the comparison.
        engine::SettingsStore store(path);
        EXPECT_FALSE(store.persistent());
        store.SetInt("a", 1);
        EXPECT_EQ(store.GetInt("a", 0), 1);
    }
    log::SetQuiet(false);
    EXPECT_FALSE(log.Errors().empty());
    std::ifstream kept(path);
    std::string content((std::istreambuf_iterator<char>(kept)), {});
    EXPECT_EQ(content, "this is not a database, but it is the player's file");
}

TEST(SettingsStore, WithoutADataFolderTheStoreIsInMemory) {
    engine::Engine engine{engine::EngineOptions{.fixedStep = true}};
    auto& store = engine.Service<engine::SettingsStore>();
    EXPECT_FALSE(store.persistent());
    store.SetString("a", "b");
    EXPECT_EQ(store.GetString("a", ""), "b");
}

}  // namespace
}  // namespace kv
