/*
 * Owns the window and graphics device and decides when a frame is drawn. With a window, frame
 * hooks call DrawFrame and then Present; headless, drawing starts from calls such as ReadPixels.
 * These paths go through EnsureDevice, which creates the device on first need, and share
 * m_drawnFrame, which keeps one frame from being drawn twice. Cameras, renderers and lights are
 * held as plain pointers, so each must be removed before it is destroyed.
 */
#include "engine/render/render_system.h"

#include "base/files.h"
#include "base/log.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/gpu_device.h"
#include "engine/render/interface_layer.h"
#include "engine/render/light.h"
#include "engine/render/window.h"

#include <algorithm>

namespace kv::engine {
namespace {

template <class T>
void AddOnce(std::vector<T*>& list, T& item) {
    // Adding an item twice keeps one entry at its first place, so the order of registration is
    // stable.
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}

template <class T>
void RemoveFrom(std::vector<T*>& list, T& item) {
    std::erase(list, &item);
}

}  // namespace

RenderSystem::RenderSystem() {
    auto& engine = Engine::Current();
    const auto& options = engine.options();
    m_headless = options.headless;
    m_displayWidth = std::max(options.width, 1);
    m_displayHeight = std::max(options.height, 1);
    if (!m_headless) {
        // A window draws every frame and shows it once the frame's last work has read what it needs; its events
        // reach the engine as input.
        m_hooks.push_back(engine.AddFrameHook(Engine::FramePoint::Draw, [this] { DrawFrame(); }));
        m_hooks.push_back(engine.AddFrameHook(Engine::FramePoint::EndFrame, [this] { Present(); }));
    }
}

RenderSystem::~RenderSystem() {
    // The hooks capture this object, so they must be gone before it is. With no engine running
    // there is nothing to remove them from.
    if (Engine::Running())
        for (int hook : m_hooks) Engine::Current().RemoveFrameHook(hook);
    m_activeTexture.reset();
    // The device goes before the window, because its context was made from a reference to that
    // window.
    m_device.reset();
    m_window.reset();
}

RenderSystem& RenderSystem::Get() { return Engine::Current().Service<RenderSystem>(); }

RenderSystem* RenderSystem::Find() {
    return Engine::Running() ? Engine::Current().FindService<RenderSystem>() : nullptr;
}

void RenderSystem::SetResolution(int width, int height, bool fullScreen) {
    if (width < 1 || height < 1 || width > 16384 || height > 16384) {
        log::Error("the resolution {} by {} is refused", width, height);
        return;
    }
    // The device's screen size is set even when no window exists yet; EnsureDevice later opens the
    // window at that size.
    Engine::Current().device().SetScreenSize(width, height);
    m_fullScreen = fullScreen;
    if (m_window && (m_window->width() != width || m_window->height() != height))
        m_window->Resize(width, height, fullScreen);
}

int RenderSystem::screenWidth() const { return Engine::Current().device().screenWidth(); }
int RenderSystem::screenHeight() const { return Engine::Current().device().screenHeight(); }

Light* RenderSystem::sun() const {
    for (auto* light : m_lights)
        if (light->type == LightType::Directional && light->IsActiveAndEnabled()) return light;
    return nullptr;
}

bool RenderSystem::hasContext() const { return m_device != nullptr; }

bool RenderSystem::EnsureDevice() {
    // The context is made current on each call, not only when it is created, so callers can draw
    // straight after a true result.
    if (m_device) return m_device->context().MakeCurrent();
    // A failure is remembered, so it is logged once and creation is not tried again every frame.
    if (m_deviceFailed) return false;
    std::string error;
    std::unique_ptr<GraphicsContext> context;
    if (m_headless) {
        context = CreateSurfacelessContext(error);
    } else if (auto window = Window::Open("Korvalesta", screenWidth(), screenHeight(), m_fullScreen, error)) {
        // The window is stored first, since the context refers to the object that m_window owns.
        m_window = std::move(window);
        context = std::make_unique<WindowContext>(*m_window);
    }
    if (context) m_device = GpuDevice::Create(std::move(context), error);
    if (!m_device) {
        log::Error("nothing can be drawn: {}", error);
        m_deviceFailed = true;
        return false;
    }
    return true;
}

bool RenderSystem::DrawFrame() {
    const int64_t frame = Engine::Current().time().frameCount();
    // ReadPixels and the Draw hook may both ask within one frame; the second request finds the
    // picture ready.
    if (m_drawnFrame == frame && m_device) return true;
    if (!EnsureDevice()) return false;
    // Marked before the drawing itself, so a DrawFrame call made from within it returns at once
    // instead of recursing.
    m_drawnFrame = frame;
    // The three counts start over with each frame, while framesDrawn keeps growing. RenderCamera
    // on its own adds to the counts as they stand.
    m_stats.drawCalls = m_stats.shadowCasters = m_stats.culled = 0;
    ++m_stats.framesDrawn;
    m_device->BeginFrame(screenWidth(), screenHeight());
    // Cameras into render textures first, so that the screen's cameras show what they drew this frame.
    m_cameraOrder.assign(m_cameras.begin(), m_cameras.end());
    // Cameras with a target texture come first, and depth decides within each group: a texture
    // camera of depth 5 is drawn before a screen camera of depth 0.
    auto before = [](const Camera* a, const Camera* b) {
        const bool ta = a->targetTexture() != nullptr, tb = b->targetTexture() != nullptr;
        return ta != tb ? ta : a->depth < b->depth;
    };
    // Insertion keeps cameras of equal depth in the order they were enabled, without a buffer.
    for (size_t i = 1; i < m_cameraOrder.size(); ++i)
        for (size_t j = i; j > 0 && before(m_cameraOrder[j], m_cameraOrder[j - 1]); --j)
            std::swap(m_cameraOrder[j], m_cameraOrder[j - 1]);
    InterfaceLayer* layer = interfaceLayer();
    // The interface is prepared before any camera is drawn, and its overlay is collected after
    // them so that it lies on top.
    if (layer) layer->Prepare();
    for (Camera* camera : m_cameraOrder)
        if (camera->IsActiveAndEnabled()) m_device->RenderCamera(*camera, *this, m_stats);
    if (layer) {
        m_overlay.clear();
        layer->CollectOverlay(m_overlay);
        m_device->DrawOverlay(m_overlay, m_stats);
    }
    return true;
}

InterfaceLayer* RenderSystem::interfaceLayer() {
    if (!Engine::Running()) return nullptr;
    auto* slot = Engine::Current().FindService<InterfaceSlot>();
    return slot ? slot->layer : nullptr;
}

bool RenderSystem::RenderCamera(Camera& camera) {
    if (!EnsureDevice()) return false;
    // Outside a frame already drawn, the device still needs BeginFrame. The mark of -1 matches no
    // frame count, so a later DrawFrame draws the whole picture; after a drawn frame, the camera
    // is simply drawn again.
    if (m_drawnFrame != Engine::Current().time().frameCount()) {
        m_device->BeginFrame(screenWidth(), screenHeight());
        m_drawnFrame = -1;  // the rest of the frame is still to be drawn when asked for
    }
    if (InterfaceLayer* layer = interfaceLayer()) layer->Prepare();
    m_device->RenderCamera(camera, *this, m_stats);
    return true;
}

PixelImage RenderSystem::ReadPixels(const RenderTexture* source, const ScreenRect& rect) {
    if (!DrawFrame()) return {};
    return m_device->ReadPixels(source, rect);
}

bool RenderSystem::SaveScreenshot(const std::filesystem::path& path) {
    PixelImage image =
        ReadPixels(nullptr, {0, 0, static_cast<float>(screenWidth()), static_cast<float>(screenHeight())});
    // ReadPixels gives an empty image when no frame could be drawn, and EnsureDevice has logged
    // the reason by then.
    if (image.width == 0) return false;
    Texture2D texture("screenshot", image.width, image.height);
    texture.mutablePixels() = std::move(image.pixels);
    try {
        files::WriteReplacing(path, texture.EncodeToPNG());
        return true;
    } catch (const std::exception& e) {
        log::Error("the screenshot cannot be saved: {}", e.what());
        return false;
    }
}

void RenderSystem::Present() {
    // Shows only a picture drawn in this very frame; if drawing failed, the window is left as it
    // was.
    if (!m_device || !m_window || m_drawnFrame != Engine::Current().time().frameCount()) return;
    m_device->PresentToWindow(m_window->width(), m_window->height());
}

void RenderSystem::Add(Camera& camera) { AddOnce(m_cameras, camera); }
void RenderSystem::Remove(Camera& camera) { RemoveFrom(m_cameras, camera); }
void RenderSystem::Add(Renderer& renderer) { AddOnce(m_renderers, renderer); }
void RenderSystem::Remove(Renderer& renderer) { RemoveFrom(m_renderers, renderer); }
void RenderSystem::Add(Light& light) { AddOnce(m_lights, light); }
void RenderSystem::Remove(Light& light) { RemoveFrom(m_lights, light); }

}  // namespace kv::engine
