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
    auto root = [] { return &InterfaceRoot::Instance(); };
    cls.Method("CreateUIRoot", [](AM& am) { am.CreateUIRoot(); })
        .Property("UINormalRoot", [root](AM&) { return root()->UINormalRoot(); })
        .Property("UILowRoot", [root](AM&) { return root()->UILowRoot(); })
        .Property("UIPopupRoot", [root](AM&) { return root()->UIPopupRoot(); })
        .Property("UIMediumRoot", [root](AM&) { return root()->UIMediumRoot(); })
        .Property("UITopRoot", [root](AM&) { return root()->UITopRoot(); })
        .Property("SceneRoot", [root](AM&) { return root()->SceneRoot(); })
        .Property("UIParent", [root](AM&) { return root()->UIParent(); })
        .Property("mCanvas", [root](AM&) { return root()->mCanvas(); })
        .Method("GetHudParent", [root](AM&) { return root()->GetHudParent(); })
        .Method("GetHudTalkParent", [root](AM&) { return root()->GetHudTalkParent(); })
        .Property(
            "ratioScale", [root](AM&) { return root()->ratioScale; },
            [root](AM&, float scale) { root()->ratioScale = scale; })
        .Property(
            "designRatio", [root](AM&) { return root()->designRatio; },
            [root](AM&, engine::Vector2 ratio) { root()->designRatio = ratio; })
        .Property(
            "_trHud", [root](AM&) { return root()->_trHud.get(); },
            [root](AM&, engine::Transform* hud) { root()->_trHud = hud; })
        .Method("LoadUIRenderCameraObject",
                [root](AM&, std::string ab, std::string asset, engine::SceneObject* rawimageObj,
                       std::shared_ptr<engine::RenderTexture> texture, float cameraSize, script::LuaFunction callback) {
                    root()->LoadUIRenderCameraObject(ab, asset, rawimageObj, std::move(texture), cameraSize,
                                                     [callback](engine::SceneObject& camera) {
                                                         if (callback) callback(script::Value(&camera));
                                                     });
                })
        .Method("LoadUIRenderCamera",
                [root](AM&, engine::SceneObject*, std::shared_ptr<engine::RenderTexture> texture) {
                    return &root()->LoadUIRenderCamera(std::move(texture));
                });
}

}  // namespace kv
