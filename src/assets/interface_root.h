#pragma once

#include "engine/core/asset.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

#include <functional>
#include <memory>
#include <string>

namespace kv::engine {
class Camera;
class Canvas;
class SceneObject;
class RenderTexture;
class Transform;
}  // namespace kv::engine

namespace kv {

/// The one root of every interface element: "UI_Root" with its interface camera, the root canvas and its scaler, six
/// layer canvases stacked by sort order (SceneRoot 100 to TopRoot 600) and the two holders of the entities' name
/// plates ("_HUDText") and speech bubbles ("_HUDTalk"). Built once at start-up and kept across scene loads. The
/// accessors fall back to a look-up by path under "UI_Root" while a field is empty. Main thread only.
class InterfaceRoot {
public:
    /// The running application's root (built or not).
    static InterfaceRoot& Instance();

    /// Builds the root; does nothing once it exists.
    void CreateUIRoot();

    engine::Transform* UINormalRoot() { return Layer(tr_NormalRoot, "UI_Root/NormalRoot"); }
    engine::Transform* UILowRoot() { return Layer(tr_LowRoot, "UI_Root/LowRoot"); }
    engine::Transform* UIPopupRoot() { return Layer(tr_PopupRoot, "UI_Root/PopupRoot"); }
    engine::Transform* UIMediumRoot() { return Layer(tr_MediumRoot, "UI_Root/MediumRoot"); }
    engine::Transform* UITopRoot() { return Layer(tr_TopRoot, "UI_Root/TopRoot"); }
    /// Cached apart from the layer field, so its first use always looks the layer up.
    engine::Transform* SceneRoot() { return Layer(_sceneRoot, "UI_Root/SceneRoot"); }
    engine::Transform* UIParent();
    engine::Canvas* mCanvas();
    engine::Transform* GetHudParent() const;
    engine::Transform* GetHudTalkParent() const;
    /// The camera the interface is seen through, once the root is built.
    engine::Camera* uiCamera() const;

    /// A camera brought from a bundle ("_UIModelCamera" at (100, 0, 0)) that renders an interface model into the
    /// texture, which the raw image then shows. The callback gets the camera object; nothing happens, and the callback
    /// is not called, when the bundle fails or lacks the asset.
    void LoadUIRenderCameraObject(const std::string& ab, const std::string& asset, engine::SceneObject* rawimageObj,
                                  std::shared_ptr<engine::RenderTexture> rendertexture, float cameraSize,
                                  std::function<void(engine::SceneObject&)> callback);
    /// A camera that renders the interface's 3D models into a texture: "_Camear" on the interface layer.
    engine::SceneObject& LoadUIRenderCamera(std::shared_ptr<engine::RenderTexture> rendertexture);
    /// The material a raw image shows a model's render texture with; the interface toolkit, above this layer, sets
    /// it. Without one the image keeps its material.
    void SetRenderTextureMaterial(std::function<engine::AssetPtr()> material) {
        m_renderTextureMaterial = std::move(material);
    }

    int curSortOrder = 100;
    engine::Vector2 designRatio{1136, 640};
    float ratioScale = 1;
    engine::Ref<engine::Transform> _trHud;

private:
    engine::Transform* Layer(engine::Ref<engine::Transform>& cached, const char* path);
    engine::Transform& MakeLayerCanvas(engine::Transform& root, const char* name);

    engine::Ref<engine::Transform> tr_UIRoot;
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::Camera> m_uiCamera;
    engine::Ref<engine::Transform> tr_SceneRoot, tr_LowRoot, tr_NormalRoot, tr_PopupRoot, tr_MediumRoot, tr_TopRoot;
    engine::Ref<engine::Transform> _sceneRoot;
    engine::Ref<engine::Transform> _trHudTalk;
    std::function<engine::AssetPtr()> m_renderTextureMaterial;
};

}  // namespace kv
