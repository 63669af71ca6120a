// The sample's skills and cut scene, played through the real client: the hero casts each skill at a monster by
// tapping its button, the outcomes show in the log and the pictures, and the cut scene hands the view back to the
// follow camera.
#include "sample_game.h"

#include "base/files.h"
#include "engine/render/texture.h"
#include "support/log_capture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace kv {
namespace {

namespace fs = std::filesystem;

// Where the skill bar's buttons stand on the 1280 by 720 screen, counted from its bottom left.
struct Tap {
    int x, y;
};
constexpr Tap kFireBolt{1030, 76}, kWhirlwind{1065, 200}, kFrostNova{1185, 250}, kView{1210, 70};

/// The sample game as ./run serves it, played headless on the fixed step from taps that begin once the hero has
/// learnt its skills: the servers keep real time, so the playback waits for that line rather than counting frames.
class SampleCombat : public testing::SampleGame, public ::testing::Test {
protected:
    /// A tap of the primary finger, in seconds after the skills are there.
    static std::string TapAt(double time, Tap at) {
        return fmt::format("{:.2f} touch down 0 {} {}\n{:.2f} touch up 0 {} {}\n", kStart + time, at.x, at.y,
                           kStart + time + 0.1, at.x, at.y);
    }

    /// Logs in, plays the taps, and quits that many seconds after the skills are there, saving the last frame.
    int Play(const std::string& taps, double endSeconds, const std::string& picture) {
        std::string steps =
            "0.0 wait object UI_Root/NormalRoot/LoginPanel/card/_btn_login\n"
            "0.5 touch down 0 640 250\n"
            "0.7 touch up 0 640 250\n";
        steps += fmt::format("{:.2f} wait log the hero knows 3 skills\n", kStart);
        steps += taps + fmt::format("{:.2f} quit\n", kStart + endSeconds);
        folder.Write("taps.txt", steps);
        const auto shot = fs::path(KV_PICTURES) / picture;
        fs::create_directories(shot.parent_path());
        return RunGame({"--headless", "--fixed-step", "--frames", "60000", "--input", (folder / "taps.txt").string(),
                        "--screenshot", shot.string()});
    }

    void ExpectNoScriptError() const {
        EXPECT_FALSE(logs.Contains(".lua:")) << "no script error on the way";
        for (const char* table : {"BattleMgr.", "AudioManager.", "EntityMgr."})
            EXPECT_FALSE(logs.Contains(fmt::format("Lua function {}", table))) << "the client finds every " << table;
    }

    size_t Count(std::string_view fragment) const {
        auto lines = logs.Lines();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
    }

    /// The pixels of a picture in the orange of a heavy blow's floating number, left of the skill bar (whose bolt
    /// icon has the same colour). The meadow, its path and the figures have none.
    static int NumberPixels(const fs::path& picture) {
        auto image = engine::Texture2D::FromImage("picture", files::Read(picture));
        if (!image) return 0;
        int count = 0;
        for (int y = 0; y < image->height(); ++y)
            for (int x = 0; x < 900 && x < image->width(); ++x) {
                const auto c = image->GetPixel(x, y);
                count += c.r > 0.8f && c.g > 0.35f && c.g < 0.65f && c.b < 0.5f && c.r - c.g > 0.3f;
            }
        return count;
    }

    static constexpr double kStart = 1.0;  // when the playback begins to wait for the skills
    testing::LogCapture logs;
};

TEST_F(SampleCombat, CastsEachSkillOnTheMonsters) {
    // The hero runs at a monster out of a skill's reach first, so a second tap of the bolt soon after the first is
    // refused by its cool-down.
    std::string taps;
    double time = 1;
    for (int round = 0; round < 4; ++round, time += 5)
        taps += TapAt(time, kFireBolt) + TapAt(time + 1.2, kFireBolt) + TapAt(time + 2.2, kWhirlwind) +
                TapAt(time + 3.4, kFrostNova);
    EXPECT_EQ(Play(taps, time + 4, "sample_combat_skill.png"), 0);

    EXPECT_TRUE(logs.Contains("the hero runs at 2_")) << "a monster out of reach is run at";
    EXPECT_TRUE(logs.Contains("Fire Bolt hits 2_")) << "the bolt flies to the nearest monster";
    EXPECT_TRUE(logs.Contains("Fire Bolt is cooling down")) << "a second tap within the cool-down is refused";
    EXPECT_GE(Count("the hero casts Fire Bolt"), 2u) << "and a later one is allowed";
    EXPECT_TRUE(logs.Contains("Whirlwind hits 2_"));
    EXPECT_TRUE(logs.Contains("Frost Nova hits 2_"));
    EXPECT_TRUE(logs.Contains("Frost Nova is cooling down")) << "its cool-down outlasts a round";
    EXPECT_TRUE(logs.Contains("time freezes to 0.10"));
    EXPECT_TRUE(logs.Contains("time flows again"));
    EXPECT_TRUE(logs.Contains(" falls"));
    EXPECT_TRUE(logs.Contains(" is back with 300 health"));
    ExpectNoScriptError();
}

TEST_F(SampleCombat, ShowsTheNumberOfABlowOverTheMonster) {
    // The whirlwind runs the hero up to a monster; the frost nova then strikes it at once, and the run ends while
    // its number floats and time stands still.
    EXPECT_EQ(Play(TapAt(1, kWhirlwind) + TapAt(6, kFrostNova), 6.7, "sample_combat_blow.png"), 0);
    ASSERT_TRUE(logs.Contains("Frost Nova hits 2_"));
    ASSERT_TRUE(logs.Contains("time freezes to 0.10"));
    EXPECT_FALSE(logs.Contains("time flows again")) << "the picture is taken in the freeze";
    EXPECT_GT(NumberPixels(fs::path(KV_PICTURES) / "sample_combat_blow.png"), 100)
        << "the heavy blow's orange number floats over the meadow";
}

TEST_F(SampleCombat, PlaysTheCutSceneAndHandsTheViewBack) {
    // The run ends in the middle of the second cut scene.
    EXPECT_EQ(Play(TapAt(1, kView) + TapAt(3, kFireBolt) + TapAt(11, kView), 13.5, "sample_combat_cut_scene.png"), 0);
    EXPECT_EQ(Count("the cut scene begins"), 2u);
    EXPECT_EQ(Count("the cut scene ends; the follow camera is back"), 1u);
    EXPECT_EQ(Count("the hero casts"), 0u) << "no skill is cast while a cut scene plays";
    ExpectNoScriptError();
}

TEST_F(SampleCombat, AMouseClickOnASkillButtonCastsWithoutSendingTheHeroAway) {
    // On a desktop the mouse is the pointer: the button takes the click, and the world behind it does not.
    const auto click = fmt::format("{0:.2f} mouse move {1} {2}\n{0:.2f} mouse down 0\n{3:.2f} mouse up 0\n", kStart + 1,
                                   kFireBolt.x, kFireBolt.y, kStart + 1.1);
    const auto ground =
        fmt::format("{0:.2f} mouse move 900 330\n{0:.2f} mouse down 0\n{1:.2f} mouse up 0\n", kStart + 3, kStart + 3.1);
    EXPECT_EQ(Play(click + ground, 4, "sample_combat_mouse.png"), 0);
    EXPECT_EQ(Count("the hero casts Fire Bolt"), 1u);
    EXPECT_EQ(Count("the hero is sent to"), 1u) << "only the click on the ground sends the hero";
    ExpectNoScriptError();
}

}  // namespace
}  // namespace kv
