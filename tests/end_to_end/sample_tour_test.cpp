// The sample's tour (content/sample/tour.txt) played by the real client, headless with drawing, against the
// development server, as ./run plays it without a display. The checks are tables, so that a step added to the tour
// adds a row: what the servers received, what the game logged, where the hero stood at a screenshot, and that the
// screenshots show a picture.
#include "entities/entity_manager.h"
#include "framework/core/facade.h"
#include "framework/core/util_script.h"
#include "sample_game.h"

#include "base/files.h"
#include "base/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/texture.h"
#include "support/log_capture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <ostream>
#include <unordered_map>

namespace kv {
namespace {

const std::filesystem::path kTour = std::filesystem::path(KV_CONTENT_ROOT) / "sample" / "tour.txt";

// What the servers must have received by the end of the tour, in order.
const struct {
    const char* what;
    std::vector<std::string> devserver::SampleServerLog::*field;
    std::vector<std::string> expected;
} kServerReceived[] = {
    {"logins", &devserver::SampleServerLog::logins, {"traveller"}},
    {"roles entering the game", &devserver::SampleServerLog::roles, {"traveller"}},
    {"chat", &devserver::SampleServerLog::chats, {"traveller: 你好，草原！#1 来看[$3技能说明]"}},
};

// Lines the game must have logged on the way.
const char* const kLogged[] = {
    "GameManager.OnInitOK ran, resource version 2",  // the update was downloaded and its scripts run
    "entered the game as traveller",
    "the meadow is ready",
    "Captain Maren says: Welcome to the meadow, traveller!",  // the guard's bubble
    "the meadow's music plays",
    "Wanderer appears at",  // the server's moves reach the game
    "the hero is steered",
    "the hero follows a path of",
    "the hero arrives",
    "Fire Bolt hits 2_",
    "Fire Bolt is cooling down",
    "Whirlwind hits 2_",
    "Frost Nova hits 2_",
    "time freezes to 0.10",
    "time flows again",
    "the cut scene ends; the follow camera is back",
    "chat from traveller: 你好，草原！#1 来看[$3技能说明]",
    "chat link 1 tapped",
    "tips page 3",
    "ranking closed",
    "settings changed: quality high, bloom on, music off",
    "shop: Paid: 60 Gems added",
};

// Screenshots of the tour that must show a picture rather than one flat colour.
const char* const kPictures[] = {"tour-update.png", "tour-login.png",   "tour-entering.png",  "tour-meadow.png",
                                 "tour-walked.png", "tour-skills.png",  "tour-cut-scene.png", "tour-chat.png",
                                 "tour-tips.png",   "tour-ranking.png", "tour-settings.png",  "tour-shop.png"};

// Where the hero stands (x and z on the ground) at a screenshot of the tour.
struct HeroStands {
    const char* screenshot;
    float x, z, tolerance;
};
const std::vector<HeroStands> kHeroStands = {
    {"tour-meadow.png", 20.0f, 22.0f, 0.3f},  // the spawn
    {"tour-walked.png", 30.4f, 28.5f, 1.0f},  // where the tapped path ends, after W and the stick
};

/// The hero's place through the game's own table: World.Hero() names its entity; nothing before the role is in.
std::optional<engine::Vector3> HeroPosition() {
    auto result = Util::CallMethodV2("World.Hero");
    if (!result || result->empty() || result->front().IsNil()) return std::nullopt;
    const auto& id = result->front();
    const std::string key = id.Is<std::string>() ? id.ToText() : fmt::format("{}", id.ToInt64());
    auto* entities = AppFacade::Instance().GetManager<EntityManager>(EntityManager::kManagerName);
    auto* hero = entities ? entities->Find(key) : nullptr;
    if (!hero) return std::nullopt;
    return hero->sceneObject().transform().position();
}

/// The share of the picture taken by its most common colour (each channel in steps of 16); a blank frame is all one.
double ShareOfCommonestColour(const engine::Texture2D& picture) {
    std::unordered_map<uint32_t, int> counts;
    const auto& pixels = picture.pixels();
    int commonest = 0;
    for (size_t at = 0; at + 3 < pixels.size(); at += 4) {
        uint32_t colour = (pixels[at] >> 4) << 8 | (pixels[at + 1] >> 4) << 4 | (pixels[at + 2] >> 4);
        commonest = std::max(commonest, ++counts[colour]);
    }
    return pixels.empty() ? 1.0 : commonest / (pixels.size() / 4.0);
}

// The tour keeps in step with the servers on either clock: the fixed step, which runs far ahead of them (its waits
// spin through many frames), and the real clock, on which ./run plays it. The frame limits only end a tour that
// hangs: about five minutes of the real clock.
struct Clock {
    const char* name;
    std::vector<std::string> options;
};

void PrintTo(const Clock& clock, std::ostream* out) { *out << clock.name; }

class SampleTour : public ::testing::TestWithParam<Clock>, public testing::SampleGame {
protected:
    // Plays the tour; at each screenshot step notes where the hero stood.
    int PlayTour() {
        auto token = log::Listen([this](log::Level, std::string_view line) {
            constexpr std::string_view kSaved = "screenshot ";
            if (line.rfind(kSaved, 0) != 0 || line.find(" saved to ") == std::string_view::npos) return;
            std::lock_guard lock(m_mutex);
            m_shotsThisFrame.emplace_back(line.substr(kSaved.size(), line.find(' ', kSaved.size()) - kSaved.size()));
        });
        // The screenshots are saved at the end of their frame, just before this runs.
        auto noteHero = [this] {
            std::vector<std::string> shots;
            {
                std::lock_guard lock(m_mutex);
                shots.swap(m_shotsThisFrame);
            }
            for (auto& shot : shots)
                if (std::any_of(kHeroStands.begin(), kHeroStands.end(),
                                [&](const HeroStands& row) { return shot == row.screenshot; }))
                    heroAt[shot] = HeroPosition();
        };
        std::vector<std::string> options = {"--headless",
                                            "--input",
                                            kTour.string(),
                                            "--screenshot",
                                            (shots / "tour-last.png").string(),
                                            "--order-url",
                                            server->Platform().BaseUrl()};
        options.insert(options.end(), GetParam().options.begin(), GetParam().options.end());
        return RunGame(options, noteHero);
    }

    // The run saves its pictures in its own folder; they are kept in the build's picture folder for people to
    // look at, each replaced whole, so that two runs of the suite at once do not trip over each other's.
    const std::filesystem::path shots = folder / "tour";
    const std::filesystem::path pictures = std::filesystem::path(KV_PICTURES) / "tour" / GetParam().name;
    testing::LogCapture logs;
    std::map<std::string, std::optional<engine::Vector3>> heroAt;

private:
    std::mutex m_mutex;
    std::vector<std::string> m_shotsThisFrame;
};

TEST_P(SampleTour, VisitsTheWholeGame) {
    std::filesystem::create_directories(shots);
    ASSERT_EQ(PlayTour(), 0);
    EXPECT_FALSE(logs.Contains("the input playback ended unfinished")) << "the tour reached its end";

    const auto received = server->Sample().Log();
    for (auto& row : kServerReceived) EXPECT_EQ(received.*row.field, row.expected) << row.what;
    EXPECT_EQ(server->Platform().Orders().size(), 1u) << "the shop's order reached the order server";
    for (auto* line : kLogged) EXPECT_TRUE(logs.Contains(line)) << line;
    EXPECT_FALSE(logs.Contains(".lua:")) << "no script error on the way";
    EXPECT_FALSE(std::filesystem::exists(folder / "data" / "crash_reports.jsonl")) << "no uncaught script error";

    for (auto& row : kHeroStands) {
        auto at = heroAt.find(row.screenshot);
        ASSERT_TRUE(at != heroAt.end()) << "the tour takes " << row.screenshot;
        ASSERT_TRUE(at->second) << "the hero is there at " << row.screenshot;
        EXPECT_NEAR(at->second->x, row.x, row.tolerance) << row.screenshot;
        EXPECT_NEAR(at->second->z, row.z, row.tolerance) << row.screenshot;
    }
    std::filesystem::create_directories(pictures);
    for (auto* name : kPictures) {
        ASSERT_TRUE(std::filesystem::exists(shots / name)) << name << " was saved";
        const std::string bytes = files::Read(shots / name);
        files::WriteReplacing(pictures / name, bytes);
        auto picture = engine::Texture2D::FromImage(name, bytes);
        ASSERT_TRUE(picture) << name << " was saved";
        EXPECT_EQ(picture->width(), 1280) << name;
        EXPECT_LT(ShareOfCommonestColour(*picture), 0.9) << name << " shows a picture";
    }
}

INSTANTIATE_TEST_SUITE_P(Clocks, SampleTour,
                         ::testing::Values(Clock{"fixed_step", {"--fixed-step", "--frames", "100000"}},
                                           Clock{"real_clock", {"--frames", "9000"}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kv
