/*
 * Drives whole widgets through simulated input and checks what they report and how their
 * rectangles move. A test builds elements under the fixture's canvas, runs a frame so that they
 * are laid out, then sends mouse, touch, wheel or typing input one frame at a time; the event
 * system finds the element under the pointer and passes the event to its handlers. Positions are
 * given from the screen's centre, with y upwards. Steps within a test share state such as pointer
 * position, focus and scroll offset, so their order matters.
 */
#include "engine/core/clone.h"
#include "engine/gui/button.h"
#include "engine/gui/dropdown.h"
#include "engine/gui/event_trigger.h"
#include "engine/gui/input_field.h"
#include "engine/gui/layout_group.h"
#include "engine/gui/mask.h"
#include "engine/gui/scroll_rect.h"
#include "engine/gui/slider.h"
#include "engine/gui/text.h"
#include "engine/gui/toggle.h"
#include "gui_fixture.h"

#include <string>
#include <vector>

namespace kv::engine {
namespace {

using testing::GuiFixture;
using testing::RectOf;

/// Records the pointer events an element receives, in order.
class EventRecorder final : public UiBehaviour,
                            public IPointerEnterHandler,
                            public IPointerExitHandler,
                            public IPointerDownHandler,
                            public IPointerUpHandler,
                            public IPointerClickHandler,
                            public IBeginDragHandler,
                            public IDragHandler,
                            public IEndDragHandler,
                            public IScrollHandler {
public:
    // Tests clear this between gestures to compare one gesture alone.
    std::vector<std::string> events;
    void OnPointerEnter(PointerEventData&) override { events.push_back("enter"); }
    void OnPointerExit(PointerEventData&) override { events.push_back("exit"); }
    void OnPointerDown(PointerEventData&) override { events.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { events.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { events.push_back("click"); }
    void OnBeginDrag(PointerEventData&) override { events.push_back("begin"); }
    void OnDrag(PointerEventData&) override {
        // Records a run of drag events as one entry, so the expected list does not depend on the
        // number of steps. It reads the last entry, so something must have been recorded before
        // it; the begin event sees to that.
        if (events.back() != "drag") events.push_back("drag");
    }
    void OnEndDrag(PointerEventData&) override { events.push_back("end"); }
    void OnScroll(PointerEventData&) override { events.push_back("scroll"); }
};

using Events = std::vector<std::string>;

class Widgets : public GuiFixture {};

TEST_F(Widgets, AButtonReportsAClickOnlyForPressAndReleaseOnIt) {
    auto& object = Element("button", {0, 0}, {100, 40});
    object.AddComponent<Image>();
    auto& button = object.AddComponent<Button>();
    int clicks = 0;
    button.onClick().AddListener([&] { ++clicks; });
    Frame();

    // The button spans -50 to 50 and -20 to 20 around the centre, so (10, 5) is inside it.
    Click({10, 5});
    EXPECT_EQ(clicks, 1);
    Click({200, 5});  // beside it
    EXPECT_EQ(clicks, 1);
    // Pressed on it and released elsewhere: no click.
    MouseFrame({0, 0}, true);
    // The pointer lets go 250 pixels to the right of the button's edge.
    MouseFrame({300, 0}, false);
    EXPECT_EQ(clicks, 1);
    // Not interactable: no click, and the tint shows the disabled state.
    button.SetInteractable(false);
    Click({0, 0});
    EXPECT_EQ(clicks, 1);
    // Click has already run three frames since the button was disabled. The comparison below is
    // exact, so the fade must have ended by the end of this one.
    Frame();  // the tint fades over a tenth of a second
    EXPECT_EQ(object.GetComponent<CanvasRenderer>()->GetColor(), button.colors().disabledColor);
}

TEST_F(Widgets, TheEngineInputDrivesWidgetsByMouseFingerAndKeyboard) {
    auto& object = Element("button", {0, 0}, {100, 40});
    object.AddComponent<Image>();
    int clicks = 0;
    object.AddComponent<Button>().onClick().AddListener([&] { ++clicks; });
    Frame();
    // From here on the input goes in through the engine and not through the fixture's
    // PointerInput, so the step from device state to GUI events is covered too.
    auto& input = engine.input();
    input.MoveMouse(Screen({0, 0}));
    engine.RunFrame();
    input.PressMouseButton(0);
    engine.RunFrame();
    input.ReleaseMouseButton(0);
    engine.RunFrame();
    EXPECT_EQ(clicks, 1);
    // A quick click, pressed and released between two frames, as a real mouse often gives one.
    input.PressMouseButton(0);
    // When the frame runs the button is already up again. Looking only at the held state would
    // miss this click.
    input.ReleaseMouseButton(0);
    engine.RunFrame();
    EXPECT_EQ(clicks, 2);
    // The finger comes down and lifts on the same spot of the button, over two frames, and counts
    // as a click just like the mouse.
    input.BeginTouch(3, Screen({10, 0}));
    engine.RunFrame();
    input.EndTouch(3, Screen({10, 0}));
    engine.RunFrame();
    EXPECT_EQ(clicks, 3);

    auto& fieldObject = Element("field", {0, 100}, {200, 40});
    fieldObject.AddComponent<Image>();
    auto& field = fieldObject.AddComponent<InputField>();
    engine.RunFrame();
    input.BeginTouch(4, Screen({0, 100}));
    engine.RunFrame();
    input.EndTouch(4, Screen({0, 100}));
    engine.RunFrame();
    // The steps below type into the field, which only works with focus, so the test stops here
    // without it.
    ASSERT_TRUE(field.isFocused());
    input.AddText("战斗");
    // Text and key arrive in one frame and are applied in the order given: both characters go in,
    // then the last one is removed.
    input.PressKey(Key::Backspace);
    engine.RunFrame();
    EXPECT_EQ(field.text(), "战");
    // A fast typist: two presses of one key and the text typed after them, all between two frames.
    input.ReleaseKey(Key::Backspace);
    // The first press removes the one character left, the second finds an empty field and changes
    // nothing, and the text typed afterwards stays whole.
    for (int press = 0; press < 2; ++press) {
        input.PressKey(Key::Backspace);
        input.ReleaseKey(Key::Backspace);
    }
    input.AddText("d");
    input.AddText("e");
    engine.RunFrame();
    EXPECT_EQ(field.text(), "de");
}

TEST_F(Widgets, ACopiedPanelKeepsItsRectanglesTextsAndWidgets) {
    auto& panel = Element("panel", {100, 50}, {300, 200});
    // The pivot, anchors, positions and the disabled button are set to distinct values so that a
    // copy which fell back to defaults would be noticed.
    RectOf(panel).SetPivot({0, 1});
    panel.AddComponent<Image>().SetColor({0.2f, 0.2f, 0.2f, 1});
    auto& buttonObject = Element("button", {0, 0}, {100, 40}, &panel.transform());
    RectOf(buttonObject).SetAnchors({0.5f, 0}, {0.5f, 0});
    RectOf(buttonObject).SetAnchoredPosition({0, 30});
    buttonObject.AddComponent<Image>();
    auto& button = buttonObject.AddComponent<Button>();
    button.SetInteractable(false);
    auto& label = Element("label", {0, 0}, {100, 40}, &buttonObject.transform());
    label.AddComponent<Text>().SetText("确定");
    auto& choice = Element("choice", {0, 60}, {100, 30}, &panel.transform());
    choice.AddComponent<Image>();
    choice.AddComponent<Dropdown>().AddOptions(std::vector<std::string>{"甲", "乙"});
    Frame();

    auto& copy = Instantiate(panel, &canvas->transform());
    // With its pivot at the upper left, the copy spans x -300 to 0 and y -150 to 50, clear of the
    // original, which starts at x 100.
    RectOf(copy).SetAnchoredPosition({-300, 50});
    Frame();
    auto* copiedButton = copy.transform().Find("button");
    ASSERT_NE(copiedButton, nullptr);
    // Throws if the copied child had come out with a plain transform.
    auto& copiedRect = dynamic_cast<RectTransform&>(*copiedButton);
    EXPECT_EQ(copiedRect.anchorMin(), Vector2(0.5f, 0));
    EXPECT_EQ(copiedRect.anchoredPosition(), Vector2(0, 30));
    EXPECT_EQ(copiedRect.rect().size(), Vector2(100, 40));
    EXPECT_EQ(RectOf(copy).pivot(), Vector2(0, 1));
    EXPECT_EQ(copy.transform().Find("button/label")->sceneObject().GetComponent<Text>()->text(), "确定");
    EXPECT_FALSE(copiedButton->sceneObject().GetComponent<Button>()->interactable());
    EXPECT_EQ(copy.transform().Find("choice")->sceneObject().GetComponent<Dropdown>()->options().size(), 2u);

    // The copy takes clicks where it now lies: the button's middle is 150 right of the panel's left edge.
    copiedButton->sceneObject().GetComponent<Button>()->SetInteractable(true);
    int clicks = 0;
    copiedButton->sceneObject().GetComponent<Button>()->onClick().AddListener([&] { ++clicks; });
    // The button is anchored to the middle of the panel's lower edge, 30 above it: x is -300 + 150
    // = -150 and y is 50 - 200 + 30 = -120.
    Click({-300 + 150, 50 - 200 + 30});
    EXPECT_EQ(clicks, 1);
}

TEST_F(Widgets, PointerEventsArriveInOrderAndTheTopmostElementTakesThem) {
    auto& below = Element("below", {0, 0}, {200, 200});
    below.AddComponent<Image>();
    auto& belowEvents = below.AddComponent<EventRecorder>();
    // Created later under the same parent, so it is drawn over the first element and is hit first.
    auto& above = Element("above", {0, 0}, {50, 50});
    above.AddComponent<Image>();
    auto& aboveEvents = above.AddComponent<EventRecorder>();
    Frame();

    Click({0, 0});
    EXPECT_EQ(aboveEvents.events, (Events{"enter", "down", "up", "click"}));
    EXPECT_TRUE(belowEvents.events.empty());  // a sibling under the hit, not an ancestor of it
    aboveEvents.events.clear();

    // Dragging past the threshold: begin, drag and end; released on the pressed element it still clicks.
    Drag({60, 0}, {90, 0}, 3);
    // x 60 to 90 is outside the small element, which ends at 25, and inside the large one, which
    // ends at 100. One object handles both the press and the drag here, so the drag does not
    // cancel the click; the end of the drag comes last.
    EXPECT_EQ(belowEvents.events, (Events{"enter", "down", "begin", "drag", "up", "click", "end"}));
    EXPECT_EQ(aboveEvents.events, (Events{"exit"}));

    // The wheel goes to the element under the pointer.
    PointerInput wheel;
    wheel.mousePosition = Screen({60, 0});
    wheel.mouseScrollDelta = {0, 1};
    Frame(wheel);
    EXPECT_EQ(belowEvents.events.back(), "scroll");
    EXPECT_TRUE(eventSystem->IsPointerOverGameObject());
}

/// Takes over the drag of its base and leaves the other events to the callbacks.
class DragListener final : public EventTrigger {
public:
    std::vector<Vector2> deltas;
    // The base version is not called, so callbacks registered for Drag do not run on this type.
    void OnDrag(PointerEventData& data) override { deltas.push_back(data.delta); }
};

TEST_F(Widgets, AnEventTriggerCallsBackPerKindAndADerivedOneTakesOverSingleEvents) {
    auto& object = Element("pad", {0, 0}, {200, 200});
    object.AddComponent<Image>();
    auto& trigger = object.AddComponent<DragListener>();
    Events seen;
    trigger.On(EventTriggerType::PointerDown).AddListener([&](BaseEventData&) { seen.push_back("down"); });
    // Callbacks get the general event type; for pointer kinds the object behind it is a
    // PointerEventData, which the cast brings back.
    trigger.On(EventTriggerType::PointerUp).AddListener([&](BaseEventData& data) {
        seen.push_back("up at " + std::to_string(static_cast<int>(dynamic_cast<PointerEventData&>(data).position.x)));
    });
    // Registered only to show that it stays silent: "base drag" must not appear in the list below.
    trigger.On(EventTriggerType::Drag).AddListener([&](BaseEventData&) { seen.push_back("base drag"); });
    Frame();
    Drag({0, 0}, {40, 0}, 2);
    // The position is in screen pixels from the left edge: the centre at 400 plus 40.
    EXPECT_EQ(seen, (Events{"down", "up at 440"}));
    // Two steps of 20 pixels each. The release happens at the last point, without movement, and
    // adds no third entry.
    EXPECT_EQ(trigger.deltas, (std::vector<Vector2>{{20, 0}, {20, 0}}));
}

TEST_F(Widgets, ADragStartedOnAButtonInsideAScrollViewCancelsItsClick) {
    auto& view = Element("view", {0, 0}, {300, 300});
    view.AddComponent<Image>();
    auto& scroll = view.AddComponent<ScrollRect>();
    // 900 high in a 300 high view and centred, so the content can move by 300 either way before it
    // reaches an edge.
    auto& content = Element("content", {0, 0}, {300, 900}, &view.transform());
    scroll.SetContent(&RectOf(content));
    scroll.SetHorizontal(false);
    auto& item = Element("item", {0, 0}, {200, 50}, &content.transform());
    item.AddComponent<Image>();
    int clicks = 0;
    item.AddComponent<Button>().onClick().AddListener([&] { ++clicks; });
    Frame();

    Drag({0, 0}, {0, 60}, 4);
    // The button does not handle drags, so the drag goes to the scroll view above it in the tree.
    // With press and drag on different objects, the press is dropped once the drag begins.
    EXPECT_EQ(clicks, 0);
    EXPECT_GT(RectOf(content).anchoredPosition().y, 0);
    // Any remaining glide is stopped before the content is put back; otherwise the item could move
    // away from under the next click.
    scroll.StopMovement();
    RectOf(content).SetAnchoredPosition({0, 0});
    Click({0, 0});
    EXPECT_EQ(clicks, 1);
}

TEST_F(Widgets, TogglesInAGroupKeepOneOn) {
    auto& groupObject = Element("group", {0, 0}, {300, 100});
    auto& group = groupObject.AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        auto& object = Element("toggle", {-100.0f + 100.0f * i, 0}, {80, 80}, &groupObject.transform());
        object.AddComponent<Image>();
        auto& toggle = object.AddComponent<Toggle>();
        // The first toggle is switched on before it joins the group, and the listeners are added
        // later, so the setup leaves no entries in the list of changes.
        toggle.SetIsOnWithoutNotify(i == 0);
        toggle.SetGroup(&group);
        toggles.push_back(&toggle);
    }
    std::vector<std::pair<int, bool>> changes;
    // The index is captured by value because the loop variable is gone when the callback runs.
    for (int i = 0; i < 3; ++i)
        toggles[i]->onValueChanged().AddListener([&changes, i](bool on) { changes.push_back({i, on}); });
    Frame();

    Click({100, 0});
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[2]->isOn());
    // The toggle that loses its place reports before the new one does.
    EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{0, false}, {2, true}}));
    Click({100, 0});  // the one that is on stays on
    EXPECT_TRUE(toggles[2]->isOn());
    group.allowSwitchOff = true;
    Click({100, 0});
    EXPECT_FALSE(group.AnyTogglesOn());
}

TEST_F(Widgets, ASliderFollowsPressAndDragAlongItsTrack) {
    auto& sliderObject = Element("slider", {0, 0}, {200, 20});
    auto& slider = sliderObject.AddComponent<Slider>();
    auto& area = Element("handle area", {0, 0}, {0, 0}, &sliderObject.transform());
    // The handle area is stretched over the slider with no size of its own, so it matches the full
    // 200 pixel track.
    RectOf(area).SetAnchors({0, 0}, {1, 1});
    auto& handle = Element("handle", {0, 0}, {20, 0}, &area.transform());
    handle.AddComponent<Image>();
    slider.SetHandleRect(&RectOf(handle));
    auto& fill = Element("fill", {0, 0}, {0, 0}, &sliderObject.transform());
    fill.AddComponent<Image>();
    slider.SetFillRect(&RectOf(fill));
    sliderObject.AddComponent<Image>();  // the track catches presses
    slider.SetRange(0, 10);
    slider.SetWholeNumbers(true);
    std::vector<float> values;
    slider.onValueChanged().AddListener([&](float value) { values.push_back(value); });
    Frame();

    // A press on the track jumps there; a drag (no threshold for sliders) follows the pointer.
    MouseFrame({50, 0}, true);  // three quarters along
    // (50 + 100) / 200 = 0.75 of the range is 7.5, which whole numbers turn into 8.
    EXPECT_EQ(slider.value(), 8);
    MouseFrame({-50, 0}, true);
    // A quarter of the range is 2.5 and gives 3, so a half goes up here and not to the nearest
    // even number.
    EXPECT_EQ(slider.value(), 3);
    MouseFrame({-500, 0}, true);
    // The pointer is now outside the screen at x -100. The slider keeps following while the button
    // is held, and the value stops at the end of the range.
    EXPECT_EQ(slider.value(), 0);
    MouseFrame({-500, 0}, false);
    // The release at the same point changes nothing and so adds no entry.
    EXPECT_EQ(values, (std::vector<float>{8, 3, 0}));
    slider.SetValue(5);
    // Handle and fill are moved through their anchors, as a share of the track: 5 of 10 is 0.5.
    EXPECT_EQ(RectOf(handle).anchorMin().x, 0.5f);
    EXPECT_EQ(RectOf(fill).anchorMax().x, 0.5f);
}

TEST_F(Widgets, AScrollViewGlidesAfterAFlingAndSpringsBackFromItsEdge) {
    auto& view = Element("view", {0, 0}, {300, 300});
    view.AddComponent<Image>();
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.SetHorizontal(false);
    auto& content = Element("content", {0, 0}, {300, 1200}, &view.transform());
    RectOf(content).SetAnchors({0, 1}, {1, 1});
    RectOf(content).SetPivot({0.5f, 1});
    // Set again after the anchors: on a stretched axis the delta is added to the parent's width,
    // so the earlier 300 would make the content 600 wide.
    RectOf(content).SetSizeDelta({0, 1200});
    RectOf(content).SetAnchoredPosition({0, 0});
    scroll.SetContent(&RectOf(content));
    std::vector<Vector2> positions;
    scroll.onValueChanged().AddListener([&](Vector2 position) { positions.push_back(position); });
    Frame();
    // 1 is the top of the content and matches an anchored y of 0. The lower end lies at 1200 - 300
    // = 900.
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1);

    // A quick upward fling of 120 pixels over 4 frames; the content follows once the drag threshold is passed.
    Drag({0, -100}, {0, 20}, 4);
    const float released = RectOf(content).anchoredPosition().y;
    EXPECT_GT(released, 80);
    EXPECT_GT(scroll.velocity().y, 500);
    for (int i = 0; i < 10; ++i) Frame();
    const float glided = RectOf(content).anchoredPosition().y;
    EXPECT_GT(glided, released + 100);
    for (int i = 0; i < 300; ++i) Frame();
    const float rest = RectOf(content).anchoredPosition().y;
    // The comparison is with exactly zero: the glide has to come to a real stop and not just
    // become very slow.
    EXPECT_EQ(scroll.velocity(), Vector2(0));
    EXPECT_LT(rest, 900);  // inside the content
    EXPECT_FALSE(positions.empty());

    // Pulled down past the top edge, it gives less than the pointer moved and springs back to the edge.
    scroll.SetVerticalNormalizedPosition(1);
    Frame();
    Drag({0, 0}, {0, -150}, 5);
    const float stretched = RectOf(content).anchoredPosition().y;
    EXPECT_LT(stretched, 0);
    // The content lags behind the 150 pixels that the pointer moved, as it resists more the
    // further it is pulled past the edge.
    EXPECT_GT(stretched, -150);
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_NEAR(RectOf(content).anchoredPosition().y, 0, 0.01);

    // The same fling repeats exactly under the fixed step.
    scroll.SetMovementType(ScrollRect::MovementType::Clamped);
    Drag({0, -100}, {0, 20}, 4);
    for (int i = 0; i < 300; ++i) Frame();
    // Clamped movement may reach the lower end at 900 but not pass it; the 0.01 allows for
    // rounding.
    EXPECT_LE(RectOf(content).anchoredPosition().y, 900.01);
}

TEST_F(Widgets, AMaskedScrollViewDrawsOnlyWhatItsViewportShows) {
    auto& view = Element("view", {0, 0}, {300, 250});
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.SetHorizontal(false);
    // Without inertia the content does not glide on after the release, so its place depends only
    // on the pointer's path.
    scroll.SetInertia(false);
    auto& viewport = Element("viewport", {0, 0}, {0, 0}, &view.transform());
    RectOf(viewport).SetAnchors({0, 0}, {1, 1});
    viewport.AddComponent<RectMask2D>();
    viewport.AddComponent<Image>().SetColor({0, 0, 0, 0});  // catches drags between items
    auto& content = Element("content", {0, 0}, {0, 0}, &viewport.transform());
    RectOf(content).SetAnchors({0, 1}, {1, 1});
    RectOf(content).SetPivot({0.5f, 1});
    RectOf(content).SetAnchoredPosition({0, 0});
    auto& column = content.AddComponent<VerticalLayoutGroup>();
    column.SetChildForceExpand(false, false);
    // The content gets its height from its ten items, 10 * 100, so the scroll range follows the
    // list without being set by hand.
    content.AddComponent<ContentSizeFitter>().SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    std::vector<SceneObject*> items;
    for (int i = 0; i < 10; ++i) {
        items.push_back(&Element("item", {0, 0}, {300, 100}, &content.transform()));
        items.back()->AddComponent<Image>();
    }
    scroll.SetViewport(&RectOf(viewport));
    scroll.SetContent(&RectOf(content));
    Frame();
    EXPECT_EQ(RectOf(content).rect().height, 1000);

    // Lists the items that the canvas really drew, by index and in drawing order, so the first
    // entry is the uppermost visible one. Other graphics, such as the viewport's own image, are
    // left out.
    auto drawnItems = [&] {
        std::vector<int> drawn;
        for (auto* graphic : canvas->drawnGraphics())
            for (size_t i = 0; i < items.size(); ++i)
                if (&graphic->sceneObject() == items[i]) drawn.push_back(static_cast<int>(i));
        return drawn;
    };
    // Vertex positions are screen points: the view is centred on y 300 and 250 high, so they must
    // lie between 175 and 425. The 0.01 allows for rounding.
    auto allInside = [&] {
        for (auto& vertex : canvas->mesh().vertices)
            if (vertex.position.y < 300 - 125 - 0.01f || vertex.position.y > 300 + 125 + 0.01f) return false;
        return true;
    };
    // 250 pixels show two full items and half of the third.
    EXPECT_EQ(drawnItems(), (std::vector<int>{0, 1, 2}));  // the third shows its upper half
    EXPECT_TRUE(allInside());

    Drag({0, -100}, {0, 120}, 11);  // 220 pixels up, less the drag threshold
    const float moved = RectOf(content).anchoredPosition().y;
    EXPECT_GT(moved, 150);
    // Dividing by the item height and dropping the fraction gives the number of items scrolled out
    // completely. With 210, for example, items 0 and 1 are gone and item 2 comes first.
    EXPECT_EQ(drawnItems().front(), static_cast<int>(moved / 100));
    EXPECT_TRUE(allInside());

    // A hit on an item's part that the mask hides goes nowhere; the visible part takes it.
    PointerEventData data;
    std::vector<RaycastResult> hits;
    // The viewport ends 125 above the centre, so this point is 15 pixels outside it, where a
    // scrolled item still extends.
    data.position = Screen({0, 140});
    eventSystem->RaycastAll(data, hits);
    EXPECT_TRUE(hits.empty());
    data.position = Screen({0, 120});
    eventSystem->RaycastAll(data, hits);
    ASSERT_FALSE(hits.empty());
    // The point is 5 pixels below the upper edge, so it meets the first drawn item as long as more
    // than 5 pixels of that item show. The item also comes before the viewport's image behind it.
    EXPECT_EQ(hits.front().gameObject.get(), items[static_cast<size_t>(drawnItems().front())]);
}

TEST_F(Widgets, AnInputFieldTakesTypedTextWhileFocused) {
    auto& fieldObject = Element("field", {0, 0}, {200, 40});
    fieldObject.AddComponent<Image>();
    auto& field = fieldObject.AddComponent<InputField>();
    auto& label = Element("label", {0, 0}, {200, 40}, &fieldObject.transform());
    auto& text = label.AddComponent<Text>();
    text.SetRaycastTarget(false);
    field.SetTextComponent(&text);
    field.SetCharacterLimit(8);
    std::vector<std::string> changes, ends;
    field.onValueChanged().AddListener([&](const std::string& value) { changes.push_back(value); });
    field.onEndEdit().AddListener([&](const std::string& value) { ends.push_back(value); });
    bool keyboard = false;
    // Stands in for the on-screen keyboard: the flag follows whether the GUI is asking for text
    // input.
    GuiSystem::Current().SetTextInputHook([&](bool active, Rect) { keyboard = active; });
    Frame();

    // Sends text pieces and keys as one sequence within a single frame. The pointer stays over the
    // field with no button held, so typing does not take the focus away.
    auto type = [&](std::vector<PointerInput::Typing> typing) {
        PointerInput input;
        input.mousePosition = Screen({0, 0});
        input.typing = std::move(typing);
        Frame(input);
    };
    type({"ignored"});  // not focused yet
    EXPECT_EQ(field.text(), "");
    Click({0, 0});
    EXPECT_TRUE(field.isFocused());
    EXPECT_TRUE(keyboard);
    type({"你好"});
    // The caret steps back between a and b, so Backspace removes the a and the caret stays in
    // front of the b.
    type({"ab", GuiKey::Left, GuiKey::Backspace});
    EXPECT_EQ(field.text(), "你好b");
    EXPECT_EQ(text.text(), "你好b");
    type({"123456789"});  // cut at eight characters
    // Three characters are there, so five of the nine digits fit, and they go in at the caret
    // before the b. The limit counts characters and not bytes; the two Chinese ones alone take six
    // bytes in UTF-8.
    EXPECT_EQ(field.text(), "你好12345b");
    type({GuiKey::End, GuiKey::Backspace, GuiKey::Backspace, "xy"});  // in the order typed
    // End moves the caret behind the b; the two deletions take the b and the 5, which leaves room
    // for exactly two more characters.
    EXPECT_EQ(field.text(), "你好1234xy");
    // Return ends the edit at once, so text later in the same frame is dropped.
    type({GuiKey::Return, "after the end"});
    EXPECT_FALSE(field.isFocused());
    EXPECT_FALSE(keyboard);
    EXPECT_EQ(ends, (std::vector<std::string>{"你好1234xy"}));
    EXPECT_EQ(changes.front(), "你好");

    field.SetContentType(InputField::ContentType::IntegerNumber);
    // A new content type also applies to text already there: only the digits remain.
    EXPECT_EQ(field.text(), "1234");
    field.SetContentType(InputField::ContentType::Password);
    field.SetText("abc");
    // The label shows one star per character in place of the text.
    EXPECT_EQ(text.text(), "***");
}

TEST_F(Widgets, ADropdownOpensAListAndTakesTheChosenOption) {
    auto& object = Element("dropdown", {0, 100}, {200, 40});
    object.AddComponent<Image>();
    auto& dropdown = object.AddComponent<Dropdown>();
    auto& caption = Element("caption", {0, 0}, {200, 40}, &object.transform());
    auto& captionText = caption.AddComponent<Text>();
    captionText.SetRaycastTarget(false);
    dropdown.SetCaptionText(&captionText);
    // The second argument is the height of a list row, on which the click positions below depend.
    dropdown.SetListLook(nullptr, 40);
    dropdown.AddOptions({"战士", "法师", "刺客"});
    std::vector<int> chosen;
    dropdown.onValueChanged().AddListener([&](int value) { chosen.push_back(value); });
    Frame();
    // The first option is chosen from the start, and the caption shows it without a click.
    EXPECT_EQ(captionText.text(), "战士");

    Click({0, 100});
    // The test stops here if the list is closed, because the next click would then land on
    // nothing.
    ASSERT_TRUE(dropdown.IsExpanded());
    ASSERT_EQ(dropdown.listItems().size(), 3u);
    // Rows of 40 open below the drop-down's lower edge (y 80): the third row's middle is at y 80 - 100.
    Click({0, -20});
    EXPECT_FALSE(dropdown.IsExpanded());
    // Exactly one notification for the choice; opening the list sends none.
    EXPECT_EQ(chosen, (std::vector<int>{2}));
    EXPECT_EQ(captionText.text(), "刺客");

    // A click beside the open list closes it and changes nothing.
    Click({0, 100});
    ASSERT_TRUE(dropdown.IsExpanded());
    // The point is beside both the drop-down and its rows, which reach only from x -100 to 100.
    Click({300, -250});
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(dropdown.value(), 2);
}

}  // namespace
}  // namespace kv::engine
