/*
 * Runs Lua snippets against TweenAction and Util.StartCDAnimate, lets frames pass, then checks the
 * scene objects and the order of the script callbacks. The callbacks append text to a Lua global
 * that the fixture creates and Calls() reads back. A frame is 1/30 s of game time, so 0.2 s takes
 * six frames, and some tests pick a count that ends a later tween but is too short for the earlier
 * one.
 */
#include "ui/tween_action.h"

#include "engine/gui/canvas_renderer.h"
#include "engine/gui/image.h"
#include "engine/gui/text.h"
#include "script/state.h"
#include "support/log_capture.h"
#include "ui/tween_engine.h"
#include "widget_fixture.h"

#include <string>

namespace kv {
namespace {

using engine::Color;
using engine::SceneObject;

class TweenFacade : public testing::WidgetFixture {
protected:
    // These are Lua globals because the tests run further chunks later and a chunk's locals end
    // with it.
    TweenFacade() {
        Lua(R"(
            calls = {}
            function note(text) calls[#calls + 1] = text end
            hang = Engine.SceneObject.New("hang")
        )");
    }
    std::string Calls() { return Lua("return table.concat(calls, ',')")[0].ToText(); }
};

TEST_F(TweenFacade, ColourTablesReadAlphaFirst) {
    auto& panel = Element("panel", {0, 0}, {50, 50});
    auto& image = panel.AddComponent<engine::Image>();
    Lua(R"(
        local panel = Engine.SceneObject.Find("Canvas/panel")
        TweenAction.ColorTo({_color = {0.5, 1, 0, 0}, _time = 0.2, _callback = function(o) note("done " .. o.name) end},
                            panel.transform, hang)
    )");
    Frames(10);
    // The table {0.5, 1, 0, 0} holds alpha, red, green, blue, while Color takes alpha last.
    EXPECT_EQ(image.canvasRenderer().GetColor(), Color(1, 0, 0, 0.5f));
    EXPECT_EQ(Calls(), "done panel");
}

TEST_F(TweenFacade, ALaterMoveReplacesTheEarlierAndItsFunction) {
    Lua(R"(
        mover = Engine.SceneObject.New("mover")
        TweenAction.MoveTo({_x = 5, _time = 1, _callback = function() note("first") end}, mover.transform, hang)
        TweenAction.MoveTo({_x = 9, _time = 0.5, _callback = function() note("second") end,
                            _callback_start = function() note("start") end}, mover.transform, hang)
    )");
    // Sixty frames are two seconds, so the replaced one-second move would have had time to report
    // "first" as well.
    Frames(60);
    EXPECT_EQ(Calls(), "start,second");
    EXPECT_DOUBLE_EQ(Lua("return mover.transform.position.x")[0].ToNumber(), 9);
}

TEST_F(TweenFacade, AColourTweenWithoutAFunctionKeepsTheEarlierOne) {
    auto& panel = Element("panel", {0, 0}, {50, 50});
    panel.AddComponent<engine::Image>();
    Lua(R"(
        local panel = Engine.SceneObject.Find("Canvas/panel")
        TweenAction.ColorTo({_a = 0, _time = 1, _callback = function() note("fade") end}, panel.transform, hang)
    )");
    Frames(5);
    Lua(R"(TweenAction.ColorTo({_a = 1, _time = 0.2}, Engine.SceneObject.Find("Canvas/panel").transform, hang))");
    // 5 + 20 frames stay short of the 30 the one-second fade needs, so its function can only have
    // run through the 0.2 s tween.
    Frames(20);
    EXPECT_EQ(Calls(), "fade") << "the first fade was destroyed; its function ran when the second ended";
}

TEST_F(TweenFacade, ScaleToAndScaleFromShareTheirCompletion) {
    Lua(R"(
        box = Engine.SceneObject.New("box")
        TweenAction.ScaleFrom({_scale = {2, 2, 2}, _time = 1, _callback = function() note("from") end}, box.transform, hang)
        TweenAction.ScaleTo({_x = 3, _time = 0.2}, box.transform, hang)
    )");
    // Twelve frames end the 0.2 s ScaleTo but not the one-second ScaleFrom, so "from" comes from
    // the later tween's end.
    Frames(12);
    EXPECT_EQ(Calls(), "from");
}

TEST_F(TweenFacade, ALaterValueTweenTakesOverTheCallbacks) {
    Lua(R"(
        TweenAction.ValueTo({_from = 0, _to = 1, _time = 1, _onValueToComplete = function() note("first") end}, hang)
        last = nil
        TweenAction.ValueTo({_from = 10, _to = 20, _time = 0.3,
                             _onValueToUpdate = function(v) last = v end,
                             _onValueToComplete = function() note("second") end}, hang)
    )");
    Frames(50);
    EXPECT_EQ(Calls(), "second");
    // The last update must carry the end value exactly, not the value of the frame before it.
    EXPECT_DOUBLE_EQ(Lua("return last")[0].ToNumber(), 20);
}

TEST_F(TweenFacade, AFailingFunctionIsLoggedAndTheTweenStillEnds) {
    testing::LogCapture log;
    Lua(R"(
        mover = Engine.SceneObject.New("mover")
        TweenAction.MoveTo({_x = 1, _time = 0.1, _callback = function() error("boom") end}, mover.transform, hang)
    )");
    Frames(10);
    EXPECT_TRUE(log.Contains("a script callback failed"));
    // The tween's table must leave the list even though the completion function raised an error.
    EXPECT_TRUE(TweenList::Current().entries().empty());
}

TEST_F(TweenFacade, BadOptionsAreScriptErrors) {
    EXPECT_THROW(Lua("TweenAction.MoveTo({_position = 3}, hang.transform, hang)"), script::ScriptError);
    EXPECT_THROW(Lua("TweenAction.MoveTo({_time = 'soon'}, hang.transform, hang)"), script::ScriptError);
    // A nil last argument is an error, unlike the nil target on the next line.
    EXPECT_THROW(Lua("TweenAction.MoveTo({_time = 1}, hang.transform, nil)"), script::ScriptError);
    EXPECT_NO_THROW(Lua("TweenAction.MoveTo({_time = 1}, nil, hang)")) << "a missing target is only a warning";
    // Numbers given as text, a boolean in capitals and a position of two components are all
    // accepted.
    EXPECT_NO_THROW(
        Lua("TweenAction.MoveTo({_position = {1, 2}, _time = '0.5', _islocal = 'TRUE'}, hang.transform, hang)"));
}

TEST_F(TweenFacade, TheCoolDownCountsDownInGameTime) {
    auto& icon = Element("icon", {0, 0}, {50, 50});
    auto& image = icon.AddComponent<engine::Image>();
    auto& label = Element("label", {0, 0}, {50, 50}, &icon.transform()).AddComponent<engine::Text>();
    Lua(R"(
        icon = Engine.SceneObject.Find("Canvas/icon")
        Util.StartCDAnimate(1, 0, 5, icon, function(o) note("done " .. o.name) end)
    )");
    std::string seen;
    // Five seconds are 150 frames; the other ten leave room for the completion.
    for (int frame = 0; frame < 160; ++frame) {
        Frames(1);
        // A label is recorded only when its last character differs from the last one kept, so the
        // many frames showing "5" add a single 5. This works because the labels have one digit.
        if (seen.empty() || seen.back() != label.text().back()) seen += label.text();
    }
    EXPECT_EQ(seen, "543210");
    EXPECT_EQ(Calls(), "done icon");
    EXPECT_FALSE(icon.activeSelf());
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.0f);

    Lua("Util.StartCDAnimate(1, 0, 5, icon, nil)");
    // Set after the start, so the countdown is already under way; the 30 frames would otherwise be
    // a full second.
    engine.time().SetTimeScale(0);
    Frames(30);
    EXPECT_EQ(label.text(), "5") << "paused game, paused countdown";
    engine.time().SetTimeScale(1);
    Lua("Util.StartCDAnimate(0, 1, 5, icon, nil)");
    Frames(1);
    EXPECT_FALSE(icon.activeSelf()) << "from at or below to completes at once";
}

}  // namespace
}  // namespace kv
