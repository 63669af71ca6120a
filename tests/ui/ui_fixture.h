#pragma once

#include "engine/core/component_type.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/gui/canvas.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/rect_transform.h"
#include "ui/ui_component_types.h"

#include <gtest/gtest.h>

namespace kv::testing {

/// A fixed-step client with an 800 x 600 screen, the interface components known by name and a root canvas.
class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        engine::RegisterGuiComponentTypes(types());
        RegisterUiComponentTypes(types());
        auto& canvasObject = engine::SceneObject::Create<engine::RectTransform>("Canvas");
        root = &canvasObject.AddComponent<engine::Canvas>();
        engine.RunFrame();
    }

    engine::ComponentTypes& types() { return engine.Service<engine::ComponentTypes>(); }

    /// An interface element of a size under a parent (the root canvas by default).
    engine::SceneObject& Element(const char* name, engine::Vector2 size = {100, 100},
                                 engine::Transform* parent = nullptr) {
        auto& object = engine::SceneObject::Create<engine::RectTransform>(name, parent ? parent : &root->transform());
        dynamic_cast<engine::RectTransform&>(object.transform()).SetSizeDelta(size);
        return object;
    }
    /// Adds a component by its registered name and sets declared fields, as loading a template does.
    engine::Component& AddByName(engine::SceneObject& object, std::string_view typeName,
                                 std::initializer_list<std::pair<const char*, engine::FieldValue>> fields = {}) {
        auto& component = object.AddComponent(typeName);
        for (auto& [name, value] : fields) types().Find(typeName)->FindField(name)->set(component, value);
        return component;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame();
    }

    engine::Engine engine{engine::EngineOptions{.headless = true, .fixedStep = true, .width = 800, .height = 600}};
    engine::Canvas* root = nullptr;
};

}  // namespace kv::testing
