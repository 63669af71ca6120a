#pragma once

#include <memory>
#include <string>

namespace kv::engine {

/// A current OpenGL ES 3 context: a window's, or a surfaceless one that draws only into off-screen targets.
class GraphicsContext {
public:
    virtual ~GraphicsContext() = default;
    virtual bool MakeCurrent() = 0;
    /// Shows what was drawn into the default framebuffer; nothing without a window.
    virtual void Present() {}
    virtual bool hasWindow() const { return false; }
};

/// A surfaceless EGL context (software rendering works); null, with the reason, when none can be made.
std::unique_ptr<GraphicsContext> CreateSurfacelessContext(std::string& error);

}  // namespace kv::engine
