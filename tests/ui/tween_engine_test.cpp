/*
 * Launches tweens from C++ and from Lua, steps the frame loop and checks where the targets end,
 * which callbacks arrive and what is left in the tween list. Options travel as a TweenArgs table;
 * the handler names in it come back to a Recorder on the tweened object. A frame is 1/30 s, so
 * most frame counts are the duration times 30 plus a frame or more for the start and the end. The
 * tween list is shared between objects, so a count of zero also proves that nothing was left
 * behind on another target.
 */
#include "ui/tween_engine.h"

#include "engine/audio/audio_source.h"
#include "engine/gui/canvas_renderer.h"
#include "engine/gui/image.h"
#include "engine/physics/rigidbody.h"
#include "script/state.h"
#include "support/log_capture.h"
#include "ui/tween_action.h"
#include "ui/tween_extras.h"
#include "widget_fixture.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace kv {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector3;
using script::Value;

// The values convert to script values one by one, so a table can mix numbers, text, vectors and
// object references, including kinds an operation must refuse.
TweenArgs Args(std::initializer_list<std::pair<const char*, Value>> entries) {
    TweenArgs args;
    for (auto& [key, value] : entries) args.Set(key, value);
    return args;
}

/// Records the callbacks a receiver object gets, with their arguments as text.
struct Recorder : engine::Component, TweenReceiver {
    // An entry is the bare handler name when the argument is nil, such as "started"; otherwise a
    // colon and the argument's text follow, as in "step:" and a number.
    std::vector<std::string> calls;
    std::function<void(std::string_view)> onCall;
    bool OnTweenCallback(std::string_view handler, const Value& argument) override {
        calls.push_back(std::string(handler) + (argument.IsNil() ? "" : ":" + argument.ToString()));
        // The hook runs after the call is recorded, and no member is read after it, because a test
        // uses it to destroy the object that owns this component.
        if (onCall) onCall(handler);
        return true;
    }
};

class TweenEngineTest : public testing::WidgetFixture {
protected:
    // Must stay declared before recorder, whose initialiser adds a component to it.
    SceneObject& object = SceneObject::Create("tweened");
    Recorder& recorder = object.AddComponent<Recorder>();

    // Works on its own copy, so a table passed in keeps its contents. The two values are the
    // handler names that the Recorder will be given.
    static TweenArgs WithCallbacks(TweenArgs args) {
        args.Set("onstart", "started");
        args.Set("oncomplete", "done");
        return args;
    }
    // Counts the tables in the shared list, for whatever object they were launched, and not the
    // components on this one.
    size_t live() const { return TweenList::Current().entries().size(); }
};

TEST_F(TweenEngineTest, AMoveRunsItsTimeAndReportsStartAndEnd) {
    TweenEngine::MoveTo(object, WithCallbacks(Args({{"x", 3}, {"time", 1}, {"easetype", "linear"}})));
    Frames(1);
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"started"});
    // With the frame before, 16 of 30 frames have passed. Linear motion covers 3 / 30 = 0.1 per
    // frame, so the tolerance of 0.15 allows for one frame more or less.
    Frames(15);
    EXPECT_NEAR(object.transform().position().x, 1.5f, 0.15f);
    Frames(20);
    EXPECT_FLOAT_EQ(object.transform().position().x, 3);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"started", "done"}));
    // The component and its table are looked for one frame after the end was reported, when both
    // must be gone.
    Frames(1);
    EXPECT_EQ(live(), 0u);
    EXPECT_EQ(object.GetComponent<TweenEngine>(), nullptr);
}

TEST_F(TweenEngineTest, DurationsFollowTimeOrSpeed) {
    // The counts are the duration in frames plus one: 1 s gives 31, and a distance of 2 at speed 4
    // gives 0.5 s, so 16. The durations of zero are given two frames.
    const struct {
        TweenArgs args;
        int framesToEnd;  // frames until the end value stands
        float endX;
    } cases[] = {
        {Args({{"time", 1}}), 31, 0},                           // only a time: stays still
        {Args({{"x", 2}, {"time", 0}}), 2, 2},                  // no time: the end on the next frame
        {Args({{"x", 2}, {"speed", 4}, {"time", 10}}), 16, 2},  // speed wins over time: half a second
        {Args({{"x", 0}, {"speed", 4}}), 2, 0},                 // no distance, no time
    };
    for (auto& [args, framesToEnd, endX] : cases) {
        // Every case must start from 0, since a duration taken from a speed depends on the
        // distance to the end value.
        object.transform().SetPosition(Vector3(0));
        recorder.calls.clear();
        TweenEngine::MoveTo(object, WithCallbacks(args));
        Frames(framesToEnd);
        EXPECT_FLOAT_EQ(object.transform().position().x, endX);
        // The end value already stands here, but the completion callback is given one more frame
        // to arrive.
        Frames(1);
        EXPECT_EQ(recorder.calls, (std::vector<std::string>{"started", "done"})) << framesToEnd;
    }
}

TEST_F(TweenEngineTest, ARealTimeTweenCountsFromItsStartNotFromItsDelay) {
    // A second of delay, then a second of real time: half way through its own second the move is half way.
    TweenEngine::MoveTo(object, Args({{"x", 2},
                                      {"time", 1},
                                      {"delay", 1},
                                      {"ignoretimescale", true},
                                      {"easetype", "linear"},
                                      {"looptype", "loop"}}));
    // 31 frames cover the delay and 15 the first half of the move. A clock running since the
    // launch would have used up its second during the delay, and x would already be 2.
    Frames(31 + 15);
    EXPECT_NEAR(object.transform().position().x, 1, 0.15f);
    // 16 frames finish the first cycle, 30 are the second delay and 15 take the second cycle half
    // way.
    Frames(16 + 30 + 15);
    EXPECT_NEAR(object.transform().position().x, 1, 0.15f) << "the next cycle waits its delay as well";
}

TEST_F(TweenEngineTest, LoopsReportEveryCycleAndPingPongTurnsBack) {
    TweenEngine::MoveTo(
        object, WithCallbacks(Args({{"x", 1}, {"time", 0.5}, {"looptype", "pingPong"}, {"easetype", "linear"}})));
    // Compares whole entries, so it counts only calls that came without an argument.
    auto count = [&](const char* call) { return std::count(recorder.calls.begin(), recorder.calls.end(), call); };
    // Half a second is 15 frames; the two extra ones let the first cycle report its end and the
    // second its start, while x still stands at the turning point.
    Frames(17);
    EXPECT_FLOAT_EQ(object.transform().position().x, 1);
    EXPECT_EQ(count("done"), 1);
    EXPECT_EQ(count("started"), 2) << "the next cycle starts as the first ends";
    Frames(16);
    EXPECT_FLOAT_EQ(object.transform().position().x, 0) << "the second half runs back";
    EXPECT_EQ(count("done"), 2);
    TweenEngine::Stop(object);
    // Forty frames would hold more than two further half-second cycles.
    Frames(40);
    EXPECT_EQ(count("done"), 2) << "stopped: no more cycles";
}

TEST_F(TweenEngineTest, AnIdenticalMoveIsDroppedAndADifferentOneReplaces) {
    auto args = WithCallbacks(Args({{"x", 5}, {"time", 1}}));
    TweenEngine::MoveTo(object, args);
    Frames(3);
    // Same table, three frames into a move of 30, so the first launch is still running when the
    // second arrives.
    TweenEngine::MoveTo(object, args);
    Frames(2);
    EXPECT_EQ(object.GetComponents<TweenEngine>().size(), 1u);
    // Both launches report a start although only one component is left, so a caller that repeats a
    // move must expect a second start callback.
    EXPECT_EQ(std::count(recorder.calls.begin(), recorder.calls.end(), "started"), 2);

    // Cleared so that the final list holds only what happens after the replacing launch. Forty
    // frames would be enough for the old move to report its end too.
    recorder.calls.clear();
    TweenEngine::MoveTo(object, WithCallbacks(Args({{"x", 7}, {"time", 1}})));
    Frames(40);
    EXPECT_FLOAT_EQ(object.transform().position().x, 7);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"started", "done"})) << "the replaced move never completes";
}

TEST_F(TweenEngineTest, ColourTweensFallBackToTheCanvasRendererAndReachDescendants) {
    auto& panel = Element("panel", {0, 0}, {100, 100});
    auto& image = panel.AddComponent<engine::Image>();
    auto& child = Element("child", {0, 0}, {10, 10}, &panel.transform());
    auto& childImage = child.AddComponent<engine::Image>();
    auto& panelRecorder = panel.AddComponent<Recorder>();
    // The child has a recorder of its own so that a callback sent to it would be noticed.
    auto& childRecorder = child.AddComponent<Recorder>();
    TweenEngine::ColorTo(
        panel, WithCallbacks(Args({{"fromcolor", Color(0, 0, 1, 1)}, {"color", Color(1, 0, 0, 1)}, {"time", 1}})));
    Frames(2);
    EXPECT_NEAR(image.canvasRenderer().GetColor().b, 1, 0.05f) << "starts from fromcolor";
    Frames(40);
    EXPECT_EQ(image.canvasRenderer().GetColor(), Color(1, 0, 0, 1));
    EXPECT_EQ(childImage.canvasRenderer().GetColor(), Color(1, 0, 0, 1));
    EXPECT_EQ(panelRecorder.calls, (std::vector<std::string>{"started", "done"}));
    EXPECT_TRUE(childRecorder.calls.empty()) << "descendants' tweens send nothing";

    // Nothing to colour: the tween still runs and reports.
    TweenEngine::ColorTo(object, WithCallbacks(Args({{"alpha", 0}, {"time", 0.2}})));
    // 0.2 s is six frames, so the tween has ended although this object has no graphic to colour.
    Frames(10);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"started", "done"}));
}

TEST_F(TweenEngineTest, AValueTweenReportsEachStepAndEndsExactlyOnTo) {
    std::vector<double> values;
    recorder.onCall = [&](std::string_view) {};
    TweenEngine::ValueTo(object, Args({{"from", 2}, {"to", 4}, {"time", 0.5}, {"onupdate", "step"}}));
    Frames(20);
    // Drops the five characters of "step:" and parses the rest as the number.
    for (auto& call : recorder.calls) values.push_back(std::stod(call.substr(5)));
    // Half a second is 15 frames, so at least 16 values means the start and the end are reported
    // as well as the steps between them.
    ASSERT_GE(values.size(), 16u);
    EXPECT_DOUBLE_EQ(values.front(), 2);
    EXPECT_DOUBLE_EQ(values.back(), 4);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end())) << "linear by default";

    testing::LogCapture log;
    TweenEngine::ValueTo(object, Args({{"from", 2}, {"to", 4}}));
    // This table has its onupdate handler, so only the kind of the values can make it fail.
    TweenEngine::ValueTo(object, Args({{"from", "a"}, {"to", "b"}, {"onupdate", "step"}}));
    EXPECT_TRUE(log.Contains("ValueTo() requires an 'onupdate' callback"));
    EXPECT_TRUE(log.Contains("ValueTo() only works with interpolating"));
    // The first tween has ended after its 20 frames, so zero means that neither refused call put a
    // table in the list.
    EXPECT_EQ(live(), 0u);
}

TEST_F(TweenEngineTest, EaseTypesWithoutACurveAreLinear) {
    testing::LogCapture log;
    // The three are an ease by name, a number and a number given as text.
    for (Value ease : {Value("punch"), Value(99.0), Value("-4")}) {
        object.transform().SetPosition(Vector3(0));
        TweenEngine::MoveTo(object, Args({{"x", 2}, {"time", 1}, {"easetype", ease}}));
        // 16 of 30 frames bring a linear move of 2 to about 1.07, inside the tolerance of 0.1.
        Frames(16);
        EXPECT_NEAR(object.transform().position().x, 1, 0.1f) << ease.ToString();
        TweenEngine::Stop(object);
        Frames(1);
    }
    // The values above are accepted without a complaint, and only the unknown word below is
    // logged. That happens in the launch itself, as no frame passes before the check.
    EXPECT_FALSE(log.Contains("Unsupported easeType supplied"));
    TweenEngine::MoveTo(object, Args({{"x", 2}, {"easetype", "nonsense"}}));
    EXPECT_TRUE(log.Contains("Unsupported easeType supplied"));
}

TEST_F(TweenEngineTest, AnAnchoredMoveOnAPlainObjectMovesItsLocalPosition) {
    auto& parent = SceneObject::Create("parent");
    // The parent's offset tells local from world: a local x of 2 is a world x of 12, whereas a
    // world x of 2 would read as -8 locally.
    parent.transform().SetPosition(Vector3(10, 0, 0));
    object.transform().SetParent(&parent.transform(), false);
    TweenEngine::MoveTo(object, Args({{"x", 2}, {"time", 0}, {"islocal", true}, {"use_ugui", true}}));
    auto& element = Element("element", {0, 0}, {10, 10});
    TweenEngine::MoveTo(element, Args({{"x", 30}, {"y", 40}, {"time", 0}, {"islocal", true}, {"use_ugui", true}}));
    Frames(3);
    EXPECT_FLOAT_EQ(object.transform().localPosition().x, 2);
    EXPECT_EQ(testing::RectOf(element).anchoredPosition(), engine::Vector2(30, 40));
}

TEST_F(TweenEngineTest, CallbacksMayDestroyTheirObjectAndStartOrStopTweens) {
    auto& other = SceneObject::Create("other");
    // Runs inside the completion callback of a looping tween: it stops that tween, launches one on
    // another object and then destroys its own target. The looping matters, because a cycle that
    // survived would keep its table in the list and fail the last check.
    recorder.onCall = [&](std::string_view handler) {
        if (handler != "done") return;
        TweenEngine::Stop(object);
        TweenEngine::MoveTo(other, Args({{"x", 1}, {"time", 0}}));
        object.Destroy();
    };
    TweenEngine::ScaleTo(object, WithCallbacks(Args({{"x", 2}, {"time", 0.1}, {"looptype", "loop"}})));
    Frames(12);
    EXPECT_FLOAT_EQ(other.transform().position().x, 1);
    EXPECT_EQ(live(), 0u);
}

TEST_F(TweenEngineTest, StopPauseAndCountWorkByObjectTypeAndName) {
    TweenEngine::MoveTo(object, Args({{"x", 1}, {"name", "walk"}}));
    TweenEngine::ScaleTo(object, Args({{"x", 2}}));
    TweenEngine::RotateTo(object, Args({{"y", 90}}));
    EXPECT_EQ(TweenEngine::Count(object), 3);
    EXPECT_EQ(TweenEngine::Count(object, "scale"), 1);
    TweenEngine::StopByName(object, "walk");
    TweenEngine::StopByType(object, "scale");
    // Stopping takes effect at once; no frame passes between the stops and this count, which
    // leaves only the rotation.
    EXPECT_EQ(TweenEngine::Count(object), 1);
    // Lets the rotation begin before it is paused, so that the angles compared below belong to a
    // running tween.
    Frames(2);
    TweenEngine::Pause(object);
    const Vector3 held = object.transform().eulerAngles();
    Frames(5);
    EXPECT_EQ(object.transform().eulerAngles(), held);
    TweenEngine::Resume(object);
    Frames(40);
    EXPECT_NEAR(object.transform().eulerAngles().y, 90, 0.01f);
    EXPECT_EQ(TweenEngine::CountAll(), 0);
}

TEST_F(TweenEngineTest, TheFromAddAndByFormsEndWhereTheirNamesSay) {
    // Puts the object at position 1, scale 2 and no rotation, then runs the operation to its end:
    // 0.2 s is six frames of the ten. Each expected value below is worked out from these starting
    // values and not from the step before.
    auto run = [&](auto operation, TweenArgs args) {
        object.transform().SetPosition(Vector3(1, 1, 1));
        object.transform().SetLocalScale(Vector3(2, 2, 2));
        object.transform().SetEulerAngles(Vector3(0));
        args.Set("time", 0.2);
        operation(object, args);
        Frames(10);
    };
    run(TweenEngine::MoveFrom, Args({{"x", 5}}));
    // The move starts at x = 5 and has to come back to where the object stood.
    EXPECT_EQ(object.transform().position(), Vector3(1, 1, 1));
    run(TweenEngine::MoveAdd, Args({{"amount", Vector3(1, 2, 3)}, {"space", "world"}}));
    EXPECT_EQ(object.transform().position(), Vector3(2, 3, 4));
    run(TweenEngine::ScaleBy, Args({{"amount", Vector3(2, 3, 1)}}));
    // ScaleBy multiplies: 2 times (2, 3, 1) is (4, 6, 2).
    EXPECT_EQ(object.transform().localScale(), Vector3(4, 6, 2));
    run(TweenEngine::ScaleAdd, Args({{"x", 1}}));
    // ScaleAdd adds, and an axis that isn't named keeps its scale: 2 + 1 = 3 on x alone.
    EXPECT_EQ(object.transform().localScale(), Vector3(3, 2, 2));
    // RotateBy counts in full turns, so 0.25 is 90 degrees.
    run(TweenEngine::RotateBy, Args({{"y", 0.25}}));
    EXPECT_NEAR(object.transform().eulerAngles().y, 90, 0.01f);
    run(TweenEngine::ShakePosition, Args({{"amount", Vector3(1, 1, 0)}}));
    EXPECT_EQ(object.transform().position(), Vector3(1, 1, 1)) << "a shake ends where it began";
    run(TweenEngine::PunchScale, Args({{"amount", Vector3(1, 1, 1)}}));
    EXPECT_EQ(object.transform().localScale(), Vector3(2, 2, 2)) << "so does a punch";
}

TEST_F(TweenEngineTest, TheLookFadeAudioAndRotateFromFormsEndWhereTheirNamesSay) {
    auto& panel = Element("faded", {0, 0}, {10, 10});
    auto& image = panel.AddComponent<engine::Image>();
    auto& sound = object.AddComponent<engine::AudioSource>();
    // Restores every value these operations may touch, runs one to its end and returns the angles
    // and colour seen after the first frame. The first frame shows where a From form begins, and
    // the state left behind shows where it ends.
    auto run = [&](auto operation, SceneObject& target, TweenArgs args) {
        object.transform().SetPosition(Vector3(0));
        // A yaw of 30 rather than 0 lets the From checks tell a return to the start from a reset
        // to zero.
        object.transform().SetEulerAngles(Vector3(0, 30, 0));
        image.canvasRenderer().SetColor(Color(1, 0.5f, 0, 1));
        sound.volume = 1;
        sound.pitch = 1;
        args.Set("time", 0.2);
        operation(target, args);
        Frames(1);
        const Vector3 firstAngles = object.transform().eulerAngles();
        const Color firstColor = image.canvasRenderer().GetColor();
        Frames(10);
        return std::pair(firstAngles, firstColor);
    };
    const Vector3 turnedFrom = run(TweenEngine::RotateFrom, object, Args({{"y", 120}})).first;
    EXPECT_NEAR(turnedFrom.y, 120, 0.01f) << "RotateFrom starts at the given angles";
    EXPECT_NEAR(object.transform().eulerAngles().y, 30, 0.01f) << "and turns back";

    run(TweenEngine::LookTo, object, Args({{"looktarget", Vector3(10, 0, 0)}}));
    // Forward is +z at yaw 0, so a point on +x lies at 90 degrees and one on -z at 180.
    EXPECT_NEAR(object.transform().eulerAngles().y, 90, 0.01f) << "LookTo turns to face the point";
    const Vector3 lookedFrom = run(TweenEngine::LookFrom, object, Args({{"looktarget", Vector3(0, 0, -10)}})).first;
    EXPECT_NEAR(lookedFrom.y, 180, 0.01f) << "LookFrom faces the point at once";
    EXPECT_NEAR(object.transform().eulerAngles().y, 30, 0.01f) << "and turns back";

    run(TweenEngine::FadeTo, panel, Args({{"alpha", 0}, {"color", Color(0, 0, 1, 1)}}));
    // The blue in the options is left out of the result: red, green and blue keep what the run
    // set, and only alpha goes to 0.
    EXPECT_EQ(image.canvasRenderer().GetColor(), Color(1, 0.5f, 0, 0)) << "FadeTo changes the alpha alone";
    const Color fadedFrom = run(TweenEngine::FadeFrom, panel, Args({{"amount", 0}})).second;
    // One of the six frames may already have raised alpha by about a sixth, hence the wide
    // tolerance.
    EXPECT_NEAR(fadedFrom.a, 0, 0.2f) << "FadeFrom starts transparent";
    EXPECT_EQ(image.canvasRenderer().GetColor(), Color(1, 0.5f, 0, 1)) << "and comes back";

    run(TweenEngine::AudioTo, object, Args({{"volume", 0.25}, {"pitch", 2}}));
    EXPECT_FLOAT_EQ(sound.volume, 0.25f);
    EXPECT_FLOAT_EQ(sound.pitch, 2);
    run(TweenEngine::AudioFrom, object, Args({{"volume", 0}}));
    EXPECT_FLOAT_EQ(sound.volume, 1) << "AudioFrom comes back to the level it found";
}

TEST_F(TweenEngineTest, TheUpdateFormsStepTowardsTheirTargetEachCall) {
    auto& panel = Element("stepped", {0, 0}, {10, 10});
    auto& image = panel.AddComponent<engine::Image>();
    image.canvasRenderer().SetColor(Color(1, 1, 1, 1));
    object.transform().SetPosition(Vector3(0));
    // A frame is 1/30 s: with a time of 1/3 s each call goes a tenth of what is left.
    for (int i = 0; i < 60; ++i) {
        // These calls launch nothing that runs on by itself; each does one step, so they must be
        // repeated every frame. After 60 steps 0.9 to the power of 60, about 0.0018, of the
        // distance is left, which is 0.007 of the 4 units.
        TweenEngine::MoveUpdate(object, Args({{"x", 4}, {"time", 1.0 / 3}}));
        TweenEngine::ScaleUpdate(object, Args({{"scale", Vector3(2, 2, 2)}, {"time", 1.0 / 3}}));
        TweenEngine::RotateUpdate(object, Args({{"z", 350}, {"time", 1.0 / 3}}));
        TweenEngine::FadeUpdate(panel, Args({{"alpha", 0}, {"r", 0}, {"time", 1.0 / 3}}));
        // Checked before the frame passes: the first call itself has moved x from 0 to a tenth of
        // 4.
        if (i == 0) {
            EXPECT_NEAR(object.transform().position().x, 0.4f, 0.001f);
        }
        Frames(1);
    }
    EXPECT_NEAR(object.transform().position().x, 4, 0.01f);
    EXPECT_NEAR(object.transform().localScale().x, 2, 0.01f);
    EXPECT_NEAR(object.transform().eulerAngles().z, 350, 0.05f) << "the short way, through 0";
    EXPECT_NEAR(image.canvasRenderer().GetColor().a, 0, 0.01f);
    EXPECT_FLOAT_EQ(image.canvasRenderer().GetColor().r, 1) << "a fade leaves the colour";
    // 10 / 30 is a third, and a third of the way from 0 to 3 is 1.
    EXPECT_NEAR(TweenEngine::FloatUpdate(0, 3, 10), 1, 0.001f) << "speed 10 over 1/30 s: a third of the way";
}

TEST_F(TweenEngineTest, EachTweenRunsTheTableItWasLaunchedWithWhateverItsTargetSays) {
    auto& other = SceneObject::Create("other");
    TweenEngine::MoveTo(object, Args({{"x", 1}, {"time", 0.2}}));
    // A table naming another object, and a component added by hand: neither may take the running move's table.
    TweenEngine::ScaleTo(object, Args({{"x", 2}, {"time", 0.2}, {"target", script::ObjectRef(&other)}}));
    object.AddComponent<TweenEngine>();
    // Only the two launched tweens count; the component added without a launch does not.
    EXPECT_EQ(TweenEngine::Count(object), 2);
    Frames(10);
    EXPECT_FLOAT_EQ(object.transform().position().x, 1);
    EXPECT_FLOAT_EQ(object.transform().localScale().x, 2);
    // Had a tween removed another one's table, its own would still be in the list here.
    EXPECT_EQ(live(), 0u) << "each ended tween took its own table out of the list";

    TweenEngine::MoveTo(object, Args({{"x", 3}, {"time", 0.2}, {"target", 5.0}}));
    TweenEngine::StopAll();
    EXPECT_EQ(live(), 0u) << "a target that is no object is no hindrance to stopping every tween";
}

TEST_F(TweenEngineTest, PathsRunThroughTheirPoints) {
    const std::vector<Vector3> line = {Vector3(0), Vector3(1, 0, 0), Vector3(3, 0, 0)};
    // The tolerance allows for a length that is only approximate; the straight distance is 1 + 2 =
    // 3.
    EXPECT_NEAR(TweenEngine::PathLength(line), 3, 0.05f);
    EXPECT_EQ(TweenEngine::PointOnPath(line, 0), Vector3(0));
    EXPECT_EQ(TweenEngine::PointOnPath(line, 1), Vector3(3, 0, 0));
    // The fraction runs by points and not by distance: 0.5 is the middle one of three, at x = 1,
    // while half the length would be x = 1.5.
    EXPECT_EQ(TweenEngine::PointOnPath(line, 0.5f), Vector3(1, 0, 0));
}

TEST_F(TweenEngineTest, HashPairsKeysWithValues) {
    testing::LogCapture log;
    auto args = TweenEngine::Hash({Value("X"), Value(2.0), Value("time"), Value(0.0)});
    // Hash returns null when it fails, as the odd list below shows, so the result must be checked
    // before it is dereferenced.
    ASSERT_TRUE(args);
    TweenEngine::MoveTo(object, *args);
    Frames(3);
    EXPECT_FLOAT_EQ(object.transform().position().x, 2) << "keys are read in any letter case";
    EXPECT_EQ(TweenEngine::Hash({Value("x")}), nullptr);
    EXPECT_TRUE(log.Contains("Hash requires an even number of arguments"));
}

TEST_F(TweenEngineTest, ScriptsDriveTheEngineAndItsDelegate) {
    // The option strings "onstart" and "oncomplete" name the delegate's handlers, which pass the
    // call on to the two Lua functions. events, scripted and shown are globals so that later
    // chunks can read them. GetComponent finds the first tween, the move, and cuts its time from
    // 0.5 to 0.25 s after the launch.
    Lua(R"(
        local go = Engine.SceneObject.New("scripted")
        local delegate = go:AddComponent("TweenEventDelegate")
        events = {}
        delegate.onStartCallback = function(p) events[#events + 1] = "start" end
        delegate.onCompleteCallback = function(p) events[#events + 1] = "complete " .. tostring(p) end
        TweenEngine.MoveTo(go, {x = 3, time = 0.5, onstart = "onstart", oncomplete = "oncomplete",
                                oncompleteparams = "done"})
        TweenEngine.ScaleTo(go, TweenEngine.Hash("x", 2, "time", 0.5))
        TweenEngine.RotateTo(go, {rotation = Engine.Vector3.New(0, 90, 0), time = 0.5})
        scripted = go
        local move = go:GetComponent("TweenEngine")
        move.time = 0.25
        shown = move.type .. " " .. move.method .. " " .. #TweenEngine.tweens .. " " ..
                TweenEngine.tweens[1]:Get("type")
    )");
    // Ten frames are enough for 0.25 s but not for 0.5 s, so the completion below proves that the
    // script's new time was used. The scale and the rotation are still running.
    Frames(10);
    auto results =
        Lua("return table.concat(events, ','), scripted.transform.position.x, #TweenEngine.tweens, "
            "scripted.transform.eulerAngles.y, shown");
    ASSERT_EQ(results.size(), 5u);
    // These are the move's type and method, the number of tables and the type of the first one.
    // The rotation was launched last and comes first.
    EXPECT_EQ(results[4].ToText(), "move to 3 rotate") << "the newest first";
    EXPECT_EQ(results[0].ToText(), "start,complete done") << "a time set by the script holds";
    // Twenty frames in all let the two half-second tweens end too, so the list must now be empty.
    Frames(10);
    results =
        Lua("return table.concat(events, ','), scripted.transform.position.x, #TweenEngine.tweens, "
            "scripted.transform.eulerAngles.y");
    EXPECT_EQ(results[0].ToText(), "start,complete done");
    EXPECT_DOUBLE_EQ(results[1].ToNumber(), 3);
    EXPECT_DOUBLE_EQ(results[2].ToNumber(), 0);
    EXPECT_NEAR(results[3].ToNumber(), 90, 1e-3);
}

TEST_F(TweenEngineTest, TheDelegatesCallbacksAreMadeFromFunctionsAndReadBack) {
    // Goes through the life of a callback: present but silent at first, then replaced by a made
    // delegate or a plain function, cleared with nil, and read back to be invoked directly.
    // Assigning a number must raise an error, which pcall turns into a flag so that the chunk can
    // still return its results.
    auto results = Lua(R"(
        local d = Engine.SceneObject.New("delegated"):AddComponent("TweenEventDelegate")
        heard = {}
        local fresh = d.onStartCallback ~= nil and d.onUpdateCallback ~= nil and d.onCompleteCallback ~= nil
        d:onstart("ignored")                                   -- the callbacks start doing nothing
        local start = TweenEventDelegate.OnTweenEventCallback.New(function(p) heard[#heard + 1] = "start " .. tostring(p) end)
        d.onStartCallback = start
        d.onUpdateCallback = function(p) heard[#heard + 1] = "update " .. tostring(p) end
        d.onCompleteCallback = nil
        d:onstart()
        d:onupdate(0.5)
        d:oncomplete("done")                                   -- none set: skipped
        d.onUpdateCallback:Invoke(2)                           -- read back, it calls the function
        d.onStartCallback:Invoke("again")
        local refused = not pcall(function() d.onStartCallback = 3 end)
        return table.concat(heard, ","), fresh, d.onCompleteCallback == nil, refused
    )");
    // "ignored" and "done" are absent because no function was set when they were sent, and a
    // handler called without an argument passes nil on. The three flags are fresh, the cleared
    // callback and the refused number.
    EXPECT_EQ(results, (script::ValueList{"start nil,update 0.5,update 2,start again", true, true, true}));
}

TEST_F(TweenEngineTest, MovesFaceTheirPathAndBodiesMoveInThePhysicsStep) {
    TweenEngine::MoveTo(object, Args({{"z", 10}, {"x", 10}, {"time", 0.5}, {"orienttopath", true}}));
    auto& body = SceneObject::Create("body");
    auto& rigidbody = body.AddComponent<engine::Rigidbody>();
    // Kinematic and without gravity, so only the tween can bring the body to y = 3.
    rigidbody.isKinematic = true;
    rigidbody.useGravity = false;
    TweenEngine::MoveTo(body, Args({{"y", 3}, {"time", 0.5}}));
    // Five of 15 frames, so the angle is read while the object is still moving. Equal steps on x
    // and z give a yaw of 45 degrees.
    Frames(5);
    EXPECT_NEAR(object.transform().eulerAngles().y, 45, 0.5f) << "turned towards the end point";
    Frames(30);
    EXPECT_NEAR(body.transform().position().y, 3, 0.01f);
    EXPECT_EQ(live(), 0u);
}

TEST_F(TweenEngineTest, OptionsOfTheWrongKindFailTheOperationOrTheStart) {
    // A time that isn't a number fails in the launch itself: the script gets the error and no
    // table is left behind.
    EXPECT_THROW(Lua("TweenEngine.MoveTo(Engine.SceneObject.Find('tweened'), {time = 'soon'})"), script::ScriptError);
    EXPECT_EQ(live(), 0u);
    testing::LogCapture log;
    // A position of the wrong kind gets through the launch, and C++ callers see no exception. It
    // shows only when the tween starts, as an error in the log.
    TweenEngine::MoveTo(object, Args({{"position", "there"}}));
    Frames(3);
    EXPECT_EQ(live(), 0u) << "met at the start: logged, and nothing runs";
    EXPECT_FALSE(log.Errors().empty());
}

TEST_F(TweenEngineTest, TheScreenFadeTweensAnOverlayOverEverything) {
    // The second argument becomes the sorting order of the overlay's canvas, checked below.
    TweenExtras::CameraFadeAdd(TweenExtras::CameraTexture(Color(1, 0, 0, 1)), 500);
    Lua("TweenEngine.CameraFadeTo({amount = 1, time = 0.2})");
    Frames(10);
    auto* fade = TweenExtras::CameraFadeObject();
    // An assertion and not an expectation, as the next lines dereference the pointer.
    ASSERT_NE(fade, nullptr);
    auto* image = fade->GetComponentInChildren<engine::RawImage>();
    EXPECT_FLOAT_EQ(image->canvasRenderer().GetAlpha(), 1);
    EXPECT_EQ(fade->GetComponent<engine::Canvas>()->sortingOrder(), 500);
    // A call without arguments hands back the overlay that exists instead of making a second one.
    EXPECT_EQ(&TweenExtras::CameraFadeAdd(), fade) << "one overlay";
    // fade must not be used after this; the check asks for the overlay again.
    Lua("TweenEngine.CameraFadeDestroy()");
    EXPECT_EQ(TweenExtras::CameraFadeObject(), nullptr);
}

TEST_F(TweenEngineTest, DrawnLinesLastUntilTheNextFramesDrawing) {
    const std::vector<Vector3> points = {Vector3(0), Vector3(1, 0, 0), Vector3(1, 1, 0)};
    TweenExtras::DrawLine(points, Color(1, 1, 1, 1));
    TweenExtras::DrawPath(points, Color(1, 0, 0, 1));
    // A line and a path count as one entry each, however many points they have.
    EXPECT_EQ(TweenExtras::DrawnLineCount(), 2u);
    Frames(1);
    // The first drawing after a frame starts the list afresh, so the count is 1 and not 3.
    TweenExtras::DrawLine({Vector3(0), Vector3(0, 2, 0)}, Color(1, 1, 1, 1));
    EXPECT_EQ(TweenExtras::DrawnLineCount(), 1u);
}

}  // namespace
}  // namespace kv
