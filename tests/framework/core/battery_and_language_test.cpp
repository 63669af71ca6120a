/*
 * Checks four small helpers: the battery reader, the text table by key, the component that puts a
 * localized text on a label, and the ping-pong curve. The battery tests write a file in a
 * temporary folder and read it back as a fraction. The language tests need a live engine, since
 * the text table ends with it, and LanguageTest builds one for each test.
 */
#include "base/error.h"
#include "engine/core/engine.h"
#include "framework/core/app_const.h"
#include "framework/core/battery_level.h"
#include "framework/core/language_mgr.h"
#include "framework/core/tool_math.h"
#include "support/log_capture.h"
#include "temp_folder.h"

#include "engine/core/scene_object.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"
#include "framework/core/language_localization.h"

#include <gtest/gtest.h>

#include <fstream>

namespace kv {
namespace {

TEST(BatteryLevel, ReadsThePercentage) {
    testing::TempFolder folder;
    for (auto content : {"57", "57\n"}) {
        // The stream is a temporary that is destroyed at the end of the statement, so the text is
        // flushed and closed before the reader opens the file.
        std::ofstream(folder.path() / "capacity") << content;
        BatteryLevel battery(folder.path() / "capacity");
        EXPECT_FLOAT_EQ(battery.GetBatteryLevel(), 0.57f);
    }
}

TEST(BatteryLevel, AMissingFileIsFullAndTriedAgain) {
    testing::TempFolder folder;
    BatteryLevel battery(folder.path() / "capacity");
    // A missing file does not latch the fallback: the same object reads 20 as 0.2 once the file
    // exists.
    EXPECT_EQ(battery.GetBatteryLevel(), 1.0f);
    std::ofstream(folder.path() / "capacity") << "20";
    EXPECT_FLOAT_EQ(battery.GetBatteryLevel(), 0.2f);
}

TEST(BatteryLevel, ABrokenFileTurnsReadingOff) {
    testing::TempFolder folder;
    std::ofstream(folder.path() / "capacity") << "full";
    BatteryLevel battery(folder.path() / "capacity");
    testing::LogCapture log;
    EXPECT_EQ(battery.GetBatteryLevel(), 1.0f);
    std::ofstream(folder.path() / "capacity") << "30";
    EXPECT_EQ(battery.GetBatteryLevel(), 1.0f);
    // Two calls but one log line: the second call does not parse again, which is also why the
    // valid 30 still gives 1.0.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Lines()[0].starts_with("Failed to read battery power; "));
}

class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override { AppConst::Instance().SetCanDebug(true); }
    engine::Engine m_engine{engine::EngineOptions{.fixedStep = true}};
};

TEST_F(LanguageTest, TheFirstTextOfAKeyStays) {
    LanguageMgr::SetLanguage("k", "A");
    LanguageMgr::SetLanguage("k", "B");
    EXPECT_EQ(LanguageMgr::Get("k"), "A");
}

TEST_F(LanguageTest, MissingKeysGiveTheirMarkAndAWarning) {
    testing::LogCapture log;
    EXPECT_EQ(LanguageMgr::Get("k"), "没有 Language 表：k");
    const text::FormatArg five[] = {int64_t{5}};
    // The overload with values has its own mark, with a space before the colon, so the two
    // expected strings differ on purpose.
    EXPECT_EQ(LanguageMgr::Get("k", five), "没有 Language 表 ：k");
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"no this language key :k", "no this language key :k"}));
}

TEST_F(LanguageTest, TextsAreFormatsForTheValues) {
    LanguageMgr::SetLanguage("lv", "Lv.{0}");
    const text::FormatArg five[] = {int64_t{5}};
    EXPECT_EQ(LanguageMgr::Get("lv", five), "Lv.5");
    LanguageMgr::SetLanguage("two", "{0}-{1}");
    // With one value, {1} has nothing to refer to; the call throws and gives no half-filled text.
    EXPECT_THROW(LanguageMgr::Get("two", five), Error);
}

TEST_F(LanguageTest, LocalizedTextsTakeTheirKeysTextOnceWhenMade) {
    testing::LogCapture log;
    LanguageMgr::SetLanguage("title", "背包");
    auto& label = engine::SceneObject::Create<engine::RectTransform>("label");
    auto& text = label.AddComponent<engine::Text>();
    text.SetText("template");
    auto& localized = label.AddComponent<LanguageLocalization>();
    EXPECT_EQ(text.text(), "template") << "an empty key keeps the template's text";
    localized.strLanKey = "title";
    // AddComponent already ran the creation handler while the key was empty, so the test runs it
    // again by hand now that the key is set.
    localized.OnCreate();
    EXPECT_EQ(text.text(), "背包");
    LanguageMgr::SetLanguage("title", "changed");
    EXPECT_EQ(text.text(), "背包");
    engine::SceneObject::Create("bare").AddComponent<LanguageLocalization>();
    EXPECT_TRUE(log.Contains("No find the LanguageLocalization in bare"));
}

TEST(LanguageLifetime, EachClientHasItsOwnTable) {
    {
        engine::Engine engine{engine::EngineOptions{.fixedStep = true}};
        LanguageMgr::SetLanguage("k", "old");
    }
    engine::Engine engine{engine::EngineOptions{.fixedStep = true}};
    EXPECT_EQ(LanguageMgr::Get("k"), "没有 Language 表：k");
}

TEST(PingPong, RisesToTheValueAtHalfTimeAndFalls) {
    // The curve is a straight line up to maxTime / 2 and down again: for 0.85 over 0.35 s the peak
    // is at 0.175 s, and 0.0875 s gives half of it, 0.425. It is not clamped after the end, so
    // 0.525 s gives -0.85. A maxTime of 0 gives 0.
    const struct {
        float curTime, maxTime, expected;
    } cases[] = {{0.175f, 0.35f, 0.85f}, {0.35f, 0.35f, 0}, {0.0875f, 0.35f, 0.425f},
                 {0, 0.35f, 0},          {0.1f, 0, 0},      {0.525f, 0.35f, -0.85f}};
    for (auto [curTime, maxTime, expected] : cases)
        EXPECT_NEAR(Math::GetPingPoingValue(0.85f, curTime, maxTime), expected, 1e-5f) << curTime << "/" << maxTime;
}

}  // namespace
}  // namespace kv
