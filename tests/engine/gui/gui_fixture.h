#pragma once

#include "engine/core/component_type.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/gui/canvas.h"
#include "engine/gui/event_system.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/image.h"
#include "engine/gui/input_module.h"
#include "engine/gui/rect_transform.h"

#include <gtest/gtest.h>

namespace kv::engine::testing {

inline RectTransform& RectOf(SceneObject& object) { return dynamic_cast<RectTransform&>(object.transform()); }

/// A fixed-step engine with an 800 x 600 screen, a root canvas that takes pointer events and an event system;
/// pointer input is fed frame by frame, as the device layer does.
class GuiFixture : public ::testing::Test {
protected:
    GuiFixture() : engine(EngineOptions{.headless = true, .fixedStep = true, .width = 800, .height = 600}) {
        RegisterGuiComponentTypes(engine.Service<ComponentTypes>());
        auto& canvasObject = SceneObject::Create<RectTransform>("Canvas");
        canvas = &canvasObject.AddComponent<Canvas>();
        canvasObject.AddComponent<GraphicRaycaster>();
        auto& events = SceneObject::Create("EventSystem");
        eventSystem = &events.AddComponent<EventSystem>();
        events.AddComponent<StandaloneInputModule>();
        engine.RunFrame();
    }

    /// An element under a parent (the canvas by default) at a position measured from the parent's centre.
    SceneObject& Element(const char* name, Vector2 position, Vector2 size, Transform* parent = nullptr) {
        auto& object = SceneObject::Create<RectTransform>(name, parent ? parent : &canvas->transform());
        RectOf(object).SetSizeDelta(size);
        RectOf(object).SetAnchoredPosition(position);
        return object;
    }
    /// The screen point of a position measured from the screen's centre.
    static Vector2 Screen(Vector2 fromCentre) { return Vector2(400, 300) + fromCentre; }

    void Frame(PointerInput input = {}) {
        GuiSystem::Current().SetPointerInput(std::move(input));
        engine.RunFrame();
    }
    void MouseFrame(Vector2 fromCentre, bool held) {
        PointerInput input;
        input.mousePosition = Screen(fromCentre);
        input.mouseButtons[0] = held;
        Frame(input);
    }
    void Click(Vector2 fromCentre) {
        MouseFrame(fromCentre, false);
        MouseFrame(fromCentre, true);
        MouseFrame(fromCentre, false);
    }
    /// Presses at one point, moves to another in steps (one a frame) and releases there.
    void Drag(Vector2 from, Vector2 to, int steps) {
        MouseFrame(from, false);
        MouseFrame(from, true);
        for (int i = 1; i <= steps; ++i) MouseFrame(from + (to - from) * (static_cast<float>(i) / steps), true);
        MouseFrame(to, false);
    }

    Engine engine;
    Canvas* canvas = nullptr;
    EventSystem* eventSystem = nullptr;
};

}  // namespace kv::engine::testing
