/*
 * Builds the interface's object tree in code: a root with its own camera and canvas, six layer
 * canvases stacked by sorting order, and two holders for head-up texts. AssetManager::CreateUIRoot
 * builds it and then registers a lookup through which other code finds these places. The
 * transforms are held in references that can run empty, so several accessors search the scene
 * again when theirs has. Two further methods make cameras that draw into a render texture.
 */
#include "assets/interface_root.h"

#include "assets/asset_manager.h"
#include "assets/render_layers.h"
#include "assets/resource_manager.h"
#include "engine/bundles/bundle_assets.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/gui/canvas.h"
#include "engine/gui/canvas_scaler.h"
#include "engine/gui/event_system.h"
#include "engine/gui/image.h"
#include "engine/gui/rect_transform.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"

#include <algorithm>

namespace kv {

using engine::Canvas;
using engine::RectTransform;
using engine::SceneObject;
using engine::Transform;

namespace {

/// Stretches a rect transform over its parent exactly.
void FillParent(RectTransform& rect) {
    // Inset and size are set to zero first and the anchors then spread from corner to corner, so
    // the rect takes its extent from the parent and has no size of its own to add.
    rect.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 0, 0);
    rect.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 0, 0);
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetLocalScale({1, 1, 1});
}

Transform& MakeHolder(Transform& parent, const char* name) {
    auto& holder = SceneObject::Create<RectTransform>(name, &parent);
    holder.SetLayer(RenderLayers::UI);
    FillParent(static_cast<RectTransform&>(holder.transform()));
    return holder.transform();
}

}  // namespace

void AssetManager::CreateUIRoot() {
    auto& root = InterfaceRoot::Instance();
    root.CreateUIRoot();
    // The function asks for the service and its transforms on each call instead of capturing them,
    // so it never returns a transform remembered from an earlier tree. A place whose object is
    // gone comes back as null.
    SetInterfacePlaces([](InterfacePlace place) -> Transform* {
        auto& built = InterfaceRoot::Instance();
        switch (place) {
            case InterfacePlace::Root: return built.UIParent();
            case InterfacePlace::LowRoot: return built.UILowRoot();
            case InterfacePlace::HudText: return built.GetHudParent();
            case InterfacePlace::HudTalk: return built.GetHudTalkParent();
        }
        return nullptr;
    });
}

InterfaceRoot& InterfaceRoot::Instance() { return engine::Engine::Current().Service<InterfaceRoot>(); }

void InterfaceRoot::CreateUIRoot() {
    // While the root lives a second call does nothing; otherwise there would be two trees, and the
    // new layers would continue the old sorting orders.
    if (tr_UIRoot) return;
    const int layer = RenderLayers::UI;
    auto& root = SceneObject::Create<RectTransform>("UI_Root");
    tr_UIRoot = &root.transform();

    auto& cameraObject = SceneObject::Create("UICamera", &root.transform());
    cameraObject.SetLayer(layer);
    cameraObject.transform().SetLocalScale({1, 1, 1});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.clearFlags = engine::CameraClearFlags::Depth;
    // The mask has one bit per layer, so this camera draws the interface layer and nothing else; a
    // layer number of 5 would give 32.
    camera.cullingMask = 1u << layer;
    camera.orthographic = true;
    camera.orthographicSize = 5;
    camera.nearClipPlane = -10;
    camera.farClipPlane = 25;
    camera.depth = 1;
    cameraObject.transform().SetLocalPosition({0, 0, -500});
    m_uiCamera = &camera;

    auto& canvas = root.AddComponent<Canvas>();
    canvas.SetSortingOrder(0);
    canvas.SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
    canvas.SetWorldCamera(engine::Ref<engine::Object>(&camera));
    canvas.SetPixelPerfect(false);
    canvas.SetPlaneDistance(100);
    _canvas = &canvas;
    auto& scaler = root.AddComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler.scaleFactor = 1;
    scaler.referencePixelsPerUnit = 100;
    root.AddComponent<engine::GraphicRaycaster>();
    root.SetLayer(layer);

    auto& device = engine::Engine::Current().device();
    const float longSide = static_cast<float>(std::max(device.screenWidth(), device.screenHeight()));
    const float shortSide = static_cast<float>(std::min(device.screenWidth(), device.screenHeight()));
    // The test on shortSide keeps the ratio from dividing by zero. If the design were 1280 x 720,
    // a 2400 x 1080 screen (2.22 against 1.78) would scale by 2400 / 1280 = 1.875, and a 1600 x
    // 1200 screen (1.33) by 1200 / 720 = 1.67.
    if (device.mobile() && shortSide > 0) {
        // Wider than the design: fit the long side; equal or narrower: fit the short side.
        scaler.scaleFactor =
            longSide / shortSide > designRatio.x / designRatio.y ? longSide / designRatio.x : shortSide / designRatio.y;
    }
    root.transform().SetLocalPosition({0, 0, 0});

    // The order of these six calls is the stacking order, because each takes the next sorting
    // order: TopRoot ends 500 above SceneRoot. Moving a line moves that layer in front of or
    // behind the others.
    tr_SceneRoot = &MakeLayerCanvas(root.transform(), "SceneRoot");
    tr_LowRoot = &MakeLayerCanvas(root.transform(), "LowRoot");
    tr_NormalRoot = &MakeLayerCanvas(root.transform(), "NormalRoot");
    tr_PopupRoot = &MakeLayerCanvas(root.transform(), "PopupRoot");
    tr_MediumRoot = &MakeLayerCanvas(root.transform(), "MediumRoot");
    tr_TopRoot = &MakeLayerCanvas(root.transform(), "TopRoot");
    if (device.mobile() && shortSide > 0) {
        // In the 2400 x 1080 example this is 1080 * 1280 / (2400 * 720) = 0.8. Together with the
        // canvas factor of 1.875 that makes 1.5, which is 1080 / 720, so on wide screens the
        // content of NormalRoot fits the short side while the other layers keep the long-side
        // scale.
        ratioScale = shortSide * designRatio.x / (longSide * designRatio.y);
        tr_NormalRoot->SetLocalScale({ratioScale, ratioScale, ratioScale});
    }
    // The holders need their layers to exist already. Talk sits in LowRoot and so sorts above the
    // texts in SceneRoot.
    _trHud = &MakeHolder(*tr_SceneRoot, "_HUDText");
    _trHudTalk = &MakeHolder(*tr_LowRoot, "_HUDTalk");
    root.DontDestroyOnLoad();
}

Transform& InterfaceRoot::MakeLayerCanvas(Transform& root, const char* name) {
    auto& layerObject = SceneObject::Create<RectTransform>("canvas", &root);
    layerObject.SetLayer(RenderLayers::UI);
    FillParent(static_cast<RectTransform&>(layerObject.transform()));
    auto& canvas = layerObject.AddComponent<Canvas>();
    // Without the override a nested canvas would follow the root canvas, and the order set next
    // would have no effect.
    canvas.SetOverrideSorting(true);
    canvas.SetSortingOrder(curSortOrder);
    // Steps of 100 leave room for canvases inside one layer to sort between it and the next.
    curSortOrder += 100;
    layerObject.AddComponent<engine::GraphicRaycaster>().ignoreReversedGraphics = false;
    layerObject.SetName(name);
    return layerObject.transform();
}

// Searches the scene only when the cached reference is empty, and stores a hit for later calls. A
// miss is not remembered, so the next call searches again.
Transform* InterfaceRoot::Layer(engine::Ref<Transform>& cached, const char* path) {
    if (auto* layer = cached.get()) return layer;
    auto* found = SceneObject::Find(path);
    if (found) cached = &found->transform();
    return found ? &found->transform() : nullptr;
}

Transform* InterfaceRoot::UIParent() {
    if (auto* root = tr_UIRoot.get()) return root;
    auto* found = SceneObject::Find("UI_Root");
    if (!found) return nullptr;
    tr_UIRoot = &found->transform();
    // A root found by name gets the same protection from scene loads as one built by CreateUIRoot.
    found->DontDestroyOnLoad();
    return tr_UIRoot.get();
}

Canvas* InterfaceRoot::mCanvas() {
    if (auto* canvas = _canvas.get()) return canvas;
    // Relies on the stored root alone and does not search the scene, so it gives null until
    // CreateUIRoot or UIParent has set that root.
    if (auto* root = tr_UIRoot.get()) _canvas = root->sceneObject().GetComponent<Canvas>();
    return _canvas.get();
}

Transform* InterfaceRoot::GetHudParent() const { return _trHud.get(); }
Transform* InterfaceRoot::GetHudTalkParent() const { return _trHudTalk.get(); }
engine::Camera* InterfaceRoot::uiCamera() const { return m_uiCamera.get(); }

// Loads a camera template from a bundle and, when a texture is given, makes the camera draw into
// it and the raw image show it. The callback runs only once an object has been made: without a
// resource manager, bundle or template it is never called.
void InterfaceRoot::LoadUIRenderCameraObject(const std::string& ab, const std::string& asset, SceneObject* rawimageObj,
                                             std::shared_ptr<engine::RenderTexture> rendertexture, float cameraSize,
                                             std::function<void(SceneObject&)> callback) {
    auto* resources = ResourceManager::Current();
    if (!resources) return;
    // The image may be destroyed while the bundle loads. A Ref notices that, and the camera is
    // then still made but no image is set.
    engine::Ref<SceneObject> image(rawimageObj);
    resources->AsyncLoadAssetBundle(ab, [=, this](engine::BundlePtr bundle, std::string_view) {
        auto made = bundle ? bundle->LoadAsset<engine::TemplateAsset>(asset) : nullptr;
        if (!made) return;
        auto& object = made->Instantiate();
        object.transform().SetPosition({100, 0, 0});
        object.transform().SetLocalScale({1, 1, 1});
        object.SetName("_UIModelCamera");
        auto* camera = object.GetComponent<engine::Camera>();
        if (camera) camera->orthographicSize = cameraSize;
        if (rendertexture && camera) {
            rendertexture->format = engine::TextureFormat::ARGB32;
            camera->SetTargetTexture(rendertexture);
            camera->allowMSAA = false;
            if (auto* raw = image ? image->GetComponent<engine::RawImage>() : nullptr) {
                // The material source is optional; when it is not set, the image keeps the
                // material it has.
                if (m_renderTextureMaterial) raw->SetMaterial(m_renderTextureMaterial());
                raw->SetTexture(rendertexture);
            }
        }
        if (callback) callback(object);
    });
}

// Makes a perspective camera with a narrow 8 degree view that draws interface-layer objects lying
// 10 to 30 units in front of it into the given texture. The object has no parent and is not stored
// here, so the caller has to keep the reference and destroy it when done.
SceneObject& InterfaceRoot::LoadUIRenderCamera(std::shared_ptr<engine::RenderTexture> rendertexture) {
    auto& object = SceneObject::Create("_Camear");
    object.SetLayer(RenderLayers::UI);
    object.transform().SetPosition({100, 0, 0});
    auto& camera = object.AddComponent<engine::Camera>();
    camera.clearFlags = engine::CameraClearFlags::SolidColor;
    camera.cullingMask = 1u << RenderLayers::UI;
    camera.orthographic = false;
    camera.fieldOfView = 8;
    camera.nearClipPlane = 10;
    camera.farClipPlane = 30;
    camera.SetTargetTexture(std::move(rendertexture));
    return object;
}

}  // namespace kv
