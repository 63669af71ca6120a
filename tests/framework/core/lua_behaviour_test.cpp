/*
 * Exercises the component that ties a panel object to a Lua table of the same name and connects
 * interface events to script functions. A panel calls its table's Awake when it is created and
 * publishes gameObject and transform in its first frame, provided that
 * LuaBehaviour::SetInitialize(true) came earlier. Event tests register Lua functions through a
 * behaviour, fire the engine's events directly and compare what the scripts recorded. The fixture
 * supplies the script host, the recording functions and the objects.
 */
#include "framework/core/lua_behaviour.h"

#include "engine/core/scene_object.h"
#include "engine/gui/button.h"
#include "engine/gui/event_data.h"
#include "engine/gui/event_trigger.h"
#include "engine/gui/input_field.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/scroll_rect.h"
#include "script_host_fixture.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

using engine::SceneObject;
using script::Value;
using script::ValueList;

/// A script host whose scripts record what reaches them in the global list `calls`.
class LuaBehaviourTest : public ::testing::Test, public testing::ScriptHost {
protected:
    // The host is given a function that adds the LuaBehaviour binding, without which scripts could
    // not call methods on lb.
    LuaBehaviourTest() : ScriptHost([] { ScriptBindings::Instance().Add("LuaBehaviour", BindLuaBehaviour); }) {
        host->InitStart();
        // record joins its arguments with spaces and uses the name of an object in place of its
        // address: a press on Press is kept as "pressed true Press". recorder returns a function
        // that puts its tag in front.
        Lua(R"lua(
            calls = {}
            function record(...) local parts = {} for i = 1, select('#', ...) do
                local v = select(i, ...) parts[#parts + 1] = type(v) == 'userdata' and v.name or tostring(v) end
                calls[#calls + 1] = table.concat(parts, ' ') end
            function recorder(tag) return function(...) record(tag, ...) end end
        )lua");
    }
    /// What the scripts recorded, in order.
    std::vector<std::string> Calls() {
        std::vector<std::string> found;
        for (auto& value : Lua("return unpack(calls)")) found.push_back(value.ToText());
        // Reading also empties the list, so each check sees just what happened since the one
        // before.
        Lua("calls = {}");
        return found;
    }
    /// A panel object with a behaviour, and a button below it.
    LuaBehaviour& Panel(const std::string& name = "Bag") {
        auto& panel = SceneObject::Create<engine::RectTransform>(name);
        return panel.AddComponent<LuaBehaviour>();
    }
    SceneObject& Button(const std::string& name) {
        auto& object = SceneObject::Create<engine::RectTransform>(name);
        object.AddComponent<engine::Button>();
        return object;
    }
    /// Runs script code with the behaviour as lb and the objects as a and b (a fresh function each time, since
    /// the host caches functions by name).
    void Script(std::string_view code, LuaBehaviour& behaviour, SceneObject* first = nullptr,
                SceneObject* second = nullptr) {
        // The counter gives setup1, setup2 and so on; a repeated name could run the function
        // cached from an earlier call.
        std::string name = "setup" + std::to_string(++m_scripts);
        host->lua()->DoString("function " + name + "(lb, a, b) " + std::string(code) + " end");
        // The objects default to null, which is how the tests below pass a missing object to a
        // script.
        host->lua()->Call(name, Value(&behaviour), Value(first), Value(second));
    }
    int m_scripts = 0;
    // Invokes the button's event directly, so no pointer input or layout is needed.
    static void Click(SceneObject& button) { button.GetComponent<engine::Button>()->onClick().Invoke(); }
};

TEST_F(LuaBehaviourTest, PanelsReachTheirTableOnlyOnceTheScriptsHaveStarted) {
    Lua("Bag = {Awake = recorder('Bag.Awake')}");
    auto& early = Panel("Bag");
    engine.RunFrame();
    EXPECT_TRUE(Calls().empty()) << "no creation call before the scripts start";
    // Nil here shows that the table was left alone altogether, not just that Awake was skipped.
    EXPECT_TRUE(host->lua()->Get("Bag.gameObject").IsNil());

    LuaBehaviour::SetInitialize(true);
    engine.RunFrame();
    EXPECT_TRUE(host->lua()->Get("Bag.gameObject").IsNil()) << "a panel that started early is not published later";

    auto& panel = Panel("Bag");
    // Awake is recorded before any frame has run, so it belongs to creation, while the two fields
    // checked next are set by the frame.
    EXPECT_EQ(Calls(), std::vector<std::string>{"Bag.Awake Bag"});
    engine.RunFrame();
    EXPECT_EQ(host->lua()->Get("Bag.gameObject"), Value(&panel.sceneObject()));
    EXPECT_EQ(host->lua()->Get("Bag.transform"), Value(&panel.transform()));
    EXPECT_NE(&early, &panel);

    Panel("Shop");  // no table yet: one is made, and the miss of Shop.Awake is only a log line
    engine.RunFrame();
    EXPECT_FALSE(host->lua()->Get("Shop.gameObject").IsNil());

    // A value that is not a table must survive: the start reports the clash and the 3 is still
    // there afterwards.
    Lua("Broken = 3");
    testing::LogCapture logs;
    Panel("Broken");
    engine.RunFrame();
    EXPECT_TRUE(logs.Contains("Broken is not a table")) << "the start fails in its frame, with a clear line";
    EXPECT_EQ(Lua("return Broken"), ValueList{3});

    // A dotted name is a path of tables: missing ones are made, any other value stays and fails the start.
    Lua("Shelf = 'wood'");
    Panel("Shelf.Box");
    Panel("Crate.Lid");
    engine.RunFrame();
    EXPECT_TRUE(logs.Contains("Shelf is not a table, so Shelf.Box.transform cannot be set"));
    EXPECT_EQ(Lua("return Shelf"), ValueList{"wood"});
    // Neither Crate nor Crate.Lid existed, so both levels were made on the way.
    EXPECT_FALSE(host->lua()->Get("Crate.Lid.gameObject").IsNil());
}

TEST_F(LuaBehaviourTest, ClicksCallEachFunctionThenTheTrigger) {
    auto& panel = Panel();
    auto& ok = Button("Ok");
    Script(
        "lb:AddClick(a, recorder('f')) lb:AddClick(a, recorder('g')) "
        "ZuravodadO.LuaBehaviour.clickTriggerCallBack = recorder('trigger')",
        panel, &ok);
    Click(ok);
    // Each AddClick adds a listener that calls its function and then the trigger, so two functions
    // give two trigger calls, in between and at the end.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"f Ok", "trigger Ok", "g Ok", "trigger Ok"}));

    auto& plain = SceneObject::Create<engine::RectTransform>("Plain");
    EXPECT_THROW(Script("lb:AddClick(a, recorder('f'))", panel, &plain), script::ScriptError)
        << "AddClick on an object without a button is the script's error";
    Script("lb:AddClick(nil, recorder('f')) lb:AddSubClick(a, recorder('s'))", panel, &plain);  // both ignored
}

TEST_F(LuaBehaviourTest, ClearingReleasesTheFunctionsAndTheButtonsListeners) {
    auto& panel = Panel();
    auto& ok = Button("Ok");
    auto& tab = Button("Tab");
    Script(
        "lb:AddClick(a, recorder('click')) lb:AddSubClick(a, recorder('sub1')) lb:AddSubClick(a, recorder('sub2'))"
        " lb:AddClick(b, recorder('tab'))",
        panel, &ok, &tab);
    // Ok has one ordinary click and two sub-clicks, and this call silences all three, so a caller
    // that needs the ordinary click has to add it again.
    panel.ClearSubClick(&ok);
    Click(ok);
    EXPECT_TRUE(Calls().empty()) << "clearing the sub-clicks strips every click listener of the button";

    panel.ClearClick();
    Click(tab);
    EXPECT_TRUE(Calls().empty());
    // The button itself stays usable: a new function fires once, and the old tab function does not
    // come back with it.
    Script("lb:AddClick(a, recorder('again'))", panel, &tab);
    Click(tab);
    EXPECT_EQ(Calls(), std::vector<std::string>{"again Tab"}) << "a new list starts after ClearClick";

    auto& press = Button("Press");
    Script("lb:AddButtonPressed(a, recorder('pressed'))", panel, &press);
    // AddButtonPressed put this component on the object, so the test can send pointer events
    // straight to it.
    auto* listener = press.GetComponent<engine::EventTrigger>();
    ASSERT_TRUE(listener);
    engine::PointerEventData data;
    listener->OnPointerDown(data);
    listener->OnPointerUp(data);
    // One function serves both events and tells them apart by its first argument, true for down
    // and false for up.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"pressed true Press", "pressed false Press"}));
    panel.ClearClick();
    // The trigger component is still on the object and still receives the event, but the script
    // function behind it has been let go.
    listener->OnPointerDown(data);
    EXPECT_TRUE(Calls().empty()) << "a released press function never runs";
}

TEST_F(LuaBehaviourTest, ScrollAndInputHandlersKeepOneFunctionForTheComponent) {
    auto& panel = Panel();
    auto& list = SceneObject::Create<engine::RectTransform>("List");
    auto& scroll = list.AddComponent<engine::ScrollRect>();
    // Counts calls to a listener that was there before the script's, to show that setting the
    // scroll handler replaces it.
    int othersCalled = 0;
    scroll.onValueChanged().AddListener([&](engine::Vector2) { ++othersCalled; });
    auto& name = SceneObject::Create<engine::RectTransform>("Name");
    auto& input = name.AddComponent<engine::InputField>();
    Script(
        "lb:SetScrollValueChangeEvent(a, recorder('scroll')) "
        "lb:SetInputTextChangeEvent(b, recorder('first')) lb:SetInputTextChangeEvent(b, recorder('second'))",
        panel, &list, &name);
    scroll.onValueChanged().Invoke({0.5f, 0.25f});
    input.onValueChanged().Invoke("hi");
    EXPECT_EQ(othersCalled, 0) << "the scroll view's other listeners are removed";
    auto calls = Calls();
    // Two events give two records although three functions were set: the second input function
    // took the place of the first.
    ASSERT_EQ(calls.size(), 2u);
    // Just the tag is compared, which leaves open how the scroll position is written as text.
    EXPECT_EQ(calls[0].rfind("scroll ", 0), 0u) << calls[0];
    EXPECT_EQ(calls[1], "second hi");
}

TEST_F(LuaBehaviourTest, DragsCallTheFunctionWithTheDeltaThenTheTrigger) {
    auto& panel = Panel();
    auto& stick = SceneObject::Create<engine::RectTransform>("Stick");
    Script(
        "lb:AddDragListener(a, function(o, d) record('drag', o, d.x, d.y) end) "
        "ZuravodadO.LuaBehaviour.dragTriggerCallBack = function(o, d) record('trigger', o, d.x) end",
        panel, &stick);
    engine::PointerEventData data;
    data.delta = {3, -2};
    stick.GetComponent<engine::EventTrigger>()->OnDrag(data);
    // The drag function runs before the trigger, and both get the object and the delta of the
    // event: 3 across and -2 down the y axis.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"drag Stick 3 -2", "trigger Stick 3"}));
    // A missing object is an error for a drag listener, unlike AddClick, which ignores nil.
    EXPECT_THROW(Script("lb:AddDragListener(nil, recorder('x'))", panel), script::ScriptError);
}

}  // namespace
}  // namespace kv
