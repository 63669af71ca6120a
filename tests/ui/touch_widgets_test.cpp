/*
 * Exercises the touch widgets by playing timed mouse, touch and key input through the engine and
 * checking what reaches the scripts and the scene. Lua tables stand in for the interface and tip
 * managers and append their notices to one list, which tests read and empty after an action. The
 * joystick tests look at the knob, the base and the move message; the others cover drag listeners,
 * the voice button, model turning and the closing of tips and the picker. After input is queued,
 * enough frames must run for its last line to be played.
 */
#include "engine/core/engine.h"
#include "engine/gui/image.h"
#include "entities/entity_manager.h"
#include "entities/interface_touch_flag.h"
#include "framework/core/lua_behaviour.h"
#include "framework/core/manager_name.h"
#include "framework/core/view.h"
#include "support/log_capture.h"
#include "ui/touch_listeners.h"
#include "ui/ui_joy_stick.h"
#include "widget_fixture.h"

#include <string>
#include <vector>

namespace kv {
namespace {

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

/// Stands in for the command router and keeps the names it is handed.
struct RouterStandIn : View {
    std::vector<std::string> names;
    void OnMessage(const Message& message) override { names.push_back(message.Name().value_or("")); }
};

/// Scripts record the notices of the interface manager and the tip closing in `told`.
class TouchWidgets : public testing::WidgetFixture {
protected:
    TouchWidgets() {
        script.facade.AddManager<EntityManager>(ManagerName::Entity);
        // Both globals write to the same list, so the order between interface notices and tip
        // closings is kept as well.
        Lua(R"(
            told = {}
            LuaInterfaceManager = {OnMessage = function(name) told[#told + 1] = name end}
            UIManager = {CloseAllTips = function() told[#told + 1] = "close tips" end}
        )");
    }
    std::vector<std::string> Told() {
        std::vector<std::string> out;
        for (auto& value : script.host->lua()->GetTable("told").ToList()) out.push_back(value.ToText());
        // Emptying the list makes each call return only what was told since the one before.
        Lua("told = {}");
        return out;
    }
    /// Presses the mouse at one point, moves it to another ten pixels a frame, releases it there.
    void MouseDrag(Vector2 from, Vector2 to, bool release = true) {
        std::string lines =
            "0 mouse move " + std::to_string(from.x) + " " + std::to_string(from.y) + "\n0.04 mouse down 0\n";
        double time = 0.04;
        // Rounds down: 105 pixels give 10 steps of 10.5, so the last move still lands on the end
        // point. Under ten pixels there are no steps, and the pointer is pressed and released at
        // the start point without moving.
        const int steps = static_cast<int>(glm::length(to - from) / 10);
        for (int i = 1; i <= steps; ++i) {
            const Vector2 at = from + (to - from) * (static_cast<float>(i) / steps);
            lines += std::to_string(time += 1.0 / 30) + " mouse move " + std::to_string(at.x) + " " +
                     std::to_string(at.y) + "\n";
        }
        if (release) lines += std::to_string(time + 2.0 / 30) + " mouse up 0\n";
        Play(lines);
        // A 100-pixel drag ends at 0.04 + 12 / 30 = 0.44 s, which 16 frames of a thirtieth of a
        // second cover.
        Frames(steps + 6);
    }
};

class JoyStick : public TouchWidgets {
protected:
    JoyStick() {
        // With the canvas centred on (640, 360), the base lies at (200, 160) on the screen, in the
        // left half where the steering drags begin.
        base = &Element("base", {-440, -200}, {120, 120});
        knob = &Element("knob", {0, 0}, {40, 40}, &base->transform());
        Lua(R"(Util.AddComponentByKey("UI_JoyStick", Engine.SceneObject.Find("Canvas/base/knob"), nil))");
        stick = knob->GetComponent<UI_JoyStick>();
        Frames(1);
    }
    Vector3 Knob() const { return knob->transform().localPosition(); }
    // With no move message this reads as a zero vector, so a check against a direction fails
    // instead of dereferencing null.
    Vector3 Sent() const { return stick->moveMessage() ? *stick->moveMessage()->Body().Get<Vector3>() : Vector3(0); }

    SceneObject* base = nullptr;
    SceneObject* knob = nullptr;
    UI_JoyStick* stick = nullptr;
};

TEST_F(JoyStick, ADragSteersWithAClampedKnobAndOneNotice) {
    MouseDrag({200, 200}, {300, 200}, false);
    // The moves arrive at 210, 220 and so on. At 220 the finger is first more than 10 pixels from
    // the press, so the base goes to 220, and the remaining 300 - 220 = 80 is clamped to 60.
    EXPECT_NEAR(Knob().x, 60, 0.01f);
    EXPECT_EQ(Sent(), Vector3(1, 0, 0));
    EXPECT_EQ(testing::RectOf(*base).anchoredPosition3D().x, 220) << "the base jumps under the finger past 10 pixels";
    Play("0.03 mouse up 0");
    Frames(3);
    EXPECT_EQ(Told(), (std::vector<std::string>{"VIRTURAL_STICK_CONTROL", "VIRTURAL_STICK_CONTROL_STOP"}));
    EXPECT_EQ(Knob(), Vector3(0));
    EXPECT_EQ(testing::RectOf(*base).anchoredPosition(), Vector2(-440, -200));
}

TEST_F(JoyStick, PressesThatStartNothingStillStopOnRelease) {
    // The 8-pixel case reaches the stick as a press with no movement, since MouseDrag makes no
    // step for it.
    const struct {
        Vector2 from, to;
        bool overInterface;
    } cases[] = {{{900, 200}, {1000, 200}, false},  // the right half
                 {{200, 200}, {208, 200}, false},   // a short press
                 {{200, 200}, {300, 200}, true}};   // a press that the interface's registry says is its own
    for (auto [from, to, overInterface] : cases) {
        InterfaceTouchFlag::Instance().isTouchOnUI = [overInterface] { return overInterface; };
        MouseDrag(from, to);
        EXPECT_EQ(Told(), std::vector<std::string>{"VIRTURAL_STICK_CONTROL_STOP"});
        EXPECT_EQ(stick->moveMessage(), nullptr);
        EXPECT_EQ(testing::RectOf(*base).anchoredPosition(), Vector2(-440, -200));
    }
}

TEST_F(JoyStick, KeysPushTheKnobAsAFingerWould) {
    // The keys w and s act on z, a and d on x, and a diagonal is normalised, so each part is
    // 0.7071. When opposite keys are held together, s wins over w and d over a.
    const struct {
        const char *first, *second;
        Vector3 direction;
    } cases[] = {{"w", "d", Vector3(0.7071f, 0, 0.7071f)},
                 {"w", "s", Vector3(0, 0, -1)},
                 {"a", "d", Vector3(1, 0, 0)},
                 {"uparrow", "leftarrow", Vector3(-0.7071f, 0, 0.7071f)},
                 {"downarrow", "rightarrow", Vector3(0.7071f, 0, -0.7071f)}};
    for (auto [first, second, direction] : cases) {
        const std::string keys = std::string(first) + " " + second;
        Play("0 key down " + std::string(first) + "\n0 key down " + second);
        Frames(3);
        EXPECT_NEAR(glm::length(Sent() - direction), 0, 0.001f) << keys;
        Play("0 key up " + std::string(first) + "\n0 key up " + second);
        Frames(2);
        EXPECT_EQ(Knob(), Vector3(0)) << "released keys release the stick";
    }
    auto told = Told();
    EXPECT_EQ(std::count(told.begin(), told.end(), "VIRTURAL_STICK_CONTROL_STOP"), 5);
}

TEST_F(JoyStick, ScriptsSeeTheDirectionAndTheManager) {
    // The knob is at rest, so its local position is zero and the direction read back has x = 0.
    // The manager is found because the TouchWidgets constructor added it.
    auto results = Lua(R"(
        local stick = Engine.SceneObject.Find("Canvas/base/knob"):GetComponent("UI_JoyStick")
        stick._movePosNorm = Engine.SceneObject.Find("Canvas/base/knob").transform.localPosition
        return stick.movePosNorm.x, stick.entityManager ~= nil, tostring(stick)
    )");
    ASSERT_EQ(results.size(), 3u);
    EXPECT_DOUBLE_EQ(results[0].ToNumber(), 0);
    EXPECT_TRUE(results[1].IsTruthy());
    EXPECT_EQ(results[2].ToText(), "knob (UI_JoyStick)");
}

TEST_F(JoyStick, DisablingDuringADragStopsTwice) {
    MouseDrag({200, 200}, {300, 200}, false);
    // Throws away the notice from the drag itself, so the list below holds only what disabling
    // causes.
    Told();
    stick->SetEnabled(false);
    EXPECT_EQ(Told(), (std::vector<std::string>{"VIRTURAL_STICK_CONTROL_STOP", "VIRTURAL_STICK_CONTROL_STOP"}));
}

TEST_F(JoyStick, PauseAndResumeAreLogged) {
    testing::LogCapture log;
    auto& input = engine::Engine::Current().input();
    input.SetPaused(true);
    Frames(1);
    input.SetPaused(false);
    Frames(1);
    EXPECT_TRUE(log.Contains("OnApplicationPause True"));
    EXPECT_TRUE(log.Contains("OnApplicationPause False"));
}

TEST_F(TouchWidgets, TheLaterDelegateWinsAndClicksAreNotTheListeners) {
    auto& button = Element("button", {0, 0}, {200, 200});
    button.AddComponent<engine::Image>();
    auto* listener = GUI_EventTriggrListener::GetEventTriggerListener(&button);
    std::vector<std::string> calls;
    // The delegate is a single slot, so the second assignment replaces this one and "first" must
    // not show up among the calls.
    listener->OnDragDelegate = [&](SceneObject*, Vector2) { calls.push_back("first"); };
    listener->OnDragDelegate = [&](SceneObject*, Vector2 delta) {
        calls.push_back("second " + std::to_string(int(delta.x)));
    };
    listener->OnClickDelegate = [&](SceneObject*) { calls.push_back("click"); };
    // Six steps of ten pixels, each reported as a delta of 10. Press and release both fall on the
    // button, which spans x 540 to 740.
    MouseDrag({640, 360}, {700, 360});
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "second 10"), static_cast<long>(calls.size()))
        << "only the later delegate, once a drag event";
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "click"), 0);
    EXPECT_EQ(GUI_EventTriggrListener::GetEventTriggerListener(nullptr), nullptr);
}

TEST_F(TouchWidgets, TheVoiceButtonReportsPressDragAndRelease) {
    auto& button = Element("talk", {0, 0}, {200, 200});
    button.AddComponent<engine::Image>();
    Lua(R"(
        codes = {}
        Util.AddDragingListener(Engine.SceneObject.Find("Canvas/talk"), function(code, at, id) codes[#codes + 1] = code end)
    )");
    MouseDrag({640, 360}, {680, 360});
    auto codes = Lua("return table.concat(codes, '')")[0].ToText();
    // The codes run 0 and 1 at the start, 2 while dragging, then 3 and 4 at the end, so "0122234"
    // passes. An empty middle passes too.
    EXPECT_EQ(codes.substr(0, 2), "01");
    EXPECT_EQ(codes.substr(codes.size() - 2), "34");
    EXPECT_EQ(codes.substr(2, codes.size() - 4).find_first_not_of('2'), std::string::npos);
}

TEST_F(TouchWidgets, AModelTurnsWithHorizontalDragsOnceItHasATarget) {
    auto& area = Element("area", {0, 0}, {300, 300});
    area.AddComponent<engine::Image>();
    auto& model = SceneObject::Create("model");
    Lua(R"(Util.AddComponentByKey("UIModelDrag", Engine.SceneObject.Find("Canvas/area"), nil))");
    MouseDrag({640, 360}, {700, 360});
    EXPECT_EQ(model.transform().eulerAngles(), Vector3(0));
    Lua(R"(Util.ChangeUIModeDragObj(Engine.SceneObject.Find("Canvas/area"), Engine.SceneObject.Find("model")))");
    MouseDrag({640, 360}, {700, 360});
    // Sixty pixels at 25 degrees a pixel-second and frames of 1/30 s turn the model by -50
    // degrees, which Euler angles report as 310.
    EXPECT_NEAR(model.transform().eulerAngles().y, 360 - 25 * 60 / 30.0f, 0.5f) << "-25 degrees a pixel-second";
}

TEST_F(TouchWidgets, APanelsBehaviourAndAWidgetShareOneListenerAndTheLaterCallbackWins) {
    auto& area = Element("area", {0, 0}, {300, 300});
    area.AddComponent<engine::Image>();
    SceneObject::Create("model");
    Lua(R"(
        local area = Engine.SceneObject.Find("Canvas/area")
        Util.AddComponentByKey("UIModelDrag", area, nil)
        Util.ChangeUIModeDragObj(area, Engine.SceneObject.Find("model"))
        drags, presses = 0, {}
    )");
    Frames(1);  // the model drag takes the listener's drag callback when it starts
    auto& behaviour = area.AddComponent<LuaBehaviour>();
    auto functions = Lua(R"(
        return function(object, delta) drags = drags + 1 end,
               function(down, object) presses[#presses + 1] = tostring(down) .. " " .. object.name end
    )");
    behaviour.AddDragListener(&area, *functions.at(0).Get<script::LuaFunction>());
    behaviour.AddButtonPressed(&area, *functions.at(1).Get<script::LuaFunction>());
    MouseDrag({640, 360}, {700, 360});
    EXPECT_GT(Lua("return drags").at(0).ToNumber(), 0);
    // The target was set above, so with its own callback still in place the model would have
    // turned to about 310 degrees.
    EXPECT_EQ(SceneObject::Find("model")->transform().eulerAngles(), Vector3(0)) << "the model's callback was replaced";
    EXPECT_EQ(Lua("return table.concat(presses, ', ')"), script::ValueList{"true area, false area"});
    // A single trigger shows that the second user took the listener already on the area instead of
    // adding another.
    EXPECT_EQ(area.GetComponents<engine::EventTrigger>().size(), 1u);
}

TEST_F(TouchWidgets, ATouchOutsideClosesTipsAndThePicker) {
    auto& router = SceneObject::Create("router").AddComponent<RouterStandIn>();
    // In the interface manager's place, the router collects the messages sent to it; the cases
    // check how many arrive, not their names.
    script.facade.AddManager(ManagerName::Interface, router);
    auto& tips = Element("tips", {-300, 0}, {200, 200});
    tips.AddComponent<engine::Image>();
    tips.AddComponent<TipsPanel>();
    auto& loose = Element("loose", {300, 0}, {200, 200});
    loose.AddComponent<engine::Image>();
    loose.AddComponent<PopTipsItem>();
    Element("picker", {0, 250}, {100, 100}).AddComponent<UISelectMedicine>();
    Frames(1);
    // On the screen the tip covers x 240 to 440 and the loose item x 840 to 1040, both y 260 to
    // 460. A touch in empty space closes the tips and the picker. A touch on the tip or the item
    // spares the tips, but the one routed message still comes.
    const struct {
        const char* input;
        std::vector<std::string> told;
        size_t routed;
    } cases[] = {
        {"0 touch down 0 640 80\n0.1 touch up 0 640 80", {"close tips"}, 1},  // empty space
        {"0 touch down 0 340 360\n0.1 touch up 0 340 360", {}, 1},            // on the tip: the picker closes
        {"0 touch down 0 940 360\n0.1 touch up 0 940 360", {}, 1},            // a tip item
        {"0 mouse move 640 80\n0 mouse down 0\n0.1 mouse up 0", {}, 0},       // the mouse is no touch
    };
    for (auto& [input, told, routed] : cases) {
        router.names.clear();
        Play(input);
        Frames(6);
        EXPECT_EQ(Told(), told) << input;
        EXPECT_EQ(router.names.size(), routed) << input;
    }
}

}  // namespace
}  // namespace kv
