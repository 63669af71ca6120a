/*
 * Checks how bundles are requested, shared, ordered by dependency and reported when they fail. A
 * request for a bundle not yet registered is only queued; later frames read the file, register the
 * bundle and answer those waiting in order. With the manifest loaded, dependencies go through the
 * same queue first, which adds frames. Tests therefore run exact frame counts: two for a plain
 * bundle, four for one with a dependency.
 */
#include "assets/resource_manager.h"

#include "base/error.h"
#include "packed_game.h"

namespace kv::testing {
namespace {

using BundleLoading = PackedGame;

// Both spellings, with and without ".ab", lead to the same pending load, so three requests count
// as one. Once the bundle is registered the answer comes inside the call, and callers must cope
// with both timings.
TEST_F(BundleLoading, TwoRequestsInOneFrameShareOneLoadAndAnswerInOrder) {
    Start();
    Answers answers;
    manager->AsyncLoadAssetBundle("ui/font", answers.For("first"));
    manager->AsyncLoadAssetBundle("ui/font.ab", answers.For("second"));
    manager->AsyncLoadAssetBundle("ui/font");  // no callback: it still loads
    EXPECT_EQ(manager->bundleDownload().pendingCount(), 1u);
    EXPECT_TRUE(answers.list.empty()) << "nothing is answered inside the request";
    RunFrames(2);
    ASSERT_EQ(answers.list.size(), 2u);
    EXPECT_EQ(answers.list[0].tag, "first");
    EXPECT_EQ(answers.list[1].tag, "second");
    EXPECT_EQ(answers.list[0].bundle, answers.list[1].bundle);
    EXPECT_EQ(answers.list[0].message, "");
    EXPECT_EQ(manager->bundles["ui/font.ab"], answers.list[0].bundle);

    manager->AsyncLoadAssetBundle("ui/font", answers.For("registered"));
    ASSERT_EQ(answers.list.size(), 3u) << "a registered bundle answers before the request returns";
    EXPECT_EQ(answers.list[2].bundle, answers.list[0].bundle);
}

// The manifest has to be loaded here, since it is what tells the manager that ui/bag needs
// ui/common.
TEST_F(BundleLoading, DependenciesLoadFirstAndOnlyTheRequesterIsAnswered) {
    Start();
    LoadManifest();
    Answers answers;
    bool dependencyWasIn = false;
    manager->AsyncLoadAssetBundle("ui/bag", [&](engine::BundlePtr bundle, std::string_view message) {
        // Looks at the registry at the moment of the answer. A check after the frames could not
        // show which bundle came first.
        dependencyWasIn = manager->HasAssetBundle("ui/common");
        answers.For("bag")(std::move(bundle), message);
    });
    manager->AsyncLoadAssetBundle("ui/common", answers.For("common"));  // joins the dependency's pending load
    EXPECT_EQ(manager->bundleDownload().pendingCount(), 2u);

    RunFrames(2);  // the dependency is read, then registered
    EXPECT_TRUE(manager->HasAssetBundle("ui/common"));
    EXPECT_FALSE(manager->HasAssetBundle("ui/bag")) << "the bundle starts only once its dependency is in";
    ASSERT_EQ(answers.list.size(), 1u);
    EXPECT_EQ(answers.list[0].tag, "common");
    RunFrames(1);
    EXPECT_EQ(answers.list.size(), 1u);
    RunFrames(1);  // read in the third frame, answered in the fourth, every run alike
    ASSERT_EQ(answers.list.size(), 2u);
    EXPECT_EQ(answers.list[1].tag, "bag");
    EXPECT_TRUE(answers.list[1].bundle);
    EXPECT_TRUE(dependencyWasIn);
}

// A failure is not remembered: once the file exists, the same request succeeds without a reset.
TEST_F(BundleLoading, AMissingBundleFailsWithErrorAndIsTriedAgainNextTime) {
    Start();
    Answers answers;
    manager->AsyncLoadAssetBundle("ui/none", answers.For("none"));
    RunFrames(2);
    EXPECT_TRUE(answers.FailedOnce());
    EXPECT_TRUE(logs.Contains("AssetBundle.LoadFromFile Error:" + (content / "packaged/ANDROID/ui/none.ab").string() +
                              "  暂时先报错，等新引导进来再看看到底是什么问题。"));
    EXPECT_TRUE(logs.Contains("load bundle:ui/none.ab error, => "));
    EXPECT_EQ(logs.Errors().size(), 1u) << "one error line, then the warning";
    EXPECT_FALSE(manager->HasAssetBundle("ui/none"));

    // Borrows the bytes of a good bundle, and puts them in the packaged folder alone so that the
    // fallback is what finds them.
    content.Write("packaged/ANDROID/ui/none.ab", content.Read("package/ANDROID/ui/font.ab"));
    manager->AsyncLoadAssetBundle("ui/none", answers.For("again"));
    RunFrames(2);
    ASSERT_EQ(answers.list.size(), 2u);
    EXPECT_TRUE(answers.list[1].bundle) << "read from the packaged copy when the bundle folder has none";
}

TEST_F(BundleLoading, ANameThatLeadsOutOfTheFolderIsRefused) {
    Start();
    // A readable bundle really lies where "../../secret" leads from package/ANDROID. The failure
    // therefore comes from the name and not from a missing file.
    content.Write("secret.ab", content.Read("package/ANDROID/ui/font.ab"));
    Answers answers;
    manager->AsyncLoadAssetBundle("../../secret", answers.For("out"));
    RunFrames(2);
    EXPECT_TRUE(answers.FailedOnce());
    // The direct load has no callback to carry an error, so it throws where the queued one answers
    // with a failure.
    EXPECT_THROW(manager->LoadAssetBundle("../../secret"), Error);
    EXPECT_FALSE(manager->HasAssetBundle("../../secret"));
}

TEST_F(BundleLoading, ABundleWhoseDependencyFailedCompletesWithError) {
    Start();
    LoadManifest();
    std::string common = content.Read("package/ANDROID/ui/common.ab");
    // Cutting the last 10 bytes leaves a file that can be opened but not accepted as a bundle.
    content.Write("package/ANDROID/ui/common.ab", common.substr(0, common.size() - 10));
    Answers answers;
    manager->AsyncLoadAssetBundle("ui/bag", answers.For("bag"));
    RunFrames(4);
    EXPECT_TRUE(answers.FailedOnce());
    EXPECT_TRUE(logs.Contains("bundle 'ui/common.ab'")) << "the damage is named";
    EXPECT_FALSE(manager->HasAssetBundle("ui/bag"));
    // Neither the damaged dependency nor the bundle waiting on it stays in the queue, where later
    // requests would join a load that never ends.
    EXPECT_EQ(manager->bundleDownload().pendingCount(), 0u);
}

// Four requests give three entries. A bundle that loads without yielding the wanted template
// passes null to the callback, while a bundle that can't be loaded doesn't call it.
TEST_F(BundleLoading, AssetLoadsLowerCaseTheNameAndWarnOnFailure) {
    Start();
    std::vector<std::string> got;
    manager->LoadAsset("UI/Font", "Main", [&](std::shared_ptr<engine::TemplateAsset> asset) {
        got.push_back(asset ? "template" : "nothing");
    });
    manager->LoadAsset("Model/Hero", "Hero", [&](std::shared_ptr<engine::TemplateAsset> asset) {
        got.push_back(asset ? asset->rootName() : "nothing");
    });
    manager->AsyncLoadAudioAsset("Audio/Sfx", "hit", [&](std::shared_ptr<engine::EncodedAsset> clip, std::string_view) {
        got.push_back(clip ? clip->format() : "nothing");
    });
    manager->LoadAsset("ui/none", "x", [&](std::shared_ptr<engine::TemplateAsset>) { got.push_back("called"); });
    RunFrames(2);
    EXPECT_EQ(got, (std::vector<std::string>{"nothing", "Hero", "ogg"})) << "a failed load only warns";
    EXPECT_TRUE(manager->HasAssetBundle("model/hero"));
}

// Both callbacks wait on the same load, so an exception from the first must be caught and logged
// before the second is called.
TEST_F(BundleLoading, ACallbackThatFailsCostsTheOthersNothing) {
    Start();
    Answers answers;
    manager->AsyncLoadAssetBundle("ui/font", [](engine::BundlePtr, std::string_view) { throw Error("script broke"); });
    manager->AsyncLoadAssetBundle("ui/font", answers.For("second"));
    RunFrames(2);
    EXPECT_EQ(answers.list.size(), 1u);
    EXPECT_TRUE(logs.Contains("script broke"));
}

/// Awaits two requests in turn, as a loading screen would.
class Awaiter : public engine::Component {
public:
    // A static function with the component as a parameter: the routine keeps both pointers across
    // its waits, so component and manager must outlive it.
    static engine::Routine Run(Awaiter* self, ResourceManager* manager) {
        // The request is held in a local because its bundle and message are read after the wait
        // has ended.
        auto bag = manager->RequestAssetBundle("ui/bag");
        co_await bag;
        self->seen.push_back(bag->bundle ? bag->bundle->name() : bag->message);
        auto none = manager->RequestAssetBundle("ui/none");
        co_await none;
        self->seen.push_back(none->bundle ? none->bundle->name() : none->message);
    }
    std::vector<std::string> seen;
};

TEST_F(BundleLoading, ARoutineAwaitsARequest) {
    Start();
    LoadManifest();
    auto& awaiter = engine::SceneObject::Create("awaiter").AddComponent<Awaiter>();
    awaiter.StartRoutine(Awaiter::Run(&awaiter, manager));
    // The bag needs four frames because of its dependency and the missing bundle two, so eight
    // leave room for both in turn.
    RunFrames(8);
    // A failed request also resumes the routine, with no bundle and "error" as its message.
    EXPECT_EQ(awaiter.seen, (std::vector<std::string>{"ui/bag.ab", "error"}));
}

}  // namespace
}  // namespace kv::testing
