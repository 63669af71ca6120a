// The sample's skills and cut scene, played through the real client: the hero casts each skill at a monster by
// tapping its button, the outcomes show in the log, and the cut scene hands the view back to the follow camera.
#include "framework/app/client_app.h"
#include "framework/app/client_options.h"

#include "base/files.h"
#include "devserver/dev_server.h"
#include "engine/bundles/content_packer.h"
#include "engine/render/texture.h"
#include "support/content_folder.h"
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

// Where the skill bar's buttons stand on the 1280 by 720 screen.
struct Tap {
    int x, y;
};
constexpr Tap kLogin{640, 250}, kFireBolt{1030, 76}, kWhirlwind{1065, 200}, kFrostNova{1185, 250}, kView{1210, 70};

/// The sample game packed over the base content and its generated content, served by the development server and
/// run by the real client headless with the fixed step.
class SampleCombat : public ::testing::Test {
protected:
    SampleCombat() {
        engine::ContentPackOptions pack;
        pack.roots = {std::string(KV_CONTENT_ROOT) + "/base", KV_SAMPLE_CONTENT,
                      std::string(KV_CONTENT_ROOT) + "/sample"};
        pack.out = folder / "package";
        engine::PackContent(pack);
        devserver::DevServerOptions options;
        options.package = (folder / "package").string();
        options.moveInterval = std::chrono::milliseconds(10);
        server = std::make_unique<devserver::DevServer>(options);
    }

    /// Plays the taps and runs until the engine's clock reaches the end, saving the last frame as a picture.
    int Run(const std::string& taps, double endSeconds, const std::string& picture) {
        folder.Write("taps.txt", taps);
        const auto shot = fs::path(KV_PICTURES) / picture;
        fs::create_directories(shot.parent_path());
        return Run(static_cast<int>(endSeconds * 30),
                   {"--input", (folder / "taps.txt").string(), "--screenshot", shot.string()});
    }

    int Run(int frames, std::vector<std::string> more) {
        std::vector<std::string> arguments = {"korvalesta",
                                              "--headless",
                                              "--fixed-step",
                                              "--frames",
                                              std::to_string(frames),
                                              "--package",
                                              (folder / "package").string(),
                                              "--data",
                                              (folder / "data").string(),
                                              "--version-url",
                                              server->VersionUrl()};
        arguments.insert(arguments.end(), more.begin(), more.end());
        std::vector<const char*> argv;
        for (auto& argument : arguments) argv.push_back(argument.c_str());
        auto parsed = ParseClientOptions(static_cast<int>(argv.size()), argv.data());
        return RunClient(std::get<ClientOptions>(parsed));
    }

    /// A played tap of the primary finger at a time of the engine's clock.
    static std::string TapAt(double time, Tap at) {
        return fmt::format("{:.2f} touch down 0 {} {}\n{:.2f} touch up 0 {} {}\n", time, at.x, at.y, time + 0.1, at.x,
                           at.y);
    }

    static std::string LoginTaps() {
        std::string taps;
        for (int step = 2; step < 16; ++step) taps += TapAt(step / 2.0, kLogin);
        return taps;
    }

    void ExpectNoScriptError() const {
        EXPECT_FALSE(logs.Contains(".lua:")) << "no script error on the way";
        for (const char* table : {"BattleMgr.", "AudioManager.", "EntityMgr."})
            EXPECT_FALSE(logs.Contains(fmt::format("Lua function {}", table))) << "the client finds every " << table;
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

    size_t Count(std::string_view fragment) const {
        auto lines = logs.Lines();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
    }

    testing::ContentFolder folder;
    testing::LogCapture logs;
    std::unique_ptr<devserver::DevServer> server;
};

TEST_F(SampleCombat, CastsEachSkillOnTheMonsters) {
    // The start-up and the servers keep real time while the fixed step runs ahead: the login button is tapped for
    // the first eight seconds, which is more than the login takes, and the skill buttons well after that. The hero
    // runs at a monster out of a skill's reach first, so a second tap of the bolt soon after the first is refused
    // by its cool-down.
    std::string taps = LoginTaps();
    double time = 20;
    for (int round = 0; round < 4; ++round, time += 5)
        taps += TapAt(time, kFireBolt) + TapAt(time + 1.2, kFireBolt) + TapAt(time + 2.2, kWhirlwind) +
                TapAt(time + 3.4, kFrostNova);
    EXPECT_EQ(Run(taps, time + 4, "sample_combat_skill.png"), 0);

    EXPECT_TRUE(logs.Contains("the hero knows 3 skills"));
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
    const std::string taps = LoginTaps() + TapAt(20, kWhirlwind) + TapAt(25, kFrostNova);
    EXPECT_EQ(Run(taps, 25.7, "sample_combat_blow.png"), 0);
    ASSERT_TRUE(logs.Contains("Frost Nova hits 2_"));
    ASSERT_TRUE(logs.Contains("time freezes to 0.10"));
    EXPECT_FALSE(logs.Contains("time flows again")) << "the picture is taken in the freeze";

    EXPECT_GT(NumberPixels(fs::path(KV_PICTURES) / "sample_combat_blow.png"), 100)
        << "the heavy blow's orange number floats over the meadow";
}

TEST_F(SampleCombat, PlaysTheCutSceneAndHandsTheViewBack) {
    std::string taps = LoginTaps() + TapAt(20, kView) + TapAt(22, kFireBolt) + TapAt(30, kView);
    // The run ends in the middle of the second cut scene.
    EXPECT_EQ(Run(taps, 32.5, "sample_combat_cut_scene.png"), 0);
    EXPECT_EQ(Count("the cut scene begins"), 2u);
    EXPECT_EQ(Count("the cut scene ends; the follow camera is back"), 1u);
    EXPECT_EQ(Count("the hero casts"), 0u) << "no skill is cast while a cut scene plays";
    ExpectNoScriptError();
}

}  // namespace
}  // namespace kv
