#pragma once

#include "engine/render/geometry.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace kv::engine {

class Camera;
class InterfaceLayer;
class Light;
class Window;
class GpuDevice;

/// Pixels read back: RGBA bytes, rows from the bottom up.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

/// Counts of the last frame drawn, for tests and the bench.
struct RenderStats {
    int64_t framesDrawn = 0;
    int drawCalls = 0;
    int shadowCasters = 0;
    int culled = 0;
};

/// The picture of the running engine: the screen (a window, or an off-screen surface when headless), the cameras,
/// renderers and lights, the scene's render settings and the quality levels. It draws every frame into a window;
/// headless, it draws only when pixels are asked for. The graphics context is made the first time something is
/// drawn.
class RenderSystem {
public:
    RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    ~RenderSystem();

    /// The running engine's render system, made on first use; Find does not make one.
    static RenderSystem& Get();
    static RenderSystem* Find();

    RenderSettings& settings() { return m_settings; }
    QualitySettings& quality() { return m_quality; }

    /// The size of the screen in pixels: the device's, which SetResolution changes.
    int screenWidth() const;
    int screenHeight() const;
    bool fullScreen() const { return m_fullScreen; }
    /// Sizes below 1 or above 16384 are refused with a log line.
    void SetResolution(int width, int height, bool fullScreen);
    /// The display's own size: the desktop's in a window, the size the engine was started with when headless.
    int displayWidth() const { return m_displayWidth; }
    int displayHeight() const { return m_displayHeight; }

    const std::vector<Camera*>& cameras() const { return m_cameras; }
    const std::vector<Renderer*>& renderers() const { return m_renderers; }
    const std::vector<Light*>& lights() const { return m_lights; }
    /// The directional light that lights the scene: the first enabled one.
    Light* sun() const;

    /// Draws this frame's picture unless it was drawn already; false when no graphics context can be had.
    bool DrawFrame();
    /// Draws one camera now into its target.
    bool RenderCamera(Camera& camera);
    /// Pixels of a render texture, or of the screen when null, drawing the frame first when it was not drawn.
    /// The rectangle is clipped to the target.
    PixelImage ReadPixels(const RenderTexture* source, const ScreenRect& rect);
    /// Writes the screen as a PNG file; false, with a log line, when it cannot.
    bool SaveScreenshot(const std::filesystem::path& path);

    const RenderTexturePtr& activeRenderTexture() const { return m_activeTexture; }
    void SetActiveRenderTexture(RenderTexturePtr texture) { m_activeTexture = std::move(texture); }

    bool hasContext() const;
    const RenderStats& stats() const { return m_stats; }
    Window* window() const { return m_window.get(); }

    // Registration by the components themselves.
    void Add(Camera& camera);
    void Remove(Camera& camera);
    void Add(Renderer& renderer);
    void Remove(Renderer& renderer);
    void Add(Light& light);
    void Remove(Light& light);

    /// The interface drawn with the cameras and over the screen, or null.
    static InterfaceLayer* interfaceLayer();

private:
    bool EnsureDevice();
    void Present();

    RenderSettings m_settings;
    QualitySettings m_quality;
    int m_displayWidth, m_displayHeight;
    bool m_fullScreen = false;
    bool m_headless;
    std::vector<Camera*> m_cameras;
    std::vector<Renderer*> m_renderers;
    std::vector<Light*> m_lights;
    std::vector<Camera*> m_cameraOrder;  // kept between frames so that drawing allocates nothing
    RenderTexturePtr m_activeTexture;
    std::unique_ptr<Window> m_window;
    std::unique_ptr<GpuDevice> m_device;
    bool m_deviceFailed = false;
    int64_t m_drawnFrame = -1;
    RenderStats m_stats;
    std::vector<int> m_hooks;
    std::vector<DrawItem> m_overlay;  // kept between frames so that drawing allocates nothing
};

}  // namespace kv::engine
