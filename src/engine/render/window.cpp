#include "engine/render/window.h"

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/render/render_system.h"

#include <SDL.h>

namespace kv::engine {
namespace {

/// The engine's key for a window key, or None for keys the engine does not know.
Key KeyOf(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    switch (code) {
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN: return Key::Return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;  // a phone's back key is the escape key
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_INSERT: return Key::Insert;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_PAGEUP: return Key::PageUp;
        case SDLK_PAGEDOWN: return Key::PageDown;
        case SDLK_UP: return Key::UpArrow;
        case SDLK_DOWN: return Key::DownArrow;
        case SDLK_LEFT: return Key::LeftArrow;
        case SDLK_RIGHT: return Key::RightArrow;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftControl;
        case SDLK_RCTRL: return Key::RightControl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        default: return Key::None;
    }
}

/// The engine's button for a window button: 0 primary, 1 secondary, 2 middle.
int ButtonOf(Uint8 button) { return button == SDL_BUTTON_LEFT ? 0 : button == SDL_BUTTON_RIGHT ? 1 : 2; }

/// The one place where window events leave the window. Positions are turned over, since the window counts from
/// the top and the screen from the bottom; fingers come in 0 to 1 of the window.
void HandOffEvent(const SDL_Event& event, Input& input, int width, int height) {
    auto point = [height](int x, int y) { return Vector2(static_cast<float>(x), static_cast<float>(height - 1 - y)); };
    auto finger = [&](const SDL_TouchFingerEvent& touch) {
        return Vector2(touch.x * static_cast<float>(width), (1 - touch.y) * static_cast<float>(height));
    };
    const auto fingerId = [](const SDL_TouchFingerEvent& touch) { return static_cast<int>(touch.fingerId); };
    switch (event.type) {
        case SDL_QUIT: Engine::Current().Quit(); break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                if (auto* system = RenderSystem::Find())
                    system->SetResolution(event.window.data1, event.window.data2, system->fullScreen());
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                input.SetFocused(true);
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                input.SetFocused(false);
            } else if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                input.SetPaused(true);
            } else if (event.window.event == SDL_WINDOWEVENT_RESTORED ||
                       event.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
                input.SetPaused(false);
            }
            break;
        // A phone's app sent to the background and brought back pauses and resumes the application too.
        case SDL_APP_WILLENTERBACKGROUND: input.SetPaused(true); break;
        case SDL_APP_DIDENTERFOREGROUND: input.SetPaused(false); break;
        case SDL_KEYDOWN:
            if (!event.key.repeat && KeyOf(event.key.keysym.sym) != Key::None)
                input.PressKey(KeyOf(event.key.keysym.sym));
            break;
        case SDL_KEYUP:
            if (KeyOf(event.key.keysym.sym) != Key::None) input.ReleaseKey(KeyOf(event.key.keysym.sym));
            break;
        case SDL_TEXTINPUT: input.AddText(event.text.text); break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) input.MoveMouse(point(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which != SDL_TOUCH_MOUSEID) input.PressMouseButton(ButtonOf(event.button.button));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID) input.ReleaseMouseButton(ButtonOf(event.button.button));
            break;
        case SDL_FINGERDOWN: input.BeginTouch(fingerId(event.tfinger), finger(event.tfinger)); break;
        case SDL_FINGERMOTION: input.MoveTouch(fingerId(event.tfinger), finger(event.tfinger)); break;
        case SDL_FINGERUP: input.EndTouch(fingerId(event.tfinger), finger(event.tfinger)); break;
        default: break;
    }
}

/// Feeds the engine's input from the window at the start of every frame, and keeps the screen awake while the
/// device asks for it.
class WindowEvents final : public InputSource {
public:
    explicit WindowEvents(Window& window) : m_window(window) {}
    void Poll(Input& input, double) override {
        SDL_Event event;
        while (SDL_PollEvent(&event)) HandOffEvent(event, input, m_window.width(), m_window.height());
        const bool keepAwake = Engine::Current().device().keepScreenAwake();
        if (keepAwake != !SDL_IsScreenSaverEnabled()) keepAwake ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
    }

private:
    Window& m_window;
};

}  // namespace

struct Window::Native {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::shared_ptr<WindowEvents> events;
};

std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height, bool fullScreen,
                                     std::string& error) {
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    // The screen sleeps as the system says unless the device asks to keep it awake (see WindowEvents).
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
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
    made->m_native->events = std::make_shared<WindowEvents>(*made);
    Engine::Current().input().AddSource(made->m_native->events);
    return made;
}

Window::~Window() {
    if (!m_native) return;
    if (m_native->events && Engine::Running()) Engine::Current().input().RemoveSource(m_native->events.get());
    if (m_native->context) SDL_GL_DeleteContext(m_native->context);
    if (m_native->window) SDL_DestroyWindow(m_native->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::MakeCurrent() { return SDL_GL_MakeCurrent(m_native->window, m_native->context) == 0; }

void Window::Present() { SDL_GL_SwapWindow(m_native->window); }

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
