/*
 * Plays clips on a scene object and reads the outcome from its transform, from declared component
 * fields and from the texts that a recording component hears as clip events. Most tests use one of
 * two helper clips: one whose x is ten times the clip's time, so that x tells the time, and one
 * whose x stands still, so that x tells how clips are weighted. Time moves either by an exact
 * amount given to the player or by engine frames of a thirtieth of a second.
 */
#include "engine/animation/clip_player.h"
#include "engine/core/engine.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace kv::engine {
namespace {

/// Writes down the clip events it receives, in order.
class Recorder : public Component {
public:
    // A clip event names its handler by the text given here, so these names have to match the ones
    // in the events.
    static void Describe(ComponentTypeBuilder<Recorder>& type) {
        type.Handler("Mark", &Recorder::Mark)
            .Handler("Vanish", &Recorder::Vanish)
            .Handler("Halt", &Recorder::Halt)
            .Handler("Rush", &Recorder::Rush);
    }
    // The text is copied into a string of its own, so the list does not depend on the view after
    // the call.
    void Mark(std::string_view text) { heard.emplace_back(text); }
    // The object is still there when this returns and goes at the end of a frame, so the test can
    // read what was heard.
    void Vanish(std::string_view) { sceneObject().Destroy(); }
    void Halt(std::string_view) { sceneObject().GetComponent<ClipPlayer>()->Stop(); }
    // Calls the player again from inside its own event, 0.3 seconds further on.
    void Rush(std::string_view) { sceneObject().GetComponent<ClipPlayer>()->Advance(0.3f); }
    std::vector<std::string> heard;
};

/// A component with declared number fields for clips to drive.
class Glow : public Component {
public:
    static void Describe(ComponentTypeBuilder<Glow>& type) {
        // The label is declared too, so that a curve can be aimed at a field that holds no number.
        type.Field("intensity", &Glow::intensity).Field("tint", &Glow::tint).Field("label", &Glow::label);
    }
    float intensity = 0;
    Color tint{};
    std::string label;
};

ClipCurve CurveOf(std::string path, std::string_view property, Curve curve) {
    ClipCurve result;
    result.path = std::move(path);
    // Parsing writes the target into the result. A property that does not parse fails the test but
    // still returns a curve, so the test runs on.
    EXPECT_TRUE(ParseClipProperty(property, result)) << property;
    result.curve = std::move(curve);
    return result;
}

/// A clip of one second moving x of the object from 0 to 10, with Mark events.
ClipPtr MovingClip(std::string name, WrapMode mode, std::vector<std::pair<float, std::string>> marks = {}) {
    auto clip = std::make_shared<AnimationClip>(std::move(name));
    clip->SetWrapMode(mode);
    // x is ten times the clip's time: 2.5 means a quarter of a second into the pass.
    clip->AddCurve(CurveOf("", "localPosition.x", Curve::Linear(0, 0, 1, 10)));
    for (auto& [time, text] : marks) clip->AddEvent({time, "Mark", text});
    return clip;
}

ClipPtr HoldingClip(std::string name, float x) {
    auto clip = std::make_shared<AnimationClip>(std::move(name));
    clip->SetWrapMode(WrapMode::Loop);
    // Both keys have the same value and flat tangents, so the pose is the same at any time; the
    // second key gives the clip a second to loop over.
    clip->AddCurve(CurveOf("", "localPosition.x", Curve({{0, x, 0, 0}, {1, x, 0, 0}})));
    return clip;
}

class ClipPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registered before a test body runs, since handlers and fields are found by their
        // declared names.
        auto& types = engine.Service<ComponentTypes>();
        RegisterAnimationComponents(types);
        types.Register<Recorder>("Recorder");
        types.Register<Glow>("Glow");
    }
    float x() const { return object.transform().localPosition().x; }

    // Declared first, because the members below are created in this order and live in the engine's
    // scene. The fixed step makes 30 frames one second, however long they really take.
    Engine engine{EngineOptions{.fixedStep = true}};
    SceneObject& object = SceneObject::Create("hero");
    Recorder& recorder = object.AddComponent<Recorder>();
    ClipPlayer& player = object.AddComponent<ClipPlayer>();
};

TEST_F(ClipPlayerTest, WrapModesMapThePlayingTime) {
    // A loop at 2.25 is 0.25 into its third pass. Ping-pong at 1.25 is on its way back, at 2 -
    // 1.25 = 0.75, so x is 7.5. Past the end both Once and ClampForever hold 10, but only
    // ClampForever still counts as playing.
    const struct {
        WrapMode mode;
        float played, x;
        bool playing;
    } cases[] = {
        {WrapMode::Loop, 0.25f, 2.5f, true},     {WrapMode::Loop, 2.25f, 2.5f, true},
        {WrapMode::PingPong, 0.25f, 2.5f, true}, {WrapMode::PingPong, 1.25f, 7.5f, true},
        {WrapMode::PingPong, 2.25f, 2.5f, true}, {WrapMode::Once, 0.25f, 2.5f, true},
        {WrapMode::Once, 1.5f, 10, false},       {WrapMode::ClampForever, 5, 10, true},
    };
    for (const auto& c : cases) {
        // The name is the same in each round, so the new clip has to take the place of the one
        // before it.
        player.AddClip(MovingClip("Move", c.mode));
        // -1 lies outside the clip's range of 0 to 10, so a pose that was not written cannot pass
        // for a right one.
        object.transform().SetLocalPosition(Vector3(-1));
        ASSERT_TRUE(player.Play("Move"));
        player.Advance(c.played);
        EXPECT_NEAR(x(), c.x, 1e-4f) << "mode " << int(c.mode) << " after " << c.played;
        EXPECT_EQ(player.IsPlaying(), c.playing) << "mode " << int(c.mode) << " after " << c.played;
        // Play does not rewind a playing clip, so without this stop a round could begin at the
        // time of the last one.
        player.Stop();
    }
}

TEST_F(ClipPlayerTest, ALongFrameFiresEveryEventItSpansOnceAndInOrder) {
    player.AddClip(MovingClip("Walk", WrapMode::Loop, {{0.1f, "a"}, {0.2f, "b"}, {0.3f, "c"}}));
    player.Play("Walk");
    player.Advance(0.35f);
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"a", "b", "c"}));
    recorder.heard.clear();
    // Goes from 0.35 to 2.35. Nothing is left in the first pass; the second gives a, b and c, and
    // so does the third by 0.35.
    player.Advance(2.0f);  // the rest of this pass, one whole pass and part of the next
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"a", "b", "c", "a", "b", "c"}));
    recorder.heard.clear();
    player.Advance(0.01f);  // 2.36: nothing between
    EXPECT_TRUE(recorder.heard.empty());
}

TEST_F(ClipPlayerTest, EventsOfTheFixedStepFireOncePerPassAtTheStartAndTheEnd) {
    // The end of one pass and the start of the next fall on the same moment. Thirty steps of a
    // thirtieth need not add up to exactly 1, so this is where an event could get lost or fire
    // twice.
    player.AddClip(MovingClip("Walk", WrapMode::Loop, {{0, "start"}, {0.5f, "middle"}, {1, "end"}}));
    player.Play("Walk");
    for (int frame = 0; frame < 80; ++frame) engine.RunFrame();  // two and two thirds seconds
    std::vector<std::string> expected;
    for (int pass = 0; pass < 2; ++pass) expected.insert(expected.end(), {"start", "middle", "end"});
    expected.insert(expected.end(), {"start", "middle"});
    EXPECT_EQ(recorder.heard, expected);
}

TEST_F(ClipPlayerTest, OneShotAndClampedClipsFireTheirLastEventOnce) {
    for (WrapMode mode : {WrapMode::Once, WrapMode::ClampForever}) {
        recorder.heard.clear();
        // The second event lies beyond the clip's one second. The 60 frames last only two seconds,
        // so it can be heard only if it fires at the clip's end instead of at 3. The second that
        // follows the end would show a repeat.
        player.AddClip(MovingClip("Hit", mode, {{1, "done"}, {3, "past the end"}}));
        player.Play("Hit");
        for (int frame = 0; frame < 60; ++frame) engine.RunFrame();
        EXPECT_EQ(recorder.heard, (std::vector<std::string>{"done", "past the end"})) << int(mode);
        EXPECT_NEAR(x(), 10, 1e-5f);
        EXPECT_EQ(player.IsPlaying("Hit"), mode == WrapMode::ClampForever);
    }
}

TEST_F(ClipPlayerTest, PingPongFiresTheWayBackInReverse) {
    player.AddClip(MovingClip("Swing", WrapMode::PingPong, {{0.2f, "a"}, {0.8f, "b"}}));
    player.Play("Swing");
    // A played time of 1.5 stands at 2 - 1.5 = 0.5 in the clip, so b at 0.8 is crossed twice and a
    // at 0.2 once. Another 0.4 leads to 2 - 1.9 = 0.1 and crosses a again.
    player.Advance(1.5f);  // forward past both, then back from 1 to 0.5
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"a", "b", "b"}));
    player.Advance(0.4f);  // back to 0.1
    EXPECT_EQ(recorder.heard.back(), "a");
}

TEST_F(ClipPlayerTest, EventsAddedWhilePlayingFireOnTheNextPassAndJumpsSkipEvents) {
    auto clip = MovingClip("Walk", WrapMode::Loop);
    player.AddClip(clip);
    player.Play("Walk");
    player.Advance(0.5f);
    // The player shares this clip, so the event reaches it while it plays. At 0.5 the event's time
    // in this pass is already over, and it is first heard at 1.25.
    clip->AddEvent({0.25f, "Mark", "late"});
    EXPECT_TRUE(clip->HasEvent({0.25f, "Mark", "late"}));
    // Events are compared with their text, not only by time and function.
    EXPECT_FALSE(clip->HasEvent({0.25f, "Mark", "other"}));
    player.Advance(0.5f);
    EXPECT_TRUE(recorder.heard.empty());
    player.Advance(0.5f);
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"late"}));
    player.GetState("Walk")->SetNormalizedTime(1.9f);  // jumps over the event of the second pass
    // Normalized time counts passes, so 1.9 is 0.9 into the second. From there to 2.3 only the
    // event at 2.25 is crossed, which adds one to the one heard before.
    player.Advance(0.4f);
    EXPECT_EQ(recorder.heard.size(), 2u);  // only the third pass's
}

TEST_F(ClipPlayerTest, CrossFadeBlendsAndThenStopsTheOldClip) {
    player.AddClip(HoldingClip("Left", 0));
    player.AddClip(HoldingClip("Right", 10));
    player.Play("Left");
    player.Advance(0.1f);
    EXPECT_NEAR(x(), 0, 1e-5f);
    player.CrossFade("Right", 1.0f);
    // Half way through the fade both clips weigh the same: 0 * 0.5 + 10 * 0.5 = 5.
    player.Advance(0.5f);
    EXPECT_NEAR(x(), 5, 1e-4f);
    EXPECT_TRUE(player.IsPlaying("Left"));
    // 1.1 seconds in all, past the fade's one second, so the old clip has been stopped and no
    // longer counts as playing.
    player.Advance(0.6f);
    EXPECT_NEAR(x(), 10, 1e-4f);
    EXPECT_FALSE(player.IsPlaying("Left"));
    EXPECT_TRUE(player.IsPlaying("Right"));
}

TEST_F(ClipPlayerTest, HigherLayersTakeTheirWeightFirst) {
    player.AddClip(HoldingClip("Base", 1));
    player.AddClip(HoldingClip("Top", 5));
    player.GetState("Top")->layer = 1;
    player.Play("Base");
    // The upper layer takes its half at once and leaves the other half to the lower one: 5 * 0.5 +
    // 1 * 0.5 = 3.
    player.Blend("Top", 0.5f, 0);
    player.Advance(0.1f);
    EXPECT_NEAR(x(), 3, 1e-4f);
    // At full weight the upper layer leaves nothing to the lower one, which plays on without being
    // seen.
    player.Play("Top");  // stops its own layer only
    player.Advance(0.1f);
    EXPECT_NEAR(x(), 5, 1e-4f);
    EXPECT_TRUE(player.IsPlaying("Base"));
    player.Play("Base", PlayMode::StopAll);
    EXPECT_FALSE(player.IsPlaying("Top"));
}

TEST_F(ClipPlayerTest, PlayKeepsAPlayingClipAndQueuedClipsWaitForTheOthers) {
    player.AddClip(MovingClip("Attack", WrapMode::Once));
    player.AddClip(MovingClip("Idle", WrapMode::Loop));
    player.Play("Attack");
    player.Advance(0.5f);
    player.Play("Attack");  // already playing: not rewound
    EXPECT_NEAR(player.GetState("Attack")->time(), 0.5f, 1e-6f);
    // True means that the clip is known and queued, not that it has started.
    EXPECT_TRUE(player.PlayQueued("Idle"));
    EXPECT_FALSE(player.IsPlaying("Idle"));
    // Takes Attack to 1.1, past its end, which lets the queued clip begin.
    player.Advance(0.6f);
    EXPECT_FALSE(player.IsPlaying("Attack"));
    EXPECT_TRUE(player.IsPlaying("Idle"));
    EXPECT_FALSE(player.Play("Missing"));
    EXPECT_FALSE(player.PlayQueued("Missing"));
}

TEST_F(ClipPlayerTest, SpeedScalesTheClipsAndDefaultClipPlaysAtStart) {
    // Set as the default clip, with no AddClip or Play: the first frame has to do both.
    player.clip = MovingClip("Walk", WrapMode::Loop);
    player.speed = 2;
    engine.RunFrame();  // starts the default clip, and plays a frame of it at twice its speed
    ASSERT_TRUE(player.IsPlaying("Walk"));
    player.GetState("Walk")->speed = 0.5f;
    for (int frame = 0; frame < 6; ++frame) engine.RunFrame();
    // The speeds of the player and the state multiply. The first frame plays 2 / 30 of a second
    // and the six after it 2 * 0.5 / 30 each, about 0.267 in all, so x is about 2.67.
    EXPECT_NEAR(x(), 10 * (2.0f / 30 + 6 * 2 * 0.5f / 30), 1e-4f);
}

TEST_F(ClipPlayerTest, DrivesChildrenByPathAndDeclaredFields) {
    auto& arm = SceneObject::Create("Arm", &object.transform());
    auto& hand = SceneObject::Create("Hand", &arm.transform());
    Glow& glow = hand.AddComponent<Glow>();
    auto clip = std::make_shared<AnimationClip>("Wave");
    clip->AddCurve(CurveOf("Arm/Hand", "localScale.y", Curve::Linear(0, 1, 1, 3)));
    // Only y and w have curves, so x and z keep their 0. At the end the rotation is (0, 0.7071, 0,
    // 0.7071), a quarter turn about y.
    clip->AddCurve(CurveOf("Arm", "localRotation.y", Curve::Linear(0, 0, 1, 0.7071068f)));
    clip->AddCurve(CurveOf("Arm", "localRotation.w", Curve::Linear(0, 1, 1, 0.7071068f)));
    clip->AddCurve(CurveOf("Arm/Hand", "Glow.intensity", Curve::Linear(0, 0, 1, 4)));
    clip->AddCurve(CurveOf("Arm/Hand", "Glow.tint.g", Curve::Linear(0, 0, 1, 1)));
    player.AddClip(clip);
    player.Play("Wave");
    player.Advance(1.0f);
    EXPECT_NEAR(hand.transform().localScale().y, 3, 1e-5f);
    EXPECT_NEAR(arm.transform().localEulerAngles().y, 90, 1e-3f);
    EXPECT_NEAR(glow.intensity, 4, 1e-5f);
    EXPECT_NEAR(glow.tint.g, 1, 1e-5f);
}

/// A transform that counts the move notices it hears, as interface elements lay out on them.
class Listening : public Transform {
public:
    int heard = 0;

protected:
    // Counts each notice, so a transform told twice in one frame shows a 2.
    void OnTransformChanged() override { ++heard; }
};

TEST_F(ClipPlayerTest, EveryTransformBelowAPosedBoneHearsTheMoveOnceAndGetsItsNewMatrix) {
    auto& arm = SceneObject::Create<Listening>("Arm", &object.transform());
    auto& hand = SceneObject::Create<Listening>("Hand", &arm.transform());
    auto& ring = SceneObject::Create<Listening>("Ring", &hand.transform());
    auto& shield = SceneObject::Create<Listening>("Shield", &object.transform());
    ring.transform().SetLocalPosition({0, 0, 1});
    std::vector<Listening*> listeners;
    // Works only because the objects were created with Listening as their transform; for another
    // type this cast throws.
    for (auto* bone : {&arm, &hand, &ring, &shield}) listeners.push_back(&dynamic_cast<Listening&>(bone->transform()));
    auto clip = std::make_shared<AnimationClip>("Reach");
    clip->AddCurve(CurveOf("Arm", "localPosition.y", Curve::Linear(0, 0, 1, 1)));
    clip->AddCurve(CurveOf("Arm/Hand", "localPosition.x", Curve::Linear(0, 0, 1, 2)));
    player.AddClip(clip);
    player.Play("Reach");
    // Gives the counts since the last call and sets them back to 0, so each check sees one frame
    // only.
    auto heard = [&] {
        std::vector<int> counts;
        for (auto* listener : listeners) counts.push_back(std::exchange(listener->heard, 0));
        return counts;
    };
    // Drops the notices that came from building the hierarchy.
    heard();

    // Arm, Hand and Ring once each, however many posed bones lie above them; Shield, beside them, not at all.
    player.Advance(0.5f);
    EXPECT_EQ(heard(), (std::vector<int>{1, 1, 1, 0}));
    // At 0.5 Arm is at y 0.5, Hand at x 1 below it and Ring at z 1 below that. A stale matrix
    // anywhere on the way would show here.
    EXPECT_NEAR(glm::distance(ring.transform().position(), Vector3(1, 0.5f, 1)), 0, 1e-5f);
    player.Advance(0.25f);
    EXPECT_EQ(heard(), (std::vector<int>{1, 1, 1, 0}));
    EXPECT_NEAR(glm::distance(ring.transform().position(), Vector3(1.5f, 0.75f, 1)), 0, 1e-5f);

    // A bound bone moved out from under the player is still posed, and what lies below it still hears.
    hand.transform().SetParent(nullptr);
    // Drops what the change of parent may have sent, so that only the next frame is counted.
    heard();
    player.Advance(0.125f);
    EXPECT_EQ(heard(), (std::vector<int>{1, 1, 1, 0}));
    // Played time is 0.875, so Hand's own x is 2 * 0.875 = 1.75. The curve still drives it
    // although the path Arm/Hand no longer leads there.
    EXPECT_NEAR(ring.transform().position().x, 1.75f, 1e-5f);
}

TEST_F(ClipPlayerTest, MissingTargetsAndHandlersLogAndCrashNothing) {
    testing::LogCapture log;
    auto clip = std::make_shared<AnimationClip>("Broken");
    clip->AddCurve(CurveOf("No/Such/Bone", "localPosition.x", Curve::Linear(0, 0, 1, 1)));
    clip->AddCurve(CurveOf("", "Glow.label", Curve::Linear(0, 0, 1, 1)));  // text is no number
    clip->AddEvent({0.1f, "Nobody", ""});
    // Stops the player in the middle of the 0.5 seconds that one Advance spans, with another event
    // still to come.
    clip->AddEvent({0.2f, "Halt", ""});
    clip->AddEvent({0.3f, "Mark", "after the stop"});
    object.AddComponent<Glow>();
    player.AddClip(clip);
    player.Play("Broken");
    player.Advance(0.5f);
    EXPECT_TRUE(log.Contains("No/Such/Bone"));
    EXPECT_TRUE(log.Contains("Glow.label"));
    EXPECT_TRUE(log.Contains("Nobody of Broken on hero has no receiver"));
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"after the stop"}));  // the frame's events all fire

    // Once added to a time, a NaN would make all later times NaN as well, so the step has to be
    // noticed and logged.
    player.Advance(NAN);
    EXPECT_TRUE(log.Contains("not a number"));
}

TEST_F(ClipPlayerTest, AHandlerThatAdvancesThePlayerFiresTheNewEventsOnceAfterItself) {
    auto clip = MovingClip("Dash", WrapMode::Once, {{0.2f, "a"}, {0.5f, "b"}});
    clip->AddEvent({0.1f, "Rush", ""});
    player.AddClip(clip);
    player.Play("Dash");
    // Firing Rush makes the inner call go from 0.15 to 0.45, which crosses a at 0.2. The outer
    // call must not fire a again when it carries on.
    player.Advance(0.15f);  // Rush takes the clip on to 0.45
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"a"}));
    // From 0.45 to 0.55, which crosses b. Had the inner step been lost, the clip would be at 0.25
    // and b would stay silent.
    player.Advance(0.1f);
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"a", "b"}));
}

TEST_F(ClipPlayerTest, AnEventThatDestroysItsObjectEndsTheFrameSEvents) {
    auto clip = MovingClip("Die", WrapMode::Once, {{0.1f, "before"}, {0.3f, "after"}});
    clip->AddEvent({0.2f, "Vanish", ""});
    player.AddClip(clip);
    player.Play("Die");
    // All three events lie within this step. Unlike a stop, which lets the rest of the frame's
    // events fire, destroying the object keeps "after" from being heard.
    player.Advance(0.5f);
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"before"}));
    // After this frame the fixture's references to the object and its components must not be used
    // any more.
    engine.RunFrame();  // the object goes at the end of the frame
    EXPECT_EQ(SceneObject::Find("hero"), nullptr);
}

TEST_F(ClipPlayerTest, TemplatesSetTheDeclaredFields) {
    const ComponentType& type = *engine.Service<ComponentTypes>().Find("ClipPlayer");
    auto& other = SceneObject::Create("model");
    auto& loaded = dynamic_cast<ClipPlayer&>(type.add(other));
    // Fields are set by name with general values: a list of assets, a double and an integer. The
    // clips set this way have to be playable without a call of AddClip.
    type.FindField("clips")->set(loaded, std::vector<AssetPtr>{MovingClip("Run", WrapMode::Loop)});
    type.FindField("speed")->set(loaded, 2.0);
    type.FindField("wrapMode")->set(loaded, int64_t{2});
    EXPECT_TRUE(loaded.HasClip("Run"));
    EXPECT_EQ(loaded.GetClipCount(), 1u);
    EXPECT_EQ(loaded.wrapMode, WrapMode::Loop);
    EXPECT_TRUE(loaded.Play("Run"));
    // Removing a clip by name also takes it out of the declared list, so the two stay in step.
    loaded.RemoveClip("Run");
    EXPECT_FALSE(loaded.HasClip("Run"));
    EXPECT_TRUE(loaded.clips.empty());
}

}  // namespace
}  // namespace kv::engine
