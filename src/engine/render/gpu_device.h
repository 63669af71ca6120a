#pragma once

#include "engine/render/geometry.h"
#include "engine/render/graphics_context.h"

#include <memory>
#include <string>
#include <vector>

namespace kv::engine {

class Camera;
class RenderSystem;
class RenderTexture;
struct DrawItem;
struct PixelImage;
struct RenderStats;

/// The drawing side: owns the graphics context and everything made in it, and draws cameras into the screen
/// target or render textures (shadow map, sorted draws, bloom). Only this class and its file speak OpenGL.
class GpuDevice {
public:
    /// Takes a current context; null, with the reason, when it lacks what drawing needs.
    static std::unique_ptr<GpuDevice> Create(std::unique_ptr<GraphicsContext> context, std::string& error);
    ~GpuDevice();

    GraphicsContext& context();
    /// Sizes the screen target and clears it, once a frame before the cameras draw.
    void BeginFrame(int width, int height);
    void RenderCamera(Camera& camera, RenderSystem& system, RenderStats& stats);
    /// Lays draw items in screen pixels over the whole screen target, in order, without depth.
    void DrawOverlay(const std::vector<DrawItem>& items, RenderStats& stats);
    /// Pixels of a render texture, or of the screen target when null, clipped to it.
    PixelImage ReadPixels(const RenderTexture* source, const ScreenRect& rect);
    /// Copies the screen target into the window and shows it.
    void PresentToWindow(int width, int height);

private:
    struct State;
    explicit GpuDevice(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

}  // namespace kv::engine
