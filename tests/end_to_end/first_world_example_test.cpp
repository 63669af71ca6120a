// The README's second step, a world of one's own: the example's files with the sample's generated ground and
// figures copied in as the README says, packed over the base content and played by the real client.
#include "base/files.h"
#include "devserver/dev_server.h"
#include "engine/bundles/content_packer.h"
#include "engine/render/texture.h"
#include "framework/app/client_app.h"
#include "framework/app/client_options.h"
#include "support/content_folder.h"
#include "support/log_capture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace kv {
namespace {

namespace fs = std::filesystem;

/// A rectangle of a picture in pixels, counted from its bottom left.
struct Box {
    // The right and top edges are exclusive in CountIn, so {1080, 60, 1220, 200} spans 140 by 140
    // pixels.
    int left, bottom, right, top;
};

// Clamps the box to the picture, so a box that reaches past an edge counts only the part inside,
// and one wholly outside gives 0.
int CountIn(const engine::Texture2D& picture, Box box, const std::function<bool(const engine::Color&)>& wanted) {
    int count = 0;
    for (int y = std::max(box.bottom, 0); y < std::min(box.top, picture.height()); ++y)
        for (int x = std::max(box.left, 0); x < std::min(box.right, picture.width()); ++x)
            count += wanted(picture.GetPixel(x, y));
    return count;
}

/// The longest run of pixels of one row that are all wanted.
int LongestRun(const engine::Texture2D& picture, const std::function<bool(const engine::Color&)>& wanted) {
    int longest = 0;
    // The run is declared inside the row loop, so a stretch ending at the right edge never joins
    // one starting the next row.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0, run = 0; x < picture.width(); ++x) {
            // One unwanted pixel ends the run: wanted, wanted, unwanted, wanted gives 1, 2, 0, 1,
            // and the longest stays 2.
            run = wanted(picture.GetPixel(x, y)) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    return longest;
}

TEST(FirstWorldExample, WalksCastsAndItsPictureShowsTheFigureTheMonstersPlateAndTheButton) {
    testing::ContentFolder folder;
    const auto game = folder / "mygame";
    const auto recursive = fs::copy_options::recursive;
    fs::copy(KV_EXAMPLES "/first-world", game, recursive);
    // Without an overwrite option fs::copy fails on a file that already exists, so the example may
    // not hold files of the same names in these folders.
    for (const char* borrowed : {"map", "scene", "model"})
        fs::copy(fs::path(KV_SAMPLE_CONTENT) / "bundles" / borrowed, game / "bundles" / borrowed, recursive);
    // Copying a single file does not create its parent folders, so they must exist first.
    fs::create_directories(game / "bundles/ui/hud");
    fs::copy(fs::path(KV_CONTENT_ROOT) / "sample/bundles/ui/hud/hud.ab", game / "bundles/ui/hud/hud.ab", recursive);
    // The example comes after the base so that it is laid over it. Packing has to finish before
    // the server and the client are pointed at the package.
    engine::PackContent({.roots = {fs::path(KV_CONTENT_ROOT) / "base", game}, .out = folder / "package"});
    devserver::DevServerOptions serving;
    serving.package = (folder / "package").string();
    devserver::DevServer server(serving);

    // W held for a second, a tap on the ground ahead, then a click of the skill button at the bottom right.
    folder.Write("input.txt",
                 "0.0 wait log the hero stands\n"
                 "1.0 key down w\n2.0 key up w\n"
                 "2.5 touch down 0 900 450\n2.6 touch up 0 900 450\n"
                 "3.5 mouse move 1150 130\n3.5 mouse down 0\n3.6 mouse up 0\n"
                 "5.0 quit\n");
    const auto shot = fs::path(KV_PICTURES) / "first_world_example.png";
    fs::create_directories(shot.parent_path());
    const std::vector<std::string> arguments = {"korvalesta",
                                                "--headless",
                                                "--fixed-step",
                                                "--frames",
                                                "3000",
                                                "--package",
                                                (folder / "package").string(),
                                                "--data",
                                                (folder / "data").string(),
                                                "--version-url",
                                                server.VersionUrl(),
                                                "--input",
                                                (folder / "input.txt").string(),
                                                "--screenshot",
                                                shot.string()};
    // These pointers reach into the strings of arguments, which must therefore stay unchanged
    // while argv is in use.
    std::vector<const char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.c_str());
    // Capturing starts before the run because the checks below read what the client logs during
    // it.
    testing::LogCapture logs;
    // If parsing gives anything but options, std::get throws and the test fails here.
    auto options = std::get<ClientOptions>(ParseClientOptions(static_cast<int>(argv.size()), argv.data()));
    ASSERT_EQ(RunClient(options), 0);

    EXPECT_FALSE(logs.Contains(".lua:")) << "no script error";
    float stopX = 0, stopZ = 0;
    // Each match overwrites the one before, so the last logged stop counts. With no match both
    // values stay 0 and the check on stopZ fails.
    for (const auto& line : logs.Lines())
        if (std::smatch m; std::regex_search(line, m, std::regex(R"(the hero stops at ([\d.]+), ([\d.]+))")))
            stopX = std::stof(m[1]), stopZ = std::stof(m[2]);
    // A full second at 5 units would take z from 22 to 27; the bound of 25 leaves two units of
    // slack.
    EXPECT_GT(stopZ, 22 + 3) << "W walks the hero north from 20, 22 at 5 units a second; x " << stopX;
    EXPECT_TRUE(logs.Contains("the hero walks to")) << "the tap on the ground sends the hero along a path";
    EXPECT_TRUE(logs.Contains("the hero casts Slash"));
    EXPECT_TRUE(logs.Contains("Slash strikes")) << "the skill's damage check asks the game";

    auto picture = engine::Texture2D::FromImage("picture", files::Read(shot));
    // The checks below dereference the picture, so the test must stop here if it could not be
    // read.
    ASSERT_TRUE(picture);
    // Green must be above 0.3 here and below 0.3 in barRed, so no pixel counts as both.
    const auto orange = [](const engine::Color& c) { return c.r > 0.85f && c.g > 0.3f && c.g < 0.55f && c.b < 0.2f; };
    // Its centre, 1150, 130, is the point the playback clicks.
    const Box button{1080, 60, 1220, 200};
    // Three quarters of 19600 pixels is 14700, which leaves room for other colours inside the
    // button.
    EXPECT_GT(CountIn(*picture, button, orange), 140 * 140 * 3 / 4) << "the orange skill button at the bottom right";
    // This box takes the full height left of the button's first column, with a small allowance for
    // stray pixels.
    EXPECT_LT(CountIn(*picture, {0, 0, 1080, 720}, orange), 500) << "and nothing else of its colour";
    const auto barRed = [](const engine::Color& c) { return c.r > 0.75f && c.g < 0.3f && c.b < 0.3f; };
    // An unbroken run tells a bar from scattered red pixels, and 70 lets it lose up to 14 of its
    // 84.
    EXPECT_GE(LongestRun(*picture, barRed), 70) << "the monster's plate: its full blood bar, 84 pixels wide";
    // The follow camera keeps the hero a little below the middle of the screen: a red shirt over blue trousers.
    const Box hero{590, 280, 700, 460};
    // Every pixel that passes barRed passes this too, so the count is kept to the box around the
    // hero.
    const auto shirt = [](const engine::Color& c) { return c.r > 0.55f && c.g < 0.3f && c.b < 0.3f; };
    // Blue has to lead red by more than 0.15, so a grey of 0.5 in each channel is not taken for
    // trousers.
    const auto trousers = [](const engine::Color& c) { return c.b > 0.3f && c.b > c.r + 0.15f && c.b > c.g; };
    EXPECT_GT(CountIn(*picture, hero, shirt), 1000) << "the hero's shirt";
    EXPECT_GT(CountIn(*picture, hero, trousers), 500) << "the hero's trousers";
}

}  // namespace
}  // namespace kv
