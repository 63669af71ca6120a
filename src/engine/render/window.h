#pragma once

#include "engine/render/graphics_context.h"

#include <memory>
#include <string>

namespace kv::engine {

/// The client's window with its OpenGL ES 3 context. While it is open it feeds the engine's input: its events
/// are taken at the start of every frame (see HandOffEvent in window.cpp).
class Window final {
public:
    /// Opens a window; null, with the reason, when no display or context can be had.
    static std::unique_ptr<Window> Open(const std::string& title, int width, int height, bool fullScreen,
                                        std::string& error);
    ~Window();

    bool MakeCurrent();
    void Present();

    void Resize(int width, int height, bool fullScreen);
    int width() const;
    int height() const;
    bool shown() const;

private:
    Window() = default;
    struct Native;
    std::unique_ptr<Native> m_native;
};

/// The window's context as the drawing side holds it; the window itself stays with its owner.
class WindowContext final : public GraphicsContext {
public:
    explicit WindowContext(Window& window) : m_window(window) {}
    bool MakeCurrent() override { return m_window.MakeCurrent(); }
    void Present() override { m_window.Present(); }
    bool hasWindow() const override { return true; }

private:
    Window& m_window;
};

}  // namespace kv::engine
