/*
 * Checks the rules by which idle objects are kept, handed out, returned on a timer and released,
 * for the pool keyed by asset name and for the separate parent-based GameObjectPool. Objects find
 * their way back by their name, so a name is part of the contract between Spawn and Despawn. The
 * engine runs with a fixed step of 30 frames a second, which turns each time rule into an exact
 * frame number. Timed returns and releases happen in OnUpdate, which the fixture calls once a
 * frame.
 */
#include "assets/asset_pool.h"

#include "assets/count_manager.h"
#include "assets/game_object_pool.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "framework/core/app_const.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <memory>

namespace kv::testing {
namespace {

using engine::SceneObject;

/// A running engine whose frames tick the pool, as the game manager's frame step does.
class PoolTest : public ::testing::Test {
protected:
    PoolTest() {
        RegisterAssetComponentTypes(engine.Service<engine::ComponentTypes>());
        AppConst::Instance().SetCanDebug(true);
        // Without this hook nothing in the fixture would call OnUpdate, and the tests on timed
        // returns and unused pools would wait in vain.
        engine.AddFrameHook(engine::Engine::FramePoint::AfterUpdate, [] { AssetPool::Instance().OnUpdate(); });
    }
    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) engine.RunFrame();
    }
    /// Frames for so many seconds of the fixed step.
    void RunSeconds(float seconds) { RunFrames(static_cast<int>(seconds * 30 + 0.5f)); }
    SceneObject& Template(const char* name) { return SceneObject::Create(name); }

    // Declared first, so the engine exists before the pool is fetched and is destroyed after the
    // log capture.
    engine::Engine engine{engine::EngineOptions{.fixedStep = true}};
    AssetPool& pool = AssetPool::Instance();
    LogCapture logs;
};

// The idle count is the smaller of the two numbers: 5 wanted with a limit of 2 gives 2, and a
// limit of 0 gives none. For returns a limit of 0 means something else, namely no limit.
TEST_F(PoolTest, InitPoolFillsUpToTheSmallerOfTheCountAndTheLimit) {
    const struct {
        const char* key;
        int initial, max;
        size_t idle;
    } cases[] = {{"a", 3, 10, 3}, {"b", 5, 2, 2}, {"c", 0, 0, 0}, {"d", 5, 0, 0}};
    for (auto& c : cases) {
        pool.InitPool(Template(c.key), c.initial, c.max, true, false);
        ASSERT_TRUE(pool.HasPool(c.key));
        EXPECT_EQ(pool.Find(c.key)->Num(), c.idle) << c.key;
    }
    auto* spawned = pool.Spawn("a");
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->name(), "a") << "named after the key, without a copy suffix";
    EXPECT_TRUE(spawned->activeSelf()) << "a hidden template's objects are activated when handed out";
    EXPECT_EQ(spawned->transform().parent(), nullptr);
}

// Starts with an empty pool and a limit of 2, so the three spawned objects are all new and the
// third one returned finds no room.
TEST_F(PoolTest, ReturnsKeepEachObjectForOneUserAndRespectTheLimit) {
    auto& origin = Template("fx");
    pool.InitPool(origin, 0, 2, true, false);
    auto* first = pool.Spawn("fx");
    auto* second = pool.Spawn("fx");
    auto* third = pool.Spawn("fx");
    ASSERT_TRUE(first && second && third);
    EXPECT_NE(first, second);

    pool.Despawn(first);
    // Were the object entered twice, two later callers would be handed the same one.
    pool.Despawn(first);    // given back twice: still one idle entry
    pool.Despawn(&origin);  // the template is no idle object
    EXPECT_EQ(pool.Find("fx")->Num(), 1u);
    EXPECT_FALSE(first->activeSelf());
    pool.Despawn(second);
    pool.Despawn(third);  // the pool is full
    EXPECT_TRUE(third->IsDestroying());
    // Idle objects come out as from a stack. After these two the pool is empty, and the next spawn
    // has to make a new object.
    EXPECT_EQ(pool.Spawn("fx"), second) << "the object returned last comes first";
    EXPECT_EQ(pool.Spawn("fx"), first);
    EXPECT_NE(pool.Spawn("fx"), first) << "handed out once only";

    auto& renamed = *pool.Spawn("fx");
    // Despawn looks the pool up by the object's current name, so renaming a spawned object cuts it
    // off from its pool.
    renamed.SetName("other");
    pool.Despawn(&renamed);
    EXPECT_TRUE(renamed.IsDestroying()) << "a name without a pool is destroyed";
}

// Objects can be destroyed from outside while they are idle, so the pool must not count or hand
// out dead entries. Once the template is gone too, it has nothing left to copy.
TEST_F(PoolTest, DestroyedIdleObjectsAndTemplatesAreSkipped) {
    auto& origin = Template("npc");
    pool.InitPool(origin, 2, 5, false, false);
    auto& idle = *pool.Spawn("npc");
    pool.Despawn(&idle);
    idle.Destroy();
    RunFrames(1);
    // Two were made and both are back, but the destroyed one no longer counts.
    EXPECT_EQ(pool.Find("npc")->Num(), 1u);
    auto* next = pool.Spawn("npc");
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->IsDestroying());
    origin.Destroy();
    pool.Spawn("npc");  // takes the last idle one
    RunFrames(1);
    EXPECT_FALSE(pool.CanSpawn("npc"));
    // Both failures return null, and the log tells them apart: a known pool that lost its
    // template, and a key that has no pool.
    EXPECT_EQ(pool.Spawn("npc"), nullptr);
    EXPECT_TRUE(logs.Contains("spawn error : no this spawn origin game object :npc"));
    EXPECT_EQ(pool.Spawn("none"), nullptr);
    EXPECT_TRUE(logs.Contains("no this pool :none  info jqx !"));
}

// A second InitPool works on the existing pool instead of replacing it. The surplus template is
// destroyed, and a limit of 0 clears the three idle objects.
TEST_F(PoolTest, InitPoolOnAnExistingKeyWithNoLimitEmptiesItsIdleObjects) {
    pool.InitPool(Template("hud"), 3, 10, true, false);
    auto& extra = Template("hud");
    pool.InitPool(extra, 0, 0, true, false);
    EXPECT_EQ(pool.Find("hud")->Num(), 0u);
    EXPECT_TRUE(extra.IsDestroying());
    // These objects were never spawned by the pool. It takes them because their name matches its
    // key.
    for (int i = 0; i < 4; ++i) pool.Despawn(&Template("hud"));
    EXPECT_EQ(pool.Find("hud")->Num(), 4u) << "0 means no limit for returns";
}

// Follows two timed returns, one of an object that stays alive and one of an object destroyed
// before its time.
TEST_F(PoolTest, TimedReturnsComeAtTheFirstCheckAfterTheirDueTimeInRealTime) {
    pool.InitPool(Template("hit"), 0, 0, true, true);
    auto* effect = pool.Spawn("hit");
    // With game time standing still, a delay measured in scaled time would never end, so a return
    // proves that real time is used.
    engine.time().SetTimeScale(0);
    RunFrames(10);
    pool.DelayDespawn(effect, 5);  // due at 5.33 s
    auto* lost = pool.Spawn("hit");
    pool.DelayDespawn(lost, 1);
    lost->Destroy();
    // 10 and 147 frames lead to frame 157, or 5.23 seconds, just short of the due time. The
    // destroyed object was due at 1.33 seconds, so a check has already met and logged it.
    RunSeconds(4.9f);
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_TRUE(logs.Contains("这个地方应该是GAMEOBJECT被异常流程删了，例如场景加载？ info :jqx ~"));
    // Checks fall on every 30th frame: the first after the due time is frame 180.
    while (engine.time().frameCount() < 179) RunFrames(1);
    EXPECT_TRUE(effect->activeSelf());
    RunFrames(1);
    EXPECT_FALSE(effect->activeSelf());
    // One idle entry: the destroyed object was dropped, not returned.
    EXPECT_EQ(pool.Find("hit")->Num(), 1u);
}

// Four steps of 15 seconds make 60, past the limit of 40. The pool used at each step never rests
// longer than 15 seconds, while the idle one is last used at the start.
TEST_F(PoolTest, PoolsUnusedForFortySecondsAreReleasedUnlessKept) {
    // Of the three pools this one alone gets false as its last argument, and it survives the whole
    // minute unused.
    pool.InitPool(Template("kept"), 1, 0, true, false);
    pool.InitPool(Template("used"), 0, 0, true, true);
    pool.InitPool(Template("idle"), 0, 0, true, true);
    auto* out = pool.Spawn("idle");
    for (int step = 0; step < 4; ++step) {
        RunSeconds(15);
        pool.Despawn(pool.Spawn("used"));
        EXPECT_TRUE(pool.HasPool("used"));  // asking does not count as a use
    }
    EXPECT_TRUE(pool.HasPool("kept"));
    EXPECT_FALSE(pool.HasPool("idle"));
    ASSERT_TRUE(out);
    EXPECT_FALSE(out->IsDestroying()) << "what is handed out stays the caller's";
    pool.Despawn(out);
    EXPECT_TRUE(out->IsDestroying()) << "its pool is gone";
}

// SetGameObject keeps single objects under a key, apart from the spawning pools. The first object
// under a key wins, and a refused one stays active and without a parent, so its caller still has
// to deal with it.
TEST_F(PoolTest, NamedObjectsAreKeptHiddenUnderTheRootAndAKeyOnlyOnce) {
    auto& first = SceneObject::Create("first");
    auto& second = SceneObject::Create("second");
    EXPECT_FALSE(pool.Contain("hero"));
    pool.SetGameObject("hero", first);
    pool.SetGameObject("hero", second);
    EXPECT_TRUE(pool.Contain("hero"));
    EXPECT_EQ(pool.gameobjectPool.at("hero").get(), &first);
    EXPECT_FALSE(first.activeSelf());
    EXPECT_EQ(first.transform().parent()->sceneObject().name(), "AssetPool");
    EXPECT_TRUE(second.activeSelf()) << "a refused object is left alone";
    EXPECT_FALSE(second.transform().parent());
    EXPECT_TRUE(logs.Contains("AssetPool Already Contain Key:hero"));
}

// Create gets 13 objects to start with, a floor of 10 and an interval of 1 second. Trimming takes
// one object per interval and stops at the floor.
TEST(GameObjectPoolTest, HandsOutChildrenAndTrimsOneObjectPerInterval) {
    engine::Engine engine{engine::EngineOptions{.fixedStep = true}};
    int made = 0;
    // The maker answers before it returns, which is why the pool is already full when Create comes
    // back.
    auto maker = [&](GameObjectPool::CreateCallback callback) {
        callback(&SceneObject::Create("text" + std::to_string(++made)), "");
    };
    auto* pool = GameObjectPool::Create("BeingHitPool", maker, 13, 10, 1, true);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->sceneObject().name(), "BeingHitPool");
    EXPECT_EQ(pool->Count(), 13u);

    auto& holder = SceneObject::Create("holder");
    SceneObject* got = nullptr;
    pool->Get([&](SceneObject* go, std::string_view) { got = go; });
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->name(), "text1");
    EXPECT_TRUE(got->activeSelf());
    // Moving the object away imitates a user who attaches it elsewhere. Back must bring it home
    // and remember that parent.
    got->transform().SetParent(&holder.transform());
    pool->Back(got);
    pool->Back(got);
    EXPECT_EQ(pool->Count(), 13u);
    EXPECT_EQ(pool->goTransParent.get(), &holder.transform()) << "the parent of the last object given back";
    EXPECT_FALSE(got->activeSelf());

    engine.RunFrame();  // starts the clock of the trimming
    std::vector<size_t> counts;
    for (int second = 0; second < 5; ++second) {
        // One frame more than the 30 of a second, so each round passes the interval once.
        for (int frame = 0; frame < 31; ++frame) engine.RunFrame();
        counts.push_back(pool->Count());
    }
    EXPECT_EQ(counts, (std::vector<size_t>{12, 11, 10, 10, 10}));
}

}  // namespace
}  // namespace kv::testing
