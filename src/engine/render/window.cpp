#include "engine/render/window.h"

#include "engine/core/engine.h"
#include "engine/render/render_system.h"

#include <SDL.h>

namespace kv::engine {

struct Window::Native {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

namespace {

/// The one place where window events leave the window: quitting and resizing are handled here; keys, pointers
/// and text go to the engine's input once it takes them.
void HandOffEvent(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        Engine::Current().Quit();
    } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        if (auto* system = RenderSystem::Find())
            system->SetResolution(event.window.data1, event.window.data2, system->fullScreen());
    }
}

}  // namespace

std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height, bool fullScreen,
                                     std::string& error) {
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // Loaded once more than the window needs, so that it stays loaded while the video subsystem lives: a
    // library unloaded with its window takes with it what it keeps for the process.
    SDL_GL_LoadLibrary(nullptr);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | (fullScreen ? SDL_WINDOW_FULLSCREEN : 0);
    auto made = std::unique_ptr<Window>(new Window);
    made->m_native = std::make_unique<Native>();
    made->m_native->window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!made->m_native->window) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    made->m_native->context = SDL_GL_CreateContext(made->m_native->window);
    if (!made->m_native->context) {
        error = SDL_GetError();
        return nullptr;  // the destructor closes the window
    }
    SDL_GL_SetSwapInterval(0);  // the engine keeps its own frame rate
    return made;
}

Window::~Window() {
    if (!m_native) return;
    if (m_native->context) SDL_GL_DeleteContext(m_native->context);
    if (m_native->window) SDL_DestroyWindow(m_native->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::MakeCurrent() { return SDL_GL_MakeCurrent(m_native->window, m_native->context) == 0; }

void Window::Present() { SDL_GL_SwapWindow(m_native->window); }

void Window::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandOffEvent(event);
}

void Window::Resize(int width, int height, bool fullScreen) {
    SDL_SetWindowFullscreen(m_native->window, fullScreen ? SDL_WINDOW_FULLSCREEN : 0);
    SDL_SetWindowSize(m_native->window, width, height);
}

int Window::width() const {
    int w = 0;
    SDL_GL_GetDrawableSize(m_native->window, &w, nullptr);
    return w;
}

int Window::height() const {
    int h = 0;
    SDL_GL_GetDrawableSize(m_native->window, nullptr, &h);
    return h;
}

bool Window::shown() const { return (SDL_GetWindowFlags(m_native->window) & SDL_WINDOW_SHOWN) != 0; }

}  // namespace kv::engine
