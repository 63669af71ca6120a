/*
 * Exposes the interface root to the scripts as members of AssetManager, so that a script reaches
 * layers, canvas and render cameras there. The AssetManager argument only selects the class: apart
 * from CreateUIRoot, the members ignore it and forward to InterfaceRoot::Instance(). The caller
 * passes the class builder it is already filling, and the chain below adds to it. Most properties
 * have no setter here; ratioScale, designRatio and _trHud have one that writes straight to the
 * root's public fields.
 */
#pragma once

#include "assets/asset_manager.h"
#include "assets/interface_root.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/gui/canvas.h"
#include "engine/render/texture.h"
#include "script/lua_handles.h"
#include "script/module.h"
#include "script/value.h"

namespace kv {

/// What the scripts see of the interface root, as members of AssetManager.
template <class Class>
void BindInterfaceRoot(Class& cls) {
    using AM = AssetManager;
    // Asks for the instance at every call instead of keeping a pointer from the time of binding,
    // so the scripts reach the root that Instance() gives at that moment. It captures nothing, so
    // the copies in the closures below do not depend on this function's lifetime.
    auto root = [] { return &InterfaceRoot::Instance(); };
    cls.Method("CreateUIRoot", [](AM& am) { am.CreateUIRoot(); })
        .Doc("Builds the interface root \"UI_Root\" once: its camera, root canvas and the layer canvases.")
        .Property("UINormalRoot", [root](AM&) { return root()->UINormalRoot(); })
        .Doc("The layer \"UI_Root/NormalRoot\" that panels go under.")
        .Property("UILowRoot", [root](AM&) { return root()->UILowRoot(); })
        .Doc("The layer \"UI_Root/LowRoot\".")
        .Property("UIPopupRoot", [root](AM&) { return root()->UIPopupRoot(); })
        .Doc("The layer \"UI_Root/PopupRoot\".")
        .Property("UIMediumRoot", [root](AM&) { return root()->UIMediumRoot(); })
        .Doc("The layer \"UI_Root/MediumRoot\".")
        .Property("UITopRoot", [root](AM&) { return root()->UITopRoot(); })
        .Doc("The layer \"UI_Root/TopRoot\", drawn over the others.")
        .Property("SceneRoot", [root](AM&) { return root()->SceneRoot(); })
        .Doc("The layer \"UI_Root/SceneRoot\", under the others, that holds the name plates.")
        .Property("UIParent", [root](AM&) { return root()->UIParent(); })
        .Doc("The root \"UI_Root\" itself.")
        .Property("mCanvas", [root](AM&) { return root()->mCanvas(); })
        .Doc("The root canvas.")
        .Method("GetHudParent", [root](AM&) { return root()->GetHudParent(); })
        .Doc("The holder of the name plates, \"_HUDText\".")
        .Method("GetHudTalkParent", [root](AM&) { return root()->GetHudTalkParent(); })
        .Doc("The holder of the speech bubbles, \"_HUDTalk\".")
        .Property(
            "ratioScale", [root](AM&) { return root()->ratioScale; },
            [root](AM&, float scale) { root()->ratioScale = scale; })
        .Doc("The interface's scale against its design size.")
        .Property(
            "designRatio", [root](AM&) { return root()->designRatio; },
            [root](AM&, engine::Vector2 ratio) { root()->designRatio = ratio; })
        .Doc("The interface's design size (1136 by 640 unless set).")
        .Property(
            "_trHud", [root](AM&) { return root()->_trHud.get(); },
            [root](AM&, engine::Transform* hud) { root()->_trHud = hud; })
        .Doc("A holder that only the scripts keep.")
        .Method("LoadUIRenderCameraObject",
                [root](AM&, std::string ab, std::string asset, engine::SceneObject* rawimageObj,
                       std::shared_ptr<engine::RenderTexture> texture, float cameraSize, script::LuaFunction callback) {
                    // The inner closure holds its own copy of the script function, so the function
                    // is still there if the camera arrives after this call has returned.
                    root()->LoadUIRenderCameraObject(ab, asset, rawimageObj, std::move(texture), cameraSize,
                                                     [callback](engine::SceneObject& camera) {
                                                         // An empty function is skipped, and the camera
                                                         // reaches the script as a pointer to the object
                                                         // itself.
                                                         if (callback) callback(script::Value(&camera));
                                                     });
                })
        .Doc(
            "Brings a camera from a bundle that renders an interface model into the texture a raw image shows, then "
            "calls function(camera); nothing when the bundle fails.")
        .Method("LoadUIRenderCamera",
                [root](AM&, engine::SceneObject*, std::shared_ptr<engine::RenderTexture> texture) {
                    // The object that the scripts pass first is accepted but not used; only the
                    // texture counts. The reference is returned as a pointer, so the script gets
                    // the camera object itself.
                    return &root()->LoadUIRenderCamera(std::move(texture));
                })
        .Doc("A camera that renders the interface's 3D models into a texture.");
}

}  // namespace kv
