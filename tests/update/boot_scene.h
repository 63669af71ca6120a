#pragma once

#include "assets/asset_manager.h"
#include "assets/asset_manager_bindings.h"
#include "assets/count_manager.h"
#include "assets/resource_manager.h"
#include "engine/core/engine.h"
#include "engine/core/input_playback.h"
#include "engine/core/scene_object.h"
#include "engine/gui/button.h"
#include "engine/gui/canvas.h"
#include "engine/gui/event_system.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/input_module.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"
#include "framework/core/facade.h"
#include "update/ui_manager.h"
#include "update/ui_message_box.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

namespace kv::testing {

/// What the boot panels need of a running client: the bundle manager and the typed loader on the "GameManager"
/// object, an interface root with its top layer that takes pointer events, and an event system. Taps are played
/// through the engine's input, as a playback file would.
struct BootScene {
    /// Call with the engine running and the data paths set, after "GameManager" exists.
    void Build() {
        auto& types = engine::Engine::Current().Service<engine::ComponentTypes>();
        engine::RegisterGuiComponentTypes(types);
        RegisterAssetComponentTypes(types);
        RegisterAssetManager();
        AppFacade::Instance().AddManager<ResourceManager>(ResourceManager::kManagerName);
        AppFacade::Instance().AddManager<AssetManager>(AssetManager::kManagerName);

        auto& root = engine::SceneObject::Create<engine::RectTransform>("UI_Root");
        root.AddComponent<engine::Canvas>();
        root.AddComponent<engine::GraphicRaycaster>();
        auto& top = engine::SceneObject::Create<engine::RectTransform>("TopRoot", &root.transform());
        auto& rect = dynamic_cast<engine::RectTransform&>(top.transform());
        rect.SetAnchors({0, 0}, {1, 1});
        rect.SetSizeDelta({0, 0});
        auto& events = engine::SceneObject::Create("EventSystem");
        events.AddComponent<engine::EventSystem>();
        events.AddComponent<engine::StandaloneInputModule>();
    }

    /// The screen point at the centre of an element.
    static engine::Vector2 CentreOf(const engine::SceneObject& object) {
        auto corners = dynamic_cast<const engine::RectTransform&>(object.transform()).GetWorldCorners();
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }
    /// Plays a tap of finger 0 on the element, starting with the next frame, and runs the frames it takes.
    static void Tap(const engine::SceneObject& object) {
        auto& engine = engine::Engine::Current();
        const auto at = CentreOf(object);
        const double now = engine.time().unscaledTime();
        auto playback = engine::InputPlayback::Parse(
            fmt::format("{0} touch down 0 {2} {3}\n{1} touch up 0 {2} {3}\n", now, now + 0.1, at.x, at.y), "tap");
        engine.input().AddSource(playback);
        for (int i = 0; i < 6; ++i) engine.RunFrame();
        engine.input().RemoveSource(playback.get());
    }
    /// Taps a button of the message box on screen.
    static void Press(std::string_view button) {
        auto* box = UIManager::Get<UIMessageBox>();
        ASSERT_TRUE(box && box->gameObject()) << "no box on screen";
        auto* target = box->gameObject()->transform().Find(button);
        ASSERT_TRUE(target) << button;
        Tap(target->sceneObject());
    }
    /// The box on screen as "content|title|okay|cancel", the cancel text "-" when it is hidden; nothing without.
    static std::optional<std::string> BoxOnScreen() {
        auto* box = UIManager::Get<UIMessageBox>();
        if (!box || !box->gameObject()) return std::nullopt;
        bool cancel = box->objCancel && box->objCancel->activeSelf();
        return fmt::format("{}|{}|{}|{}", box->textContent->text(), box->textTitle->text(), box->textOkay->text(),
                           cancel ? box->textCancel->text() : "-");
    }
};

}  // namespace kv::testing
