/*
 * Turns key, mouse, touch, text and application events that arrive between frames into one steady
 * state per frame. The feeding members only append to a queue. BeginFrame then clears last frame's
 * edges, polls the sources and runs the queue through Apply and ApplyTouch, which change the held
 * state and mark new edges. A touch event that would hide a press or a lift from readers goes to a
 * deferred list and is tried again next frame. FollowFirstFinger comes last, so that mouse button
 * 0 follows the touches as they finally stand.
 */
#include "engine/core/input.h"

#include "base/error.h"

#include <algorithm>

namespace kv::engine {
namespace {

// A name's index is its key's number, so the order must follow the Key enumeration: Key::Alpha1 is
// 28, and "alpha1" stands at index 28.
constexpr std::string_view kKeyNames[] = {
    "none",
    // clang-format off
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "v",
    "w", "x", "y", "z",
    "alpha0", "alpha1", "alpha2", "alpha3", "alpha4", "alpha5", "alpha6", "alpha7", "alpha8", "alpha9",
    "space", "return", "escape", "backspace", "tab", "delete", "insert", "home", "end", "pageup", "pagedown",
    "uparrow", "downarrow", "leftarrow", "rightarrow",
    "leftshift", "rightshift", "leftcontrol", "rightcontrol", "leftalt", "rightalt",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
    // clang-format on
};
// Catches a key added without a name, but not two names in the wrong order.
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::Count));

size_t Index(Key key) { return static_cast<size_t>(key); }
// Guards the key arrays, since a number from Count up would index past their end.
bool Known(Key key) { return key != Key::None && key < Key::Count; }
bool Lifted(const Touch& touch) { return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled; }

}  // namespace

std::string_view KeyName(Key key) { return key < Key::Count ? kKeyNames[Index(key)] : "none"; }

// The match is exact, so "A" is not found. The search starts at 1, which makes "none" an unknown
// name.
std::optional<Key> KeyFromName(std::string_view name) {
    for (size_t i = 1; i < std::size(kKeyNames); ++i)
        if (kKeyNames[i] == name) return static_cast<Key>(i);
    return std::nullopt;
}

Input::Input(bool mouseIsFinger) : m_mouseIsFinger(mouseIsFinger) {}
Input::~Input() = default;

bool Input::GetKey(Key key) const { return Known(key) && m_held[Index(key)]; }
bool Input::GetKeyDown(Key key) const { return Known(key) && m_down[Index(key)]; }
bool Input::GetKeyUp(Key key) const { return Known(key) && m_up[Index(key)]; }
bool Input::anyKey() const { return std::ranges::find(m_held, true) != m_held.end(); }

bool Input::GetMouseButton(int button) const { return button >= 0 && button < kButtons && m_buttonHeld[button]; }
bool Input::GetMouseButtonDown(int button) const { return button >= 0 && button < kButtons && m_buttonDown[button]; }
bool Input::GetMouseButtonUp(int button) const { return button >= 0 && button < kButtons && m_buttonUp[button]; }

const Touch& Input::GetTouch(size_t index) const {
    if (index >= m_touches.size()) throw Error("touch {} asked for, but {} are down", index, m_touches.size());
    return m_touches[index];
}

void Input::Queue(Event event) { m_queue.push_back(std::move(event)); }
void Input::PressKey(Key key) { Queue({EventKind::KeyDown, static_cast<int>(key)}); }
void Input::ReleaseKey(Key key) { Queue({EventKind::KeyUp, static_cast<int>(key)}); }
void Input::MoveMouse(Vector2 position) { Queue({EventKind::MouseMove, 0, position}); }
void Input::PressMouseButton(int button) { Queue({EventKind::MouseDown, button}); }
void Input::ReleaseMouseButton(int button) { Queue({EventKind::MouseUp, button}); }
void Input::BeginTouch(int fingerId, Vector2 position) { Queue({EventKind::TouchDown, fingerId, position}); }
void Input::MoveTouch(int fingerId, Vector2 position) { Queue({EventKind::TouchMove, fingerId, position}); }
void Input::EndTouch(int fingerId, Vector2 position) { Queue({EventKind::TouchUp, fingerId, position}); }
void Input::CancelTouch(int fingerId) { Queue({EventKind::TouchCancel, fingerId}); }
void Input::AddText(std::string_view utf8) { Queue({EventKind::Text, 0, {}, std::string(utf8)}); }
void Input::SetFocused(bool focused) { Queue({EventKind::Focus, focused ? 1 : 0}); }
void Input::SetPaused(bool paused) { Queue({EventKind::Pause, paused ? 1 : 0}); }

void Input::AddSource(std::shared_ptr<InputSource> source) {
    if (source) m_sources.push_back(std::move(source));
}

// Compares addresses, so a source that was added twice loses both entries.
void Input::RemoveSource(const InputSource* source) {
    std::erase_if(m_sources, [source](auto& entry) { return entry.get() == source; });
}

// Held keys and buttons carry over; edges and typed text do not. A lifted touch stayed in the list
// for one frame so that readers could see it end, and is dropped here.
void Input::EndLastFrame() {
    m_down.fill(false);
    m_up.fill(false);
    m_buttonDown.fill(false);
    m_buttonUp.fill(false);
    m_text.clear();
    m_keystrokes.clear();
    std::erase_if(m_touches, Lifted);
    for (auto& touch : m_touches) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = {0, 0};
    }
}

void Input::BeginFrame(double time) {
    EndLastFrame();
    // Counts by index because Poll may change m_sources, which could invalidate iterators. Polling
    // comes before the queue is taken, so what a source feeds here takes effect in this same
    // frame.
    for (size_t i = 0; i < m_sources.size(); ++i) {
        auto source = m_sources[i];  // a source may remove itself
        source->Poll(*this, time);
    }
    // Events held back last frame go first; a finger with a held-back event keeps its later ones waiting too.
    m_applying.swap(m_deferred);
    m_applying.insert(m_applying.end(), std::make_move_iterator(m_queue.begin()),
                      std::make_move_iterator(m_queue.end()));
    m_queue.clear();
    m_deferred.clear();
    for (auto& event : m_applying) {
        const bool touch = event.kind >= EventKind::TouchDown && event.kind <= EventKind::TouchCancel;
        // Keeps one finger's events in order. Say finger 2 goes down, up and down again within a
        // frame: the first down applies, the up is deferred, and the second down waits behind it.
        // Next frame the up applies and the down is deferred again, because the touch is still
        // listed as ended. In the third frame the old touch is gone and a new one begins.
        const bool waiting = touch && std::ranges::any_of(m_deferred, [&](const Event& held) {
                                 return held.code == event.code && held.kind >= EventKind::TouchDown &&
                                        held.kind <= EventKind::TouchCancel;
                             });
        if (waiting || !Apply(event)) m_deferred.push_back(std::move(event));
    }
    m_applying.clear();
    FollowFirstFinger();
}

bool Input::Apply(const Event& event) {
    switch (event.kind) {
        case EventKind::KeyDown:
        case EventKind::KeyUp: {
            auto key = static_cast<Key>(event.code);
            // Counts as applied, because returning false would defer the event again in each later
            // frame.
            if (!Known(key)) return true;
            const bool down = event.kind == EventKind::KeyDown;
            // Recorded before the held state is compared, so a repeated KeyDown for a held key
            // adds a keystroke but no down edge.
            if (down) m_keystrokes.push_back({key, {}});
            // A press and release in one frame set both edges and leave the key not held, so a
            // quick tap is still seen.
            if (down != m_held[Index(key)]) (down ? m_down : m_up)[Index(key)] = true;
            m_held[Index(key)] = down;
            return true;
        }
        case EventKind::MouseMove:
            if (!m_mouseIsFinger) {
                m_mousePosition = event.position;
                return true;
            }
            m_mousePosition = event.position;
            return !m_mouseFingerDown || ApplyTouch({EventKind::TouchMove, kMouseFinger, event.position});
        case EventKind::MouseDown:
        case EventKind::MouseUp: {
            const bool down = event.kind == EventKind::MouseDown;
            if (!m_mouseIsFinger) {
                SetButton(event.code, down);
                return true;
            }
            // Other buttons have no finger to stand for, and a repeated press or release changes
            // nothing.
            if (event.code != 0 || down == m_mouseFingerDown) return true;
            Event finger{down ? EventKind::TouchDown : EventKind::TouchUp, kMouseFinger, m_mousePosition};
            // The flag changes only once the touch event was taken. A deferred release comes back
            // as the same MouseUp, and the check above would drop it if the flag were already
            // false.
            if (!ApplyTouch(finger)) return false;
            m_mouseFingerDown = down;
            return true;
        }
        case EventKind::Text:
            m_text += event.text;
            m_keystrokes.push_back({Key::None, event.text});
            return true;
        case EventKind::Focus: m_focused = event.code != 0; return true;
        case EventKind::Pause: m_paused = event.code != 0; return true;
        default: return ApplyTouch(event);
    }
}

bool Input::ApplyTouch(const Event& event) {
    Touch* touch = FindTouch(event.code);
    switch (event.kind) {
        case EventKind::TouchDown:
            if (!touch) {
                m_touches.push_back({event.code, event.position, {0, 0}, TouchPhase::Began});
                return true;
            }
            if (Lifted(*touch)) return false;  // lifted this frame: down again in the next
            [[fallthrough]];
        case EventKind::TouchMove:
            // Also reached by a TouchDown for a finger that is already down, which then counts as
            // a move. An unchanged position leaves the phase Stationary.
            if (!touch || Lifted(*touch) || touch->position == event.position) return true;
            // A touch that began this frame keeps its phase and a zero delta; just its position is
            // updated. Otherwise deltas add up: moves from x 10 to 15 and then 18 give 8.
            if (touch->phase != TouchPhase::Began) {
                touch->deltaPosition += event.position - touch->position;
                touch->phase = TouchPhase::Moved;
            }
            touch->position = event.position;
            return true;
        case EventKind::TouchUp:
        case EventKind::TouchCancel:
            if (!touch || Lifted(*touch)) return true;
            // By the retry next frame, EndLastFrame has turned the phase to Stationary, so the
            // lift goes through.
            if (touch->phase == TouchPhase::Began) return false;  // every touch is seen down for one frame
            // A cancel carries no position, so the touch keeps its last one.
            if (event.kind == EventKind::TouchUp) {
                touch->deltaPosition += event.position - touch->position;
                touch->position = event.position;
            }
            touch->phase = event.kind == EventKind::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
            return true;
        default: return true;
    }
}

// The pointer is into m_touches, so adding or erasing a touch may invalidate it.
Touch* Input::FindTouch(int fingerId) {
    for (auto& touch : m_touches)
        if (touch.fingerId == fingerId) return &touch;
    return nullptr;
}

void Input::FollowFirstFinger() {
    if (!m_pointerFinger) {
        // Requires a touch that began this frame, so a second finger already resting on the screen
        // does not take over the button when the first one lifts.
        for (auto& touch : m_touches)
            if (touch.phase == TouchPhase::Began) {
                m_pointerFinger = touch.fingerId;
                SetButton(0, true);
                break;
            }
    }
    if (!m_pointerFinger) return;
    Touch* touch = FindTouch(*m_pointerFinger);
    // Set before the release below, so the button goes up at the place where the finger was
    // lifted.
    if (touch) m_mousePosition = touch->position;
    if (!touch || Lifted(*touch)) {
        SetButton(0, false);
        m_pointerFinger.reset();
    }
}

// Marks an edge only on a real change, so pressing a held button again gives no second down.
// Numbers outside 0 to 2 are ignored.
void Input::SetButton(int button, bool down) {
    if (button < 0 || button >= kButtons) return;
    if (down != m_buttonHeld[button]) (down ? m_buttonDown : m_buttonUp)[button] = true;
    m_buttonHeld[button] = down;
}

}  // namespace kv::engine
