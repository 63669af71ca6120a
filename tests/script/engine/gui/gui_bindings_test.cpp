/*
 * Drives the script side of the interface widgets through a real engine without a window. The
 * fixture builds a canvas, an event system and three widgets, publishes the widgets as Lua globals
 * and runs one frame. Tests then subscribe from Lua, act through simulated pointer input or C++
 * setters, and read the outcome back from both sides. Widgets belong to the scene while Lua holds
 * handles to them, so several checks destroy an object, run a frame and expect a script error from
 * the stale handle.
 */
#include "script/engine/engine_bindings.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/gui/button.h"
#include "engine/gui/canvas.h"
#include "engine/gui/event_system.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/image.h"
#include "engine/gui/input_module.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/scroll_rect.h"
#include "engine/gui/slider.h"
#include "engine/gui/text.h"
#include "script/state.h"

#include <gtest/gtest.h>

namespace kv::script {
namespace {

using namespace kv::engine;

/// An interface of a button, a text, a slider and a scroll view, with the scripts' `Engine.UI` open.
class GuiBindings : public ::testing::Test {
protected:
    GuiBindings() : engine(EngineOptions{.headless = true, .fixedStep = true, .width = 800, .height = 600}) {
        auto& root = SceneObject::Create<RectTransform>("Canvas");
        root.AddComponent<Canvas>();
        root.AddComponent<GraphicRaycaster>();
        auto& events = SceneObject::Create("EventSystem");
        events.AddComponent<EventSystem>();
        events.AddComponent<StandaloneInputModule>();
        auto& buttonObject = SceneObject::Create<RectTransform>("button", &root.transform());
        // The button gets a size but no position. Click aims at (400, 300), the middle of the 800
        // by 600 screen, and relies on the button covering that point.
        Rect(buttonObject).SetSizeDelta({100, 40});
        buttonObject.AddComponent<Image>();
        button = &buttonObject.AddComponent<Button>();
        text = &SceneObject::Create<RectTransform>("label", &root.transform()).AddComponent<Text>();
        // The label is created after the button and is also left at its default place, so as a
        // raycast target it could take the pointer from the button.
        text->SetRaycastTarget(false);
        slider = &SceneObject::Create<RectTransform>("slider", &root.transform()).AddComponent<Slider>();
        OpenEngine(state);
        state.Global().Set("button", Value(button)).Set("label", Value(text)).Set("slider", Value(slider));
        engine.RunFrame();
    }
    static RectTransform& Rect(SceneObject& object) { return dynamic_cast<RectTransform&>(object.transform()); }
    // Plays one full click as released, held, released, with a frame for each. The leading release
    // makes the press a fresh change even right after another click, and the final release
    // completes it.
    void Click() {
        for (bool held : {false, true, false}) {
            PointerInput input;
            input.mousePosition = {400, 300};
            input.mouseButtons[0] = held;
            GuiSystem::Current().SetPointerInput(input);
            engine.RunFrame();
        }
    }
    // Evaluates a Lua expression and gives -1 when it returns nothing. A script error is not
    // caught here and reaches the test as an exception.
    double Number(const char* expression) {
        auto results = state.DoString(std::string("return ") + expression);
        return results && !results->empty() ? results->front().ToNumber() : -1;
    }

    // Members are destroyed in reverse order, so the script state goes before the engine whose
    // objects it refers to.
    Engine engine;
    State state;
    // Plain pointers into objects the scene owns. Once a test has destroyed a widget's object and
    // run a frame, it must reach that widget through Lua alone.
    Button* button = nullptr;
    Text* text = nullptr;
    Slider* slider = nullptr;
};

TEST_F(GuiBindings, ScriptsListenToWidgetsAndSetTheirValues) {
    // The order matters: maxValue is raised first so that 4 lies within the slider's range, and
    // the listener is added before the assignment so that the change lands in changes[1].
    state.DoString(R"(
        clicks = 0
        changes = {}
        button:AddClick(function() clicks = clicks + 1 end)
        slider.maxValue = 10
        slider:AddValueChanged(function(value) changes[#changes + 1] = value end)
        slider.value = 4
        label.text = "你好"
        label.fontSize = 30
    )");
    Click();
    Click();
    EXPECT_EQ(Number("clicks"), 2);
    EXPECT_EQ(Number("changes[1]"), 4);
    EXPECT_EQ(slider->value(), 4);
    EXPECT_EQ(text->text(), "你好");
    EXPECT_EQ(Number("label.preferredWidth"), text->preferredWidth());
    // A full-width character is about as wide as the font size, so two at size 30 come to roughly
    // 60. The bound of 40 leaves room for differences between fonts.
    EXPECT_GT(Number("label.preferredWidth"), 40);

    state.DoString("button:RemoveAllClicks(); button.interactable = false");
    Click();
    EXPECT_EQ(Number("clicks"), 2);
    EXPECT_FALSE(button->interactable());
}

TEST_F(GuiBindings, AScriptErrorInAListenerIsLoggedAndADestroyedWidgetIsNoCrash) {
    state.DoString(R"(
        after = 0
        button:AddClick(function() error("broken listener") end)
        button:AddClick(function() after = after + 1 end)
    )");
    Click();
    EXPECT_EQ(Number("after"), 1);  // the next listener still ran

    button->sceneObject().Destroy();
    // The frame lets the destruction take effect before Lua touches the global again. The global
    // itself still holds its old handle, which is why the call must raise an error.
    engine.RunFrame();
    EXPECT_THROW(state.DoString("button:AddClick(function() end)"), ScriptError);
    EXPECT_THROW(state.DoString("slider.value = 'much'"), ScriptError);

    // Interface components are components: their object and the engine's component members are there.
    auto results = state.DoString("return label.sceneObject.name, Engine.IsNull(button)");
    ASSERT_TRUE(results && results->size() == 2);
    EXPECT_EQ((*results)[0].ToText(), "label");
    EXPECT_TRUE((*results)[1].IsTruthy());
}

}  // namespace
}  // namespace kv::script

namespace kv::script {
namespace {

TEST_F(GuiBindings, ValueEventsAreTypesBelowTheirWidgets) {
    state.DoString(R"(
        seen = nil
        local event = slider.onValueChanged
        assert(Engine.UI.Slider.SliderEvent and Engine.UI.Toggle.ToggleEvent)
        event:AddListener(function(value) seen = value end)
        heldEvent = event
    )");
    // Setting the value from C++ must reach a listener added through the event object in Lua. The
    // value 0.75 is exact in binary, so widening it from float to double loses nothing.
    slider->SetValue(0.75f);
    EXPECT_DOUBLE_EQ(Number("seen"), 0.75);
    EXPECT_DOUBLE_EQ(Number("heldEvent:GetPersistentEventCount()"), 1);
    slider->sceneObject().Destroy();
    engine.RunFrame();
    // Keeping the event in a global does not keep the slider alive, so invoking it after the
    // slider is gone has to fail as a script error.
    EXPECT_THROW(state.DoString("heldEvent:Invoke(1)"), ScriptError) << "the event outlived its widget";
}

}  // namespace
}  // namespace kv::script
