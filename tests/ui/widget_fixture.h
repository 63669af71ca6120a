#pragma once

#include "engine/core/component_type.h"
#include "engine/core/engine.h"
#include "engine/core/input_playback.h"
#include "engine/core/scene_object.h"
#include "engine/gui/canvas.h"
#include "engine/gui/event_system.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/rect_transform.h"
#include "framework/core/script_host_fixture.h"
#include "framework/toolkit/toolkit_bindings.h"
#include "script/engine/script_fixture.h"
#include "ui/touch_listeners.h"
#include "ui/ui_component_types.h"
#include "ui/widget_bindings.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace kv::testing {

inline engine::RectTransform& RectOf(engine::SceneObject& object) {
    return dynamic_cast<engine::RectTransform&>(object.transform());
}

/// A fixed-step client (1280 x 720) with the widget bindings in its started script state, a root canvas that takes
/// pointer events and an event system; pointer input comes from played input files.
class WidgetFixture : public ::testing::Test {
protected:
    WidgetFixture() {
        auto& types = engine.Service<engine::ComponentTypes>();
        engine::RegisterGuiComponentTypes(types);
        RegisterUiComponentTypes(types);
        auto& canvasObject = engine::SceneObject::Create<engine::RectTransform>("Canvas");
        canvas = &canvasObject.AddComponent<engine::Canvas>();
        canvasObject.AddComponent<engine::GraphicRaycaster>();
        auto& events = engine::SceneObject::Create("EventSystem");
        events.AddComponent<engine::EventSystem>();
        events.AddComponent<CustomStandaloneInputModule>();
        // The runtime's own start script, so that widget scripts have the value types' constructors and methods.
        for (const char* name : {"runtime/start", "runtime/value_types", "runtime/event"})
            script.Add(name, ReadBaseScript(name).value());
        script.host->InitStart();
        engine.RunFrame();
    }

    /// An element under a parent (the canvas by default), at a position from the parent's centre.
    engine::SceneObject& Element(const char* name, engine::Vector2 position, engine::Vector2 size,
                                 engine::Transform* parent = nullptr) {
        auto& object = engine::SceneObject::Create<engine::RectTransform>(name, parent ? parent : &canvas->transform());
        RectOf(object).SetSizeDelta(size);
        RectOf(object).SetAnchoredPosition(position);
        return object;
    }

    /// Plays input lines ("0.1 mouse down 0"), their times counted from now.
    void Play(std::string_view lines) {
        const double now = engine.time().unscaledTime();
        std::string shifted;
        size_t start = 0;
        while (start < lines.size()) {
            size_t end = lines.find('\n', start);
            if (end == std::string_view::npos) end = lines.size();
            std::string_view line = lines.substr(start, end - start);
            start = end + 1;
            const size_t space = line.find_first_not_of(' ');
            if (space == std::string_view::npos) continue;
            line.remove_prefix(space);
            const size_t gap = line.find(' ');
            shifted += std::to_string(now + std::stod(std::string(line.substr(0, gap)))) +
                       std::string(line.substr(gap)) + "\n";
        }
        engine.input().AddSource(engine::InputPlayback::Parse(shifted, "played input"));
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame();
    }
    script::ValueList Lua(std::string_view code) { return script.Lua(code); }

    // The widgets' own script classes, and the toolkit's Util that adds them by key.
    ScriptHost script{[] {
        RegisterWidgetBindings();
        RegisterToolkitBindings();
    }};
    engine::Engine& engine = script.engine;
    engine::Canvas* canvas = nullptr;
};

}  // namespace kv::testing
