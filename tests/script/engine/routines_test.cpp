/*
 * Checks the per-frame script drivers: the beat tables that call handlers each frame, and the
 * routines that suspend and resume across frames. Tests register Lua code, advance the engine by a
 * fixed step so that frame counts and times are exact, and read back what the scripts recorded.
 * The last test builds its own engine to let the looper outlive its script state.
 */
#include "script/value_printer.h"
#include "script_fixture.h"
#include "support/log_capture.h"

using kv::script::Value;
using kv::script::ValueList;
using kv::testing::ScriptEngine;

TEST(Beats, CallEveryHandlerWithBothDeltasUntilRemoved) {
    ScriptEngine fixture;
    fixture.Run(R"(
        Seen = {}
        local owner = { name = "late" }
        function OnUpdate(dt, unscaled) Seen[#Seen + 1] = "u" .. string.format("%.4f/%.4f", dt, unscaled) end
        function OnLate(self, dt) Seen[#Seen + 1] = self.name end
        UpdateBeat:Add(OnUpdate)
        LateUpdateBeat:Add(OnLate, owner)
        FixedUpdateBeat:Add(function() Fixed = (Fixed or 0) + 1 end)
        function StopAll() UpdateBeat:Remove(OnUpdate); LateUpdateBeat:Remove(OnLate, owner) end
    )");
    fixture.Frames(2);
    // Removal needs the same function, and the same owner where one was given when adding. The
    // third frame must then add nothing to Seen.
    fixture.Run("StopAll()");
    fixture.Frames(1);
    auto seen = fixture.state.GetTable("Seen").ToList();
    EXPECT_EQ(seen, (ValueList{"u0.0333/0.0333", "late", "u0.0333/0.0333", "late"}));
    // A lower bound, because fixed updates need not match frames one to one, and this handler
    // stays registered through the third frame.
    EXPECT_GE(fixture.state.Get("Fixed").ToNumber(), 2);
}

TEST(Beats, AnErrorIsRaisedInItsFrameAndTheNextFrameGoesOn) {
    ScriptEngine fixture;
    kv::testing::LogCapture log;
    fixture.Run(R"(
        Count = 0
        UpdateBeat:Add(function() Count = Count + 1; if Count == 1 then error("first frame fails") end end)
    )");
    // The handler fails in its first call but stays registered, so two frames bring Count to 2.
    fixture.Frames(2);
    EXPECT_TRUE(log.Contains("first frame fails"));
    EXPECT_TRUE(log.Contains("stack traceback:"));
    EXPECT_EQ(fixture.state.Get("Count"), Value(2));
}

TEST(Beats, AMissingBeatTableStopsTheDriver) {
    ScriptEngine fixture;
    kv::testing::LogCapture log;
    fixture.Run("LateUpdateBeat = nil; UpdateBeat:Add(function() Ran = true end)");
    fixture.Frames(2);
    EXPECT_TRUE(log.Contains("Lua table LateUpdateBeat not exists"));
    // UpdateBeat is intact, yet its handler must not run either: one missing table stops the whole
    // driver.
    EXPECT_TRUE(fixture.state.Get("Ran").IsNil());
}

TEST(Routines, WaitForFramesSecondsAndConditions) {
    ScriptEngine fixture;
    fixture.Run(R"(
        Steps = {}
        local function mark(what) Steps[#Steps + 1] = what .. "@" .. Engine.Time.frameCount end
        Routine = Engine.Routine.Start(function(first)
            mark(first)
            Engine.Routine.NextFrame()
            mark("next")
            Engine.Routine.Seconds(0.1)
            mark("seconds")
            Engine.Routine.Until(function() return Go end)
            mark("until")
        end, "start")
    )");
    // A step is 1/30 s. The routine runs up to its first wait at frame 0 and resumes at frame 1,
    // and 0.1 s is three steps more, so "seconds" falls on frame 4. Go is set after frame 7, so
    // the condition is first seen true at frame 8.
    fixture.Frames(7);
    fixture.Run("Go = true");
    fixture.Frames(2);
    auto steps = fixture.state.GetTable("Steps").ToList();
    EXPECT_EQ(steps, (ValueList{"start@0", "next@1", "seconds@4", "until@8"}));
    EXPECT_EQ(fixture.Run("return Routine.running"), ValueList{false});
}

TEST(Routines, StopEndsARoutineAndErrorsAreLogged) {
    ScriptEngine fixture;
    kv::testing::LogCapture log;
    fixture.Run(R"(
        Ticks = 0
        Ticking = Engine.Routine.Start(function() while true do Ticks = Ticks + 1; Engine.Routine.NextFrame() end end)
        Engine.Routine.Start(function() Engine.Routine.NextFrame(); error("routine broke") end)
    )");
    fixture.Frames(3);
    fixture.Run("Ticking:Stop()");
    fixture.Frames(3);
    // Start runs the body at once for the first tick, three frames add three more, and the frames
    // after Stop add none.
    EXPECT_EQ(fixture.state.Get("Ticks"), Value(4));
    EXPECT_TRUE(log.Contains("routine broke"));
    // The call comes from outside a routine, so pcall returns false and the message; select(2,
    // ...) picks the message.
    EXPECT_NE(fixture.Run("return select(2, pcall(Engine.Routine.NextFrame))")[0].ToText().find("only a routine"),
              std::string::npos);
}

TEST(Beats, TheDriverOutlivesItsStateQuietly) {
    kv::engine::Engine engine{kv::engine::EngineOptions{.fixedStep = true}};
    auto& looper = kv::engine::SceneObject::Create("GameManager").AddComponent<kv::script::ScriptLooper>();
    {
        kv::script::State state{kv::testing::ReadBaseScript};
        kv::script::OpenEngine(state);
        state.Start();
        // No SetState(nullptr) follows, unlike in the shared fixture. The state dies at the end of
        // this block while the looper still has it set, and the next frame must pass without
        // logging an error.
        looper.SetState(&state);
        state.DoString("UpdateBeat:Add(function() end)");
        engine.RunFrame();
    }
    kv::testing::LogCapture log;
    engine.RunFrame();
    EXPECT_TRUE(log.Errors().empty());
}
