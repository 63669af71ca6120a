// The sample's skills and cut scene, played through the real client: the hero casts each skill at a monster by
// tapping its button, the outcomes show in the log, and the cut scene hands the view back to the follow camera.
#include "framework/app/client_app.h"
#include "framework/app/client_options.h"

#include "devserver/dev_server.h"
#include "engine/bundles/content_packer.h"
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

// A small world in place of the sample's own: the hero and two monsters standing before it, a follow camera and
// a name plate with a blood bar on each monster.
constexpr const char* kStandInWorld = R"lua(
require("Logic/Network")
World = {}
local hero, monsters, objects, ready = nil, {}, {}, {}
local function Send(name, body, key) LuaHelper.GetEntityManager():OnMessage(Message.New(name, body, key)) end
local function Place(template, id, x, z, turn)
    local object = LuaHelper.GetResManager():LoadPrefab("standin/figures", template):Instantiate()
    object.name = id
    object.transform.position = Engine.Vector3.New(x, 0, z)
    object.transform.eulerAngles = Engine.Vector3.New(0, turn, 0)
    objects[id] = object
    return object
end
local function Plate(id)
    Send("ENTITY_ADD_HUD_NAME", { prefabName = "StandInPlate", entityType = "monster", onAddHudPartDone = function(plate)
        return { imageBloodBar = plate.transform:Find("blood"):GetComponent("Image") }
    end }, id)
end
function World.Enter(reply)
    LuaHelper.GetResManager():AsyncLoadAssetBundle("standin/figures", function()
        hero = "1_1"
        Send("CREATE_MAIN_PLAYER", Place("Hero", hero, 0, 0, 0), hero)
        Send("ENTITY_ADD_ANIMATE_PART", nil, hero)
        Send("ENTITY_SET_DEFAULT_ANIMATION_NAME", "idle|run|die|hit|idle", hero)
        local eye = Engine.SceneObject.New("FollowCamera")
        local lens = eye:AddComponent("Camera")
        lens.clearFlags = 2
        lens.backgroundColor = Engine.Color.New(0.22, 0.3, 0.24, 1)
        Send("CREATE_MAIN_CAMERA", eye)
        local sun = Engine.SceneObject.New("Sun")
        sun:AddComponent("Light")
        sun.transform.eulerAngles = Engine.Vector3.New(50, -30, 0)
        for i, at in ipairs({ { -1, 2.5 }, { 1.5, 3 } }) do
            local id = "2_" .. i
            Send("CREATE_MONSTER", Place("Monster", id, at[1], at[2], 180), id)
            Send("ENTITY_ADD_ANIMATE_PART", nil, id)
            Send("ENTITY_SET_DEFAULT_ANIMATION_NAME", "idle|run|die|hit|idle", id)
            Send("ENTITY_ADD_RENDER_PART", 2, id)
            Plate(id)
            monsters[#monsters + 1] = id
        end
        for _, callback in ipairs(ready) do callback() end
    end)
end
function World.OnReady(callback) ready[#ready + 1] = callback end
function World.Hero() return hero end
function World.Monsters() return monsters end
function World.ObjectOf(id) return objects[id] end
return World
)lua";

/// A figure of the generated content with its model and its clips.
std::string FigureTemplate(const std::string& name, const std::string& model, const std::string& bundle) {
    std::string clips;
    for (const char* clip : {"idle", "run", "attack", "hit", "die"})
        clips += fmt::format(R"({}{{"asset": "{}", "bundle": "{}", "part": "{}"}})", clips.empty() ? "" : ", ", model,
                             bundle, clip);
    return fmt::format(R"({{"name": "{}", "model": {{"asset": "{}", "bundle": "{}"}},
                           "components": [{{"type": "ClipPlayer", "fields": {{"clips": [{}]}}}}]}})",
                       name, model, bundle, clips);
}

constexpr const char* kStandInPlate = R"({"name": "StandInPlate",
    "components": [{"type": "RectTransform", "fields": {"sizeDelta": [90, 12]}},
                   {"type": "Image", "fields": {"color": [0.1, 0.08, 0.08, 0.85], "raycastTarget": false}}],
    "children": [{"name": "blood", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-4, -4]}},
        {"type": "Image", "fields": {"color": [0.9, 0.2, 0.15, 1], "type": 3, "fillMethod": 0, "fillAmount": 1,
                                     "raycastTarget": false}}]}]})";

// Where the skill bar's buttons stand on the 1280 by 720 screen.
struct Tap {
    int x, y;
};
constexpr Tap kLogin{640, 250}, kFireBolt{1030, 76}, kWhirlwind{1065, 200}, kFrostNova{1185, 250}, kView{1210, 70};

/// The sample game packed over the base content and its generated content, with a stand-in world, served by the
/// development server and run by the real client headless with the fixed step.
class SampleCombat : public ::testing::Test {
protected:
    SampleCombat() {
        folder.Write("standin/lua/Logic/World.lua", kStandInWorld);
        folder.Write("standin/bundles/standin/figures.ab/Hero.template",
                     FigureTemplate("Hero", "hero_model", "model/role/hero.ab"));
        folder.Write("standin/bundles/standin/figures.ab/Monster.template",
                     FigureTemplate("Monster", "monster_model", "model/monster/monster.ab"));
        folder.Write("standin/bundles/ui/hud/hud.ab/StandInPlate.template", kStandInPlate);
        engine::ContentPackOptions pack;
        pack.roots = {std::string(KV_CONTENT_ROOT) + "/base", KV_SAMPLE_CONTENT,
                      std::string(KV_CONTENT_ROOT) + "/sample", (folder / "standin").string()};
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
        for (int step = 2; step < 60; ++step) taps += TapAt(step / 2.0, kLogin);
        return taps;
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

    testing::ContentFolder folder;
    testing::LogCapture logs;
    std::unique_ptr<devserver::DevServer> server;
};

TEST_F(SampleCombat, CastsEachSkillOnTheMonsters) {
    // The start-up and the servers keep real time while the fixed step runs ahead: the login button is tapped for
    // the first half minute, which is far more than the login takes, and the skill buttons after that.
    std::string taps = LoginTaps();
    double time = 40;
    for (int round = 0; round < 3; ++round, time += 5)
        taps += TapAt(time, kFireBolt) + TapAt(time + 0.9, kFireBolt) + TapAt(time + 1.8, kWhirlwind) +
                TapAt(time + 3, kFrostNova);
    // The run ends as the last frost nova strikes.
    EXPECT_EQ(Run(taps, time - 2 + 0.45, "sample_combat_skill.png"), 0);

    EXPECT_TRUE(logs.Contains("the hero knows 3 skills"));
    EXPECT_TRUE(logs.Contains("Fire Bolt hits 2_1 for 90, 210 left")) << "the bolt flies to the nearest monster";
    EXPECT_TRUE(logs.Contains("Fire Bolt is cooling down")) << "a second tap within the cool-down is refused";
    EXPECT_EQ(Count("the hero casts Fire Bolt"), 3u) << "and a later one is allowed";
    EXPECT_TRUE(logs.Contains("Whirlwind hits 2_1 for 60"));
    EXPECT_TRUE(logs.Contains("Whirlwind hits 2_2 for 60")) << "the whirlwind strikes every monster in reach";
    EXPECT_TRUE(logs.Contains("Frost Nova hits 2_2 for 150"));
    EXPECT_TRUE(logs.Contains("Frost Nova is cooling down")) << "its cool-down outlasts a round";
    EXPECT_TRUE(logs.Contains("time freezes to 0.10"));
    EXPECT_TRUE(logs.Contains("time flows again"));
    EXPECT_TRUE(logs.Contains("2_1 falls"));
    EXPECT_TRUE(logs.Contains("2_1 is back with 300 health"));
    ExpectNoScriptError();
}

TEST_F(SampleCombat, PlaysTheCutSceneAndHandsTheViewBack) {
    std::string taps = LoginTaps() + TapAt(40, kView) + TapAt(42, kFireBolt) + TapAt(50, kView);
    // The run ends in the middle of the second cut scene.
    EXPECT_EQ(Run(taps, 52.5, "sample_combat_cut_scene.png"), 0);
    EXPECT_EQ(Count("the cut scene begins"), 2u);
    EXPECT_EQ(Count("the cut scene ends; the view is back with FollowCamera"), 1u);
    EXPECT_EQ(Count("the hero casts"), 0u) << "no skill is cast while a cut scene plays";
    ExpectNoScriptError();
}

}  // namespace
}  // namespace kv
