/*
 * Builds an OpenGL ES 3 context that needs no window, by way of EGL's surfaceless platform.
 * Creation runs from display to config to context, then makes the context current, so the caller
 * can draw at once. A step that fails and ends the creation writes its reason to the error string
 * and returns null.
 */
#include "engine/render/graphics_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <fmt/format.h>

namespace kv::engine {
namespace {

class SurfacelessContext final : public GraphicsContext {
public:
    SurfacelessContext(EGLDisplay display, EGLContext context) : m_display(display), m_context(context) {}
    // Unbinds before destroying, because EGL only marks a context for deletion while it is still
    // current on a thread.
    ~SurfacelessContext() override {
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(m_display, m_context);
        // The display is the process's one default display, kept initialised for the next engine: ending it
        // would unload the driver and make the next start pay for loading it again.
    }
    bool MakeCurrent() override { return eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context); }

private:
    EGLDisplay m_display;
    EGLContext m_context;
};

}  // namespace

std::unique_ptr<GraphicsContext> CreateSurfacelessContext(std::string& error) {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        error = "EGL offers no platform displays";
        return nullptr;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        error = fmt::format("no surfaceless EGL display (error 0x{:x})", eglGetError());
        return nullptr;
    }
    // eglCreateContext makes a context for the API bound to the calling thread, so this must come
    // before it.
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    eglChooseConfig(display, configAttributes, &config, 1, &configs);
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    // When no config matched, configs is 0 and config is still null, so the context is asked for
    // without one.
    EGLContext context =
        eglCreateContext(display, configs > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        error = fmt::format("no OpenGL ES 3 context (EGL error 0x{:x})", eglGetError());
        return nullptr;
    }
    // From here the object owns the context: if MakeCurrent fails, returning null destroys it too.
    auto made = std::make_unique<SurfacelessContext>(display, context);
    if (!made->MakeCurrent()) {
        error = "the surfaceless context cannot be made current";
        return nullptr;
    }
    return made;
}

}  // namespace kv::engine
