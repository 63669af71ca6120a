#pragma once

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/gui/pointer_input.h"
#include "engine/gui/rect.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kv::engine {

class Canvas;
class CanvasLayer;
class CanvasRenderer;
class LayoutGroup;
class BaseRaycaster;
class EventSystem;
class ComponentTypes;
class RectTransform;
struct CanvasMesh;

/// The interface toolkit's share of the engine: the canvases, the screen they cover, the pointer input of the
/// frame, colour fades, pending layouts, and the drawing of every canvas once a frame. Made on first use as an
/// engine service; layout and hit tests need no graphics context.
class GuiSystem {
public:
    GuiSystem();
    GuiSystem(const GuiSystem&) = delete;
    ~GuiSystem();

    /// The running engine's system, made when first asked for.
    static GuiSystem& Current();

    /// The screen the canvases cover: the device's.
    Vector2 screenSize() const;
    void SetScreenSize(Vector2 size);
    /// Dots per inch of the screen, for the constant-physical-size scaler; 0 when unknown.
    float screenDpi() const { return m_screenDpi; }
    void SetScreenDpi(float dpi) { m_screenDpi = dpi; }

    /// Hands the interface this frame's pointer and text input in place of the engine's (tests and tools do);
    /// without it each frame reads the engine's input. The event system's input module reads it.
    void SetPointerInput(PointerInput input) {
        m_input = std::move(input);
        m_inputFed = true;
    }
    const PointerInput& pointerInput() const { return m_input; }
    /// Where an input field asks the device to open or close the system's text input (a keyboard on a phone).
    using TextInputHook = std::function<void(bool active, Rect screenArea)>;
    void SetTextInputHook(TextInputHook hook) { m_textInputHook = std::move(hook); }
    void RequestTextInput(bool active, Rect screenArea);
    bool textInputActive() const { return m_textInputActive; }

    /// Where the renderer says the screen lies before one of its cameras at a distance; without an answer a
    /// screen-space-camera canvas lies in screen pixels like an overlay.
    using CameraPlaneResolver = std::function<std::optional<ScreenPlane>(const Object& camera, float distance)>;
    void SetCameraPlaneResolver(CameraPlaneResolver resolver) { m_cameraPlanes = std::move(resolver); }
    std::optional<ScreenPlane> PlaneOfCamera(const Object& camera, float distance) const {
        return m_cameraPlanes ? m_cameraPlanes(camera, distance) : std::nullopt;
    }

    /// Hands each canvas's batches to a watcher as it is drawn (the renderer itself takes them on its own).
    using Drawer = std::function<void(const Canvas& canvas, const CanvasMesh& mesh)>;
    void SetDrawer(Drawer drawer) { m_drawer = std::move(drawer); }

    /// Brings every canvas up to date now: scalers, screen rectangles, layouts, meshes and batches.
    void ForceUpdateCanvases();
    /// Updates the canvases and hands each to the drawer, lowest sorting order first.
    void DrawCanvases();
    /// The enabled canvases in drawing order, as of the last update.
    const std::vector<Canvas*>& canvases() const { return m_sorted; }
    /// Draw calls of the last drawing: one per batch.
    size_t lastDrawCalls() const { return m_lastDrawCalls; }

    /// A fade of a canvas renderer's colour over engine time.
    void StartColorTween(CanvasRenderer& renderer, Color target, float duration, bool ignoreTimeScale, bool useAlpha);

    /// Queues the layout root above this element for laying out before the next drawing.
    void MarkLayoutForRebuild(RectTransform& rect);
    /// Lays out the layout root above this element at once.
    void ForceRebuildLayoutImmediate(RectTransform& rect);

    /// The raycasters of the enabled canvases, and the enabled event systems (the last is current).
    std::vector<Ref<BaseRaycaster>>& raycasters() { return m_raycasters; }
    std::vector<Ref<EventSystem>>& eventSystems() { return m_eventSystems; }

    void RegisterLayoutGroup(LayoutGroup& group);
    void UnregisterLayoutGroup(LayoutGroup& group);

private:
    friend class Canvas;
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    void SortCanvases();
    void RunColorTweens();
    void ReadEngineInput();
    void RunLayouts();

    struct ColorTween {
        Ref<CanvasRenderer> renderer;
        Color from, to;
        float duration, elapsed;
        bool ignoreTimeScale, useAlpha;
    };

    float m_screenDpi = 0;
    PointerInput m_input;
    bool m_inputFed = false;
    int m_inputHook = 0;
    TextInputHook m_textInputHook;
    bool m_textInputActive = false;
    Drawer m_drawer;
    CameraPlaneResolver m_cameraPlanes;
    std::vector<Ref<Canvas>> m_canvases;
    std::vector<Canvas*> m_sorted;
    struct SortKey {
        Canvas* canvas;
        int order;
        std::vector<size_t> path;
    };
    std::vector<SortKey> m_sortKeys;
    std::vector<ColorTween> m_tweens;
    std::vector<Ref<LayoutGroup>> m_layoutGroups;
    std::vector<Ref<BaseRaycaster>> m_raycasters;
    std::vector<Ref<EventSystem>> m_eventSystems;
    std::vector<Ref<RectTransform>> m_pendingLayouts;
    std::vector<Ref<RectTransform>> m_layoutScratch;
    size_t m_lastDrawCalls = 0;
    std::unique_ptr<CanvasLayer> m_drawing;  // hands the batches to the renderer
    int m_drawHook = 0;
    bool m_layingOut = false;
};

/// Registers every interface component type with its fields, so that templates can load them; once per engine.
void RegisterGuiComponentTypes(ComponentTypes& types);

}  // namespace kv::engine
