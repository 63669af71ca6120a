/*
 * Drives the asset loader from both sides, Lua scripts and native calls, and checks what each
 * asset kind delivers. A typical test starts the loader, issues requests, runs a fixed number of
 * frames and then reads the recorded answers, script globals and log lines. The frame counts
 * matter: bundle answers arrive on later frames, and queued models are spread further by a
 * counter. Pools and bundle counts are process-level instances, so several checks compare them
 * with the objects in hand. The last test builds its own engine and package instead of using the
 * shared fixture, so it also covers registration and start-up order.
 */
#include "assets/count_manager.h"
#include "assets/render_layers.h"
#include "assets/resource_manager_bindings.h"
#include "engine/gui/canvas.h"
#include "engine/gui/event_system.h"
#include "engine/physics/rigidbody.h"
#include "framework/core/game_entrance.h"
#include "framework/core/lua_manager.h"
#include "loader_game.h"

namespace kv::testing {
namespace {

using engine::SceneObject;
using engine::Vector3;

using TypedLoads = LoaderGame;

// The kind number picks the rule and the results are lower case. Kind 11 puts "ui/" before the
// sub-type, so "Bag" gives "ui/bag", while 12 and 30 join sub-type and asset into
// "model/role/hero01.ab". Kind 20 ignores the sub-type, and 10 uses it as a whole path. The
// unlisted kind 99 falls back to the sub-type alone.
TEST(TypedLoadNames, EachKindFormsItsBundleName) {
    const struct {
        int type;
        const char* subType;
        const char* asset;
        const char* bundle;
    } cases[] = {{11, "Bag", "ItemCell", "ui/bag"},
                 {12, "Role", "Hero01", "model/role/hero01.ab"},
                 {30, "Role", "Hero01", "model/role/hero01.ab"},
                 {20, "ignored", "Town", "scene/town.ab"},
                 {60, "Fight", "Blast", "effect/fight"},
                 {61, "Fight", "Spark", "effect/fight"},
                 {10, "UI/Login.ab", "LoginPanel", "ui/login.ab"},
                 {52, "Audio/Sfx", "hit", "audio/sfx"},
                 {70, "Props", "Crate", "props"},
                 {99, "Other", "x", "other"}};
    for (auto& c : cases) EXPECT_EQ(AssetManager::getBundleName(c.type, c.subType, c.asset), c.bundle) << c.type;
}

// Each kind has its own preparation: parent, layer, placement and, for panels, the components a
// script expects. Requests go out in one script so that their answers can be compared after the
// same few frames.
TEST_F(TypedLoads, ScriptsGetObjectsPreparedByKind) {
    StartLoader();
    auto& root = SceneObject::Create("UI_Root");
    auto& low = SceneObject::Create("LowRoot", &root.transform());
    std::vector<std::string> panelSteps;
    // The maker records its calls, so the later comparison shows that it ran once, for the panel,
    // and not for the item, crate, effect or model. The expectation inside it checks the order:
    // components added after this call would be too late for the panel's script.
    assets->SetPanelBehaviourMaker([&](SceneObject& panel) {
        panelSteps.push_back("behaviour " + panel.name());
        EXPECT_TRUE(panel.GetComponent<engine::Canvas>() && panel.GetComponent<engine::GraphicRaycaster>())
            << "the panel has its canvas and raycaster before its script runs";
    });
    Run(R"(
        assets:Load(11, "Bag", "ItemCell", function(o) item = o end)
        assets:Load(70, "props", "Crate", function(o) crate = o end)
        assets:Load_v2(70, "props", "Crate", function(o) keptCrate = o end)
        assets:Load(61, "Fight", "Spark", function(o) spark = o end)
        assets:Load(12, "Role", "Hero01", function(o) uiModel = o end)
        assets:Load(10, "ui/login", "LoginPanel", function(o) answer("panel " .. o.name) end)
        assets:Load(52, "Audio/Sfx", "hit", function(clip) answer("clip " .. clip.name) end)
        answer(tostring(assets:IsLoadedBundle(10, "UI/Login.ab", "")))
    )");
    RunFrames(3);
    // "false" comes first because IsLoadedBundle is answered inside the script, before a frame has
    // run. The same question after the frames gives true.
    EXPECT_EQ(Answers(), "false,panel LoginPanel,clip hit");
    EXPECT_TRUE(*Run("return assets:IsLoadedBundle(10, 'UI/Login.ab', '')")[0].Get<bool>());
    EXPECT_EQ(panelSteps, (std::vector<std::string>{"behaviour LoginPanel"}));

    auto* item = ScriptObject(*lua, "item");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->transform().parent(), &low.transform());
    EXPECT_EQ(item->layer(), RenderLayers::UI);
    // Crate is loaded twice to tell the two calls apart: Load moves it to the origin, whereas
    // Load_v2 leaves it at the template's (1, 2, 3).
    const struct {
        const char* global;
        const char* name;
        Vector3 position, scale;
    } placed[] = {{"item", "ItemCell", Vector3(0), Vector3(1)},
                  {"crate", "Crate", Vector3(0), Vector3(1)},
                  {"keptCrate", "Crate", Vector3(1, 2, 3), Vector3(1)},
                  {"spark", "Spark", Vector3(0), Vector3(1)},
                  {"uiModel", "Hero01", Vector3(0), Vector3(1)}};
    for (auto& p : placed) {
        auto* object = ScriptObject(*lua, p.global);
        ASSERT_TRUE(object) << p.global;
        EXPECT_EQ(object->name(), p.name) << p.global;
        EXPECT_EQ(object->transform().localPosition(), p.position) << p.global;
        EXPECT_EQ(object->transform().localScale(), p.scale) << p.global;
    }
    auto* uiModel = ScriptObject(*lua, "uiModel");
    // The layer is checked on a child, since setting it on the root object alone would leave the
    // visible parts of a model on their old layer.
    EXPECT_EQ(uiModel->transform().GetChild(0)->sceneObject().layer(), RenderLayers::UI);
    // A kind 12 model counts once for its bundle. The pooled kind 30 also counts its template,
    // which is why three models make 4 in the pooling test.
    EXPECT_EQ(CountManager::Instance().GetCurInfo().at("model/role/hero01.ab"), 1);
}

// Seven requests fail in different ways and two of them still answer: a sound with nil, and
// LoadAssetbundle with no arguments at all. Taking the count with select("#", ...) tells an empty
// call from one that passes nil. A script waiting on one of the other kinds gets no signal but the
// log.
TEST_F(TypedLoads, FailuresReportAndCallNothingBack) {
    StartLoader();
    Run(R"(
        assets:Load(11, "Bag", "Missing", function() answer("item") end)
        assets:Load(70, "nowhere", "Crate", function() answer("crate") end)
        assets:Load(99, "props", "Crate", function() answer("kind") end)
        assets:Load_v2(30, "Role", "Hero01", function() answer("v2") end)
        assets:Load(52, "Audio/Sfx", "silence", function(clip) answer("clip " .. tostring(clip)) end)
        assets:LoadAssetbundle("nowhere", function(...) answer("bundle " .. select("#", ...)) end)
        assets:LoadModel2("Hero01", "Role")
    )");
    RunFrames(3);
    // The bundle failure is answered ahead of the clip although it was requested later, so callers
    // can't rely on request order across different bundles.
    EXPECT_EQ(Answers(), "bundle 0,clip nil");
    // Kind 30 is valid for Load but unknown to Load_v2, which names the number in its message.
    for (auto line :
         {"该ab中不包含所需资源 ab=Bag   assetName=Missing", "AssetManager:Load_v2， 没有识别的资源类型: 30",
          "load ab erroraudio/sfx", "此函数已经弃用，请绕路！by jqx"})
        EXPECT_TRUE(logs.Contains(line)) << line;
}

// Kind 30 goes through a spawn queue in front of the pool, so that many models requested together
// don't all appear in one frame. The test follows one pool through first load, reuse after its
// bundle is unloaded, and a counter that has already run out.
TEST_F(TypedLoads, ModelsArePooledAndSpawnedOnePerPacedPass) {
    StartLoader();
    Run(R"(
        spawned = {}
        for i = 1, 3 do
            assets:Load(30, "Role", "Hero01", function(model)
                spawned[#spawned + 1] = Engine.Time.frameCount
                last = model
            end)
        end
    )");
    // The third model appears in frame 13, so a shorter run would leave it in the queue.
    RunFrames(13);
    // The bundle answers in the second frame; from that pass on the queue spawns on every fourth.
    EXPECT_EQ(Run("return table.concat(spawned, ',')")[0].ToText(), "5,9,13");
    auto* model = ScriptObject(*lua, "last");
    ASSERT_TRUE(model);
    EXPECT_EQ(model->name(), "Hero01");
    EXPECT_EQ(model->layer(), RenderLayers::Entity);
    EXPECT_EQ(model->transform().GetChild(0)->sceneObject().layer(), RenderLayers::Entity);
    EXPECT_EQ(model->transform().localPosition(), Vector3(0));
    EXPECT_TRUE(model->GetComponent<engine::Rigidbody>()->useGravity);
    EXPECT_TRUE(AssetPool::Instance().HasPool("Hero01")) << "the pool key is the asset name, case kept";
    EXPECT_EQ(CountManager::Instance().GetCurInfo().at("model/role/hero01.ab"), 4) << "the template and three models";

    // Giving the model back and unloading its bundle sets up the next check: if the bundle is
    // still absent after the new request, the model must have come from the pool.
    AssetPool::Instance().Despawn(model);
    manager->UnloadAB("model/role/hero01.ab");
    // A shorter wait takes effect on the running loader, and the two frames run below are then
    // enough for one queued model.
    assets->WaitForFrameCount = 1;
    Run("assets:Load(30, 'Role', 'Hero01', function(model) again = model end)");
    EXPECT_FALSE(manager->HasAssetBundle("model/role/hero01.ab")) << "an idle model loads no bundle";
    // Even with an idle model at hand the request is queued, so a callback of this kind must not
    // be expected before Load returns.
    EXPECT_EQ(assets->pendingSpawns(), 1u);
    RunFrames(2);
    EXPECT_EQ(ScriptObject(*lua, "again"), model);

    AssetPool::Instance().Despawn(model);
    // The counter is a field scripts can set. At 5 it is already past the wait of 1, so a single
    // frame is enough.
    Run("assets.curFrameCount = 5 assets:Load(30, 'Role', 'Hero01', function() answer('at once') end)");
    RunFrames(1);
    EXPECT_EQ(Answers(), "at once") << "a counter at the wait spawns on the next pass";
}

// onLoadBundleOver takes a bundle the caller already holds, waits WaitForFrameCount frames and
// then makes the model directly. No pool is created for it, so Despawn would find none under its
// name.
TEST_F(TypedLoads, ABundleAtHandSpawnsItsModelAfterTheWaitAndOutsideThePools) {
    StartLoader();
    engine::BundlePtr bundle;
    manager->AsyncLoadAssetBundle("model/role/hero01",
                                  [&](engine::BundlePtr loaded, std::string_view) { bundle = std::move(loaded); });
    RunFrames(2);
    ASSERT_TRUE(bundle);
    Run("function keep(model) spawned = model end");
    // The routine takes a Lua function rather than a native callback, so the global is fetched as
    // one and held for both runs.
    const auto keep = *lua->Get("keep").Get<script::LuaFunction>();
    // With a wait of 2 the first frame must leave the global empty and the second must fill it.
    assets->WaitForFrameCount = 2;
    assets->StartRoutine(assets->onLoadBundleOver(bundle, "Hero01", keep));
    RunFrames(1);
    EXPECT_FALSE(ScriptObject(*lua, "spawned")) << "still waiting";
    RunFrames(1);
    auto* model = ScriptObject(*lua, "spawned");
    ASSERT_TRUE(model);
    EXPECT_EQ(model->name(), "Hero01");
    EXPECT_EQ(model->transform().localPosition(), Vector3(0));
    EXPECT_EQ(model->transform().GetChild(0)->sceneObject().layer(), RenderLayers::Entity);
    EXPECT_TRUE(model->GetComponent<engine::Rigidbody>()->useGravity);
    EXPECT_FALSE(AssetPool::Instance().HasPool("Hero01"));

    // Clearing the global keeps the model of the first run from hiding a wrong call in the second.
    Run("spawned = nil");
    assets->StartRoutine(assets->onLoadBundleOver(bundle, "Nobody", keep));
    // Three frames are longer than the wait of 2, so an empty global means no call, not a late
    // one.
    RunFrames(3);
    EXPECT_FALSE(ScriptObject(*lua, "spawned")) << "an asset the bundle lacks calls nothing";
}

// Kind 60 returns its effects by timer, without the script giving them back. The first request has
// to load the bundle, and later ones are served from the pool at once.
TEST_F(TypedLoads, BattleEffectsGoBackToTheirPoolAfterFiveSeconds) {
    StartLoader();
    Run(R"(
        assets:Load(60, "Fight", "Blast", function(o) first = o end)
    )");
    RunFrames(2);
    // No frame runs between this request and the reading of its global, so the callback must have
    // been called inside Load.
    Run("assets:Load(60, 'Fight', 'Blast', function(o) second = o end)");
    auto* first = ScriptObject(*lua, "first");
    auto* second = ScriptObject(*lua, "second");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->transform().localPosition(), Vector3(0, 4, 0)) << "an effect keeps its template's placement";
    // Five seconds at 30 frames each make 150 frames. The other 30 cover the pool's checks for due
    // returns, which fall on every 30th frame.
    RunFrames(5 * 30 + 30);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(AssetPool::Instance().Find("Blast")->Num(), 2u);
    Run("assets:Load(60, 'Fight', 'Blast', function(o) third = o end)");
    // The pool hands out the object returned last, and the second effect went back after the
    // first.
    EXPECT_EQ(ScriptObject(*lua, "third"), second) << "spawned within the call from the idle pool";
}

// The native loaders pass the object and a message that is empty on success. Five requests give
// four answers, since the missing interface item is reported in the log alone.
TEST_F(TypedLoads, NativeLoadersAnswerWithTheObjectAndAnEmptyText) {
    StartLoader();
    auto& root = SceneObject::Create("UI_Root");
    auto& scene = SceneObject::Create("SceneRoot", &root.transform());
    // Interface items are attached below the object of this name, so it must exist before the
    // request. The test later finds the item as its first child.
    auto& hudText = SceneObject::Create("_HUDText", &scene.transform());
    std::vector<std::string> answers;
    // The recorder reads the object's name without a null check, which relies on the failed item
    // not calling back at all.
    auto record = [&](SceneObject* object, std::string_view message) {
        answers.push_back(object->name() + "|" + std::string(message));
    };
    assets->LoadPrefab("props", "Crate", record);
    assets->LoadEffect("effect/fight", "Spark", record);
    assets->LoadUIHUDItem("bag", "ItemCell", record, false);
    assets->LoadUIHUDItem("bag", "Missing", record, false);
    assets->LoadSound("Audio/Sfx", "hit", [&](auto clip, std::string_view message) {
        answers.push_back(clip->name() + "|" + std::string(message));
    });
    RunFrames(3);
    EXPECT_EQ(answers, (std::vector<std::string>{"Crate|", "Spark|", "ItemCell|", "hit|"}));
    EXPECT_TRUE(logs.Contains("LoadUIHUDItem 没有从bundle中:ui/bag 找到资源:Missing"));
    EXPECT_TRUE(logs.Contains("the interface item \"Missing\" is not made: its bundle ui/bag holds no template"))
        << "said whether or not the debug log is on";
    auto* item = hudText.transform().GetChild(0);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->sceneObject().layer(), RenderLayers::UI);
    EXPECT_TRUE(AssetPool::Instance().HasPool("Spark"));
}

}  // namespace
}  // namespace kv::testing

namespace kv {
namespace {

/// The loader as start-up makes it: its registry slot and bindings come from RegisterAssetManager, and the
/// scripts reach it through LuaHelper.
TEST(AssetManagerStartup, ScriptsReachTheRegisteredLoader) {
    testing::ContentFolder content;
    // A scale of 2 differs from what a kind 70 load sets, so the script can show that the object
    // was prepared and not merely copied.
    content.Write("game/bundles/props.ab/Crate.template", R"({"name": "Crate", "scale": [2, 2, 2]})");
    engine::ContentPackOptions pack;
    pack.roots = {KV_CONTENT_BASE, content / "game"};
    pack.out = content / "package";
    engine::PackContent(pack);
    engine::Engine engine{engine::EngineOptions{
        .fixedStep = true, .dataFolder = (content / "data").string(), .packageFolder = (content / "package").string()}};
    // Both registrations come before the scene objects and the first frame, after which the test
    // expects the two managers to exist.
    RegisterResourceManager();
    RegisterAssetManager();
    engine::SceneObject::Create("GameManager");
    engine::SceneObject::Create("entry").AddComponent<GameEntrance>();
    engine.RunFrame();
    auto* resources = ResourceManager::Current();
    ASSERT_TRUE(resources && AssetManager::Current());
    // One packed folder serves as both bundle folders, so it makes no difference here which of
    // them a bundle is read from.
    resources->SetBundleFolders({(content / "package/ANDROID/").string(), (content / "package/ANDROID/").string()});
    bool ready = false;
    resources->InitABManifestData([&] { ready = true; });
    // The manifest is answered through a callback on a later frame. The limit of five makes a
    // manifest that never arrives fail the test instead of hanging it.
    for (int frame = 0; frame < 5 && !ready; ++frame) engine.RunFrame();
    ASSERT_TRUE(ready);

    auto* host = AppFacade::Instance().GetManager<LuaManager>(ManagerName::Lua);
    ASSERT_TRUE(host);
    host->InitStart();
    host->lua()->DoString(R"(
        local assets = LuaHelper.GetAssetManager()
        assets:Load(70, "props", "Crate", function(crate) scale = crate.transform.localScale.x end)
    )");
    for (int frame = 0; frame < 3; ++frame) engine.RunFrame();
    // The template was packed with scale 2, and Load for kind 70 resets it to 1.
    EXPECT_EQ(host->lua()->Get("scale"), script::Value(1.0));
}

}  // namespace
}  // namespace kv
