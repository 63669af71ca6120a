/*
 * Checks how scene loads lock the loader, hold back other requests and replay them afterwards. Lua
 * code issues the loads and records what happens through answer, so the text from Answers shows
 * the order of callbacks, clean-up and replayed requests. A load moves forward only as frames run,
 * which lets the tests look at the lock and the progress halfway. CountManager and the manager's
 * bundle map show whether the bundle of a finished or failed scene was given back.
 */
#include "assets/count_manager.h"
#include "loader_game.h"

namespace kv::testing {
namespace {

using engine::SceneObject;

// Adds three scenes to the loader's game: two that fail at different stages and a plain one that
// can overlap with Castle.
class SceneLoading : public LoaderGame {
protected:
    SceneLoading() {
        // The component type is unknown, so this scene is refused as soon as its load is
        // requested.
        content.Write("game/bundles/scene/broken.ab/Broken.scene",
                      R"({"objects": [{"name": "Gate", "components": [{"type": "NoSuchPart"}]}]})");
        // Rigidbody is a known type but its mass is text, so this scene fails later than Broken,
        // after the load has taken the lock.
        content.Write(
            "game/bundles/scene/heavy.ab/Heavy.scene",
            R"({"objects": [{"name": "Rock", "components": [{"type": "Rigidbody", "fields": {"mass": "x"}}]}]})");
        content.Write("game/bundles/scene/harbour.ab/Harbour.scene", R"({"objects": [{"name": "Quay"}]})");
    }
    /// Runs frames until the answers hold the fragment, at most a hundred.
    void RunUntilAnswered(std::string_view fragment) {
        // Running out of frames raises no failure here; the check that follows in the test reports
        // the missing answer.
        for (int i = 0; i < 100 && Answers().find(fragment) == std::string::npos; ++i) RunFrames(1);
    }
    void StartScenes() {
        StartLoader();
        // The clean-up writes into the same answers as the Lua callbacks, so its place in the
        // order can be compared.
        assets->AddSceneCleanUp([this] { lua->Call("answer", "clean-up"); });
    }
};

TEST_F(SceneLoading, TypedLoadsWaitForTheSceneAndRunAfterItsCallback) {
    StartScenes();
    // A Ref turns false once its object is destroyed, so it can be tested after the scene change.
    auto old = engine::Ref<SceneObject>(SceneObject::Create("OldGround"));
    Run(R"(
        progress = {}
        assets:SetLoadingSceneCallback(function(p) progress[#progress + 1] = p end)
        assets:Load(20, "any", "Town", function()
            answer("town " .. tostring(not Engine.IsNull(Engine.SceneObject.Find("TownGround"))))
        end)
    )");
    // Two frames bring the load far enough to hold the lock but not to finish, so the next
    // requests arrive in the middle of it.
    RunFrames(2);
    ASSERT_TRUE(assets->IsLocked());
    Run(R"(
        assets:Load(30, "Role", "Hero01", function() answer("model") end)
        assets:Load(70, "props", "Crate", function(o) answer("crate " .. o.transform.localPosition.x) end)
        assets:Load_v2(70, "props", "Crate", function(o) answer("kept crate " .. o.transform.localPosition.x) end)
        assets:LoadQuickModel(30, "Role", "Hero01", function() answer("quick") end)
    )");
    EXPECT_TRUE(manager->bundleDownload().IsPending("model/role/hero01.ab")) << "a quick model is not held";
    RunFrames(12);
    // The model was requested first among the held loads but answers last. The quick model was not
    // held, yet its answer still comes after the scene's.
    EXPECT_EQ(Answers(), "town true,clean-up,quick,crate 0,kept crate 0,model")
        << "held requests replay through Load, after the scene's callback and the clean-up";
    EXPECT_FALSE(assets->IsLocked());
    EXPECT_FALSE(old) << "the old scene is gone";
    EXPECT_TRUE(SceneObject::Find("GameManager")) << "what survives scene loads stays";
    auto progress = Run("return #progress, progress[1], progress[#progress]");
    // Run returns three values here: the number of reports, the first, which is 0, and the last,
    // which stays below 1.
    ASSERT_EQ(progress.size(), 3u);
    EXPECT_GE(*progress[0].Get<double>(), 2);
    EXPECT_EQ(*progress[1].Get<double>(), 0);
    EXPECT_LT(*progress[2].Get<double>(), 1);
}

TEST_F(SceneLoading, TheNextSceneGivesBackThePreviousScenesBundle) {
    StartScenes();
    Run(R"(
        assets:SetLoadingSceneCallback(function(p) answer("progress") end)
        assets:Load(20, "", "Town", function() answer("town") end)
    )");
    RunFrames(6);
    Run("assets:Load(20, '', 'Castle', function() answer('castle') end)");
    RunFrames(6);
    // The text is cut at the first town because the number of progress reports before it depends
    // on the frames. After that point no progress may appear, although Castle has loaded too.
    auto answers = Answers();
    EXPECT_EQ(answers.substr(answers.find("town")), "town,clean-up,castle,clean-up")
        << "a progress function reports one scene load only";
    EXPECT_FALSE(manager->HasAssetBundle("scene/town.ab"));
    // One reference is left for Castle, while Town's bundle has gone from the registry.
    EXPECT_EQ(CountManager::Instance().GetCurInfo().at("scene/castle.ab"), 1);
    EXPECT_EQ(assets->LastSceneAsset(), "scene/castle.ab");
    EXPECT_TRUE(SceneObject::Find("CastleGate"));
    EXPECT_FALSE(SceneObject::Find("TownGround"));
}

TEST_F(SceneLoading, OverlappingLoadsKeepTheLockAndTheProgressUntilTheLastEnds) {
    StartScenes();
    // AsyncLoadScene needs the scene's bundle to be loaded already, so both bundles are fetched
    // first.
    Run(R"(
        assets:LoadAssetbundle("scene/castle", function() answer("bundle") end)
        assets:LoadAssetbundle("scene/harbour", function() answer("bundle") end)
    )");
    RunUntilAnswered("bundle,bundle");
    Run(R"(
        progress = {}
        assets:SetLoadingSceneCallback(function(p) progress[#progress + 1] = p end)
        assets:AsyncLoadScene("Castle", function() answer("castle") end)
    )");
    // One frame puts Castle under way before Harbour is requested, so the two loads overlap.
    RunFrames(1);
    Run(R"(
        assets:AsyncLoadScene("Harbour", function() answer("harbour") end)
        assets:Load(70, "props", "Crate", function() answer("crate") end)
    )");
    RunUntilAnswered("castle");
    ASSERT_EQ(Answers(), "bundle,bundle,castle,clean-up");
    EXPECT_TRUE(assets->IsLocked()) << "the harbour still loads";
    // The count is taken after Castle has ended, so the growth over the next frame can come only
    // from Harbour.
    const auto reported = Run("return #progress")[0];
    RunFrames(1);
    EXPECT_GT(*Run("return #progress")[0].Get<double>(), *reported.Get<double>()) << "and reports its progress";
    RunUntilAnswered("crate");
    EXPECT_EQ(Answers(), "bundle,bundle,castle,clean-up,harbour,clean-up,crate")
        << "what waited runs once the last load has ended";
    EXPECT_FALSE(assets->IsLocked());
    EXPECT_TRUE(SceneObject::Find("Quay"));
    EXPECT_EQ(assets->LastSceneAsset(), "scene/harbour.ab");
}

TEST_F(SceneLoading, ASceneThatCannotLoadReleasesTheLockAndReplaysWhatWaited) {
    StartScenes();
    auto& ground = SceneObject::Create("OldGround");
    // Nowhere has no bundle at all. The other two bundles load normally, as their faults lie in
    // the scene data.
    Run(R"(
        assets:Load(20, "", "Nowhere", function() answer("nowhere") end)
        assets:LoadAssetbundle("scene/broken", function() end)
        assets:LoadAssetbundle("scene/heavy", function() end)
    )");
    RunFrames(3);
    EXPECT_FALSE(assets->IsLocked());
    EXPECT_TRUE(logs.Contains("scene Nowhere cannot be loaded: no loaded bundle holds it"));
    EXPECT_TRUE(CountManager::Instance().IsRemoving("scene/nowhere.ab")) << "its reference is given back";

    // No frame runs between this call and the checks: the refusal is immediate and the lock is not
    // left behind.
    Run("assets:AsyncLoadScene('Broken', function() answer('broken') end)");
    EXPECT_FALSE(assets->IsLocked());
    EXPECT_TRUE(logs.Contains("scene Broken cannot be loaded: bundle 'scene/broken.ab'"));

    Run(R"(
        assets:AsyncLoadScene("Heavy", function() answer("heavy") end)
        assets:Load(70, "props", "Crate", function() answer("crate") end)
    )");
    // Heavy does take the lock, so the crate is held and must be replayed when the build fails, or
    // it would wait for good.
    EXPECT_TRUE(assets->IsLocked());
    RunFrames(6);
    EXPECT_EQ(Answers(), "crate") << "no scene callback, and the held request ran";
    EXPECT_FALSE(assets->IsLocked());
    EXPECT_TRUE(logs.Contains("scene Heavy cannot be loaded"));
    EXPECT_FALSE(ground.IsDestroying()) << "a scene that fails to build leaves the old one";
    EXPECT_EQ(assets->LastSceneAsset(), "");
}

}  // namespace
}  // namespace kv::testing
