/*
 * Builds a small packed game world for tests of floating texts, name plates and speech bubbles.
 * The constructor writes the bundle files; StartWorld then starts the loader, registers types and
 * bindings, creates the interface root and the managers, and runs a Lua prelude with short helpers
 * for scripts. Tests drive the world through Script and read what scripts noted through Answers.
 * StartWorld has to come before either, because both go through the script host that it looks up.
 */
#pragma once

#include "assets/asset_manager_bindings.h"
#include "assets/loader_game.h"
#include "assets/resource_manager_bindings.h"
#include "engine/gui/canvas.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/rect_transform.h"
#include "engine/render/camera.h"
#include "engine/render/render_types.h"
#include "engine/render/texture.h"
#include "entities/entity_manager.h"
#include "entities/entity_world.h"
#include "entities/parts/part_registration.h"
#include "framework/core/lua_manager.h"
#include "framework/toolkit/toolkit_bindings.h"
#include "ui/hud_root.h"
#include "ui/ui_component_types.h"
#include "ui/ui_texts_registration.h"

#include <string>

namespace kv::testing {

/// A PNG of one colour and a size.
inline std::string SolidPng(int width, int height, engine::Color color) {
    engine::Texture2D texture("solid", width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) texture.SetPixel(x, y, color);
    return texture.EncodeToPNG();
}

/// A packed game with what the texts need: the name-plate, bubble and chat bundles, an emoticon atlas
/// "ui/emoji/faces.ab" (sprites "smile" 32 x 16 and "frown" 16 x 16), the interface root with its HUD holders seen
/// through an interface camera whose world units are screen pixels, a scene camera, the entity registry, and the
/// script host with every binding. Scripts get `send(name, body, key)`, `V(x, y, z)`, `spawn(verb, key, position)`
/// and `answer(text)`.
class TextsWorld : public LoaderGame {
protected:
    TextsWorld() {
        // Shared JSON for a 100 by 30 rect, spliced into the templates below as the first
        // component; each raw string breaks off and resumes around it.
        const std::string rect = R"({"type": "RectTransform", "fields": {"sizeDelta": [100, 30]}})";
        const auto write = [this](const std::string& path, const std::string& json) { content.Write(path, json); };
        write("game/bundles/ui/hud/hud.ab/DamagePoint.template",
              R"({"name": "DamagePoint", "components": [)" + rect + R"(, {"type": "Text"}]})");
        write("game/bundles/ui/hud/hud.ab/SkillwordItem.template",
              R"({"name": "SkillwordItem", "components": [)" + rect + R"(, {"type": "Text"}]})");
        write("game/bundles/ui/hud/hud.ab/DamagePoint2.template",
              R"({"name": "DamagePoint2", "components": [)" + rect + R"(, {"type": "Image"}]})");
        for (const char* name : {"DamagePoint3", "DamagePoint4"})
            write(std::string("game/bundles/ui/hud/hud.ab/") + name + ".template",
                  std::string(R"({"name": ")") + name + R"(", "components": [)" + rect +
                      R"(, {"type": "Image"}], "children": [{"name": "text_num", "components": [)" + rect +
                      R"(, {"type": "Text"}]}]})");
        write("game/bundles/ui/hud/hud.ab/NamePlate.template",
              R"({"name": "NamePlate", "components": [)" + rect + R"(, {"type": "Image"}, {"type": "Button"}],
                  "children": [{"name": "name", "components": [)" +
                  rect + R"(, {"type": "Text"}]}, {"name": "blood", "components": [)" + rect +
                  R"(, {"type": "Image", "fields": {"type": 3}}]}]})");
        write("game/bundles/ui/hud/hud.ab/CollectPlate.template",
              R"({"name": "CollectPlate", "components": [)" + rect + R"(],
                  "children": [{"name": "content", "components": [)" +
                  rect + R"(]}, {"name": "other", "components": [)" + rect + R"(]}]})");
        // The text child has its own 200 by 40 rect; the root and the background use the shared
        // one.
        write("game/bundles/ui/hud/talkdialog.ab/EntityTalkDialog.template",
              R"({"name": "EntityTalkDialog", "components": [)" + rect + R"(],
                  "children": [{"name": "image_background", "components": [)" +
                  rect +
                  R"(]}, {"name": "text", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [200, 40]}},
                  {"type": "Text", "fields": {"fontSize": 20}}]}]})");
        write("game/bundles/ui/chat.ab/smilies_item.template",
              R"({"name": "smilies_item", "components": [)" + rect + R"(, {"type": "Image"}]})");
        write("game/bundles/ui/chat.ab/button_link.template",
              R"({"name": "button_link", "components": [)" + rect + R"(, {"type": "Image"}, {"type": "Button"}]})");
        content.Write("game/bundles/ui/emoji/faces.ab/Smile.png", SolidPng(32, 16, {1, 0.8f, 0, 1}));
        content.Write("game/bundles/ui/emoji/faces.ab/Frown.png", SolidPng(16, 16, {0.2f, 0.4f, 1, 1}));
        content.Write("game/bundles/ui/emoji/faces.ab/Mat.material", R"({"shader": "UI/Default"})");
        // Names and sprites pair up by position: "smile" goes with the first asset, Smile, and
        // "frown" with the second. Assets are named without their extension, so "Mat" refers to
        // the Mat.material written above.
        content.Write("game/bundles/ui/emoji/faces.ab/faces_atlas.template",
                      R"({"name": "faces_atlas", "components": [{"type": "InterfaceAtlas", "fields": {
                          "uiMaterial": {"asset": "Mat"}, "_spritenames": ["smile", "frown"],
                          "_sprites": [{"asset": "Smile"}, {"asset": "Frown"}]}}]})");
    }

    /// Starts the client; the scene's floating-text root gets the definitions given.
    void StartWorld(HUDTextAnimationDefines defines = {HUDTextAnimationDefine{}}) {
        StartLoader();
        // The types are registered before the prelude runs, since its script adds a "Camera"
        // component by name.
        auto& types = engine->Service<engine::ComponentTypes>();
        engine::RegisterGuiComponentTypes(types);
        engine::RegisterRenderTypes(types);
        RegisterEntityParts();
        RegisterUiTexts();
        RegisterToolkitBindings();
        RegisterResourceManager();
        BuildInterfaceRoot();
        auto& hudRoot = engine::SceneObject::Create("HUDRoot").AddComponent<HUDRoot>();
        // The list was passed by value, so moving it here costs the caller nothing. Without an
        // argument it holds one default definition.
        hudRoot.animationDefineList = std::move(defines);
        AppFacade::Instance().AddManager<LuaManager>(ManagerName::Lua);
        AppFacade::Instance().AddManager<EntityManager>(ManagerName::Entity);
        host = AppFacade::Instance().GetManager<LuaManager>(ManagerName::Lua);
        entities = AppFacade::Instance().GetManager<EntityManager>(ManagerName::Entity);
        // Set before InitStart, so the host already has its reader when it starts.
        host->SetCodeSource(EntityWorld::ReadBaseScript);
        host->InitStart();
        // EM is fetched first because send calls it. Answers are stored through tostring, so nil
        // and booleans can be joined later. In spawn the position is set before the object is
        // sent, so the receiver finds it already in place; without a position it stands at the
        // origin.
        Script(R"lua(
            EM = LuaHelper.GetEntityManager()
            answers = {}
            function answer(text) answers[#answers + 1] = tostring(text) end
            function V(x, y, z) return Engine.Vector3.New(x, y, z) end
            function send(name, body, key) EM:OnMessage(Message.New(name, body, key)) end
            function spawn(verb, key, position)
                local go = Engine.SceneObject.New(key)
                go.transform.position = position or V(0, 0, 0)
                send(verb, go, key)
                return go
            end
            local eye = Engine.SceneObject.New("SceneCamera")
            eye:AddComponent("Camera")
            eye.transform.position = V(0, 1, -10)
            send("CREATE_MAIN_CAMERA", eye)
        )lua");
    }

    /// The interface root seen through an orthographic camera over the screen's pixels, with its layers.
    void BuildInterfaceRoot() {
        auto& eye = engine::SceneObject::Create("UICamera");
        uiCamera = &eye.AddComponent<engine::Camera>();
        uiCamera->orthographic = true;
        // An orthographic size is half the visible height, so 360 shows 720 units. With the camera
        // at (640, 360), a 1280 by 720 screen covers x 0 to 1280 and y 0 to 720, and one world
        // unit is one pixel.
        uiCamera->orthographicSize = 360;
        uiCamera->depth = 10;
        // Clears depth but not colour, so what a camera of lower depth drew stays visible behind
        // the interface.
        uiCamera->clearFlags = engine::CameraClearFlags::Depth;
        eye.transform().SetPosition({640, 360, -100});
        auto& root = engine::SceneObject::Create<engine::RectTransform>("UI_Root");
        root.AddComponent<engine::Canvas>().SetWorldCamera(uiCamera);
        for (const char* layer : {"SceneRoot", "LowRoot"}) {
            auto& place = engine::SceneObject::Create<engine::RectTransform>(layer, &root.transform());
            // Puts "_HUDText" under SceneRoot and "_HUDTalk" under LowRoot. One side becomes a
            // std::string because comparing two char pointers would compare addresses.
            engine::SceneObject::Create<engine::RectTransform>(
                layer == std::string("SceneRoot") ? "_HUDText" : "_HUDTalk", &place.transform());
        }
    }

    script::ValueList Script(std::string_view code) {
        // A run without a result list gives an empty one, so code that indexes the result needs a
        // chunk that succeeded and returned something.
        return host->lua()->DoString(code).value_or(script::ValueList{});
    }
    // Joins everything answered so far, for example "true,3" after answer(true) and answer(3). The
    // table isn't cleared, so later calls include earlier answers.
    std::string Answers() { return Script("return table.concat(answers, ',')")[0].ToText(); }
    engine::SceneObject* Find(std::string_view path) { return engine::SceneObject::Find(path); }

    // Null until StartWorld has run. The managers are looked up from the facade, and the camera
    // belongs to the scene object made in BuildInterfaceRoot.
    LuaManager* host = nullptr;
    EntityManager* entities = nullptr;
    engine::Camera* uiCamera = nullptr;
};

}  // namespace kv::testing
