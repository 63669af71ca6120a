#pragma once

#include "engine/core/math.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::engine {

/// The keys the engine knows. The platform layer maps its own key codes onto these.
enum class Key : uint8_t {
    None,
    // clang-format off
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Backspace, Tab, Delete, Insert, Home, End, PageUp, PageDown,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    // clang-format on
    Count
};

/// The key's name in input files ("a", "alpha1", "escape", "leftshift", "f1"), and back.
std::string_view KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);

enum class TouchPhase : uint8_t {
    Began,       // the finger touched the screen this frame
    Moved,       // it moved since the previous frame
    Stationary,  // it is down and still
    Ended,       // it was lifted this frame
    Canceled,    // the system took it away this frame
};

/// One finger on the screen. Positions are pixels with the origin at the bottom left of the screen.
struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};
    Vector2 deltaPosition{0, 0};  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

class Input;

/// A key that went down, or text that was typed (`key` is None), as one step of a frame's typing.
struct Keystroke {
    Key key = Key::None;
    std::string text;
};

/// Whatever feeds input: the window, a playback file, a test. The input polls each source at the start of every
/// frame; the source calls the feeding members of Input. `time` is the engine's unscaled time in seconds.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void Poll(Input& input, double time) = 0;
};

/// The state of keys, mouse, touches and typed text in this frame. The platform layer feeds events through the
/// members under "Feeding" at any time; they take effect together at the start of the next frame, so everything
/// in a frame sees the same state. With `mouseIsFinger` (a phone) the mouse's first button acts as finger 0.
/// Touches always act as the mouse: the first finger down drives button 0 and the mouse position. Main thread only.
class Input {
public:
    explicit Input(bool mouseIsFinger = false);
    Input(const Input&) = delete;
    ~Input();

    // Reading.
    bool GetKey(Key key) const;
    bool GetKeyDown(Key key) const;
    bool GetKeyUp(Key key) const;
    bool anyKey() const;
    /// Buttons: 0 primary, 1 secondary, 2 middle.
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    /// Pixels from the bottom left; z is 0.
    Vector3 mousePosition() const { return {m_mousePosition, 0}; }
    size_t touchCount() const { return m_touches.size(); }
    /// The touch at an index, in the order the fingers went down; raises kv::Error outside 0 to touchCount - 1.
    const Touch& GetTouch(size_t index) const;
    const std::vector<Touch>& touches() const { return m_touches; }
    /// The text typed this frame, UTF-8.
    const std::string& inputString() const { return m_text; }
    /// Every key press and typed text of this frame in the order they came: a fast typist's text and editing keys
    /// share a frame, and a key pressed twice in it is there twice.
    const std::vector<Keystroke>& keystrokes() const { return m_keystrokes; }
    bool mouseIsFinger() const { return m_mouseIsFinger; }
    /// Whether the application has the input focus (a window in front); true until told otherwise.
    bool focused() const { return m_focused; }
    /// Whether the application is paused: its window minimised, or a phone's app in the background. The engine
    /// tells the components when this changes (Component::OnApplicationPause).
    bool paused() const { return m_paused; }

    // Feeding.
    void PressKey(Key key);
    void ReleaseKey(Key key);
    void MoveMouse(Vector2 position);
    void PressMouseButton(int button);
    void ReleaseMouseButton(int button);
    void BeginTouch(int fingerId, Vector2 position);
    void MoveTouch(int fingerId, Vector2 position);
    void EndTouch(int fingerId, Vector2 position);
    void CancelTouch(int fingerId);
    void AddText(std::string_view utf8);
    void SetFocused(bool focused);
    void SetPaused(bool paused);

    void AddSource(std::shared_ptr<InputSource> source);
    void RemoveSource(const InputSource* source);

    /// Starts a frame: what was only true last frame ends, the sources are polled and the fed events applied.
    void BeginFrame(double time);

private:
    enum class EventKind : uint8_t {
        KeyDown,
        KeyUp,
        MouseMove,
        MouseDown,
        MouseUp,
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        Text,
        Focus,
        Pause
    };
    struct Event {
        EventKind kind;
        int code = 0;  // key, button or finger
        Vector2 position{0, 0};
        std::string text;
    };
    static constexpr int kButtons = 3;
    static constexpr int kMouseFinger = 0;

    void Queue(Event event);
    void EndLastFrame();
    /// False when the event must wait for the next frame (a finger lifted in the frame it touched down).
    bool Apply(const Event& event);
    bool ApplyTouch(const Event& event);
    Touch* FindTouch(int fingerId);
    void FollowFirstFinger();
    void SetButton(int button, bool down);

    bool m_mouseIsFinger;
    std::vector<std::shared_ptr<InputSource>> m_sources;
    std::vector<Event> m_queue, m_applying, m_deferred;
    std::array<bool, static_cast<size_t>(Key::Count)> m_held{}, m_down{}, m_up{};
    std::array<bool, kButtons> m_buttonHeld{}, m_buttonDown{}, m_buttonUp{};
    Vector2 m_mousePosition{0, 0};
    std::vector<Touch> m_touches;
    std::optional<int> m_pointerFinger;  // the finger acting as mouse button 0
    bool m_mouseFingerDown = false;
    std::string m_text;
    std::vector<Keystroke> m_keystrokes;
    bool m_focused = true;
    bool m_paused = false;
};

}  // namespace kv::engine
