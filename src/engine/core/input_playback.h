#pragma once

#include "engine/core/input.h"

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace kv::engine {

/// Plays timed touches, mouse actions, keys and text from a small text file (the format is in docs/input.md), as
/// if a player made them: each line is fed in the first frame whose unscaled time has reached its time.
class InputPlayback final : public InputSource {
public:
    /// Reads a playback file; raises kv::Error naming the file and line of the first bad line.
    static std::shared_ptr<InputPlayback> Load(const std::filesystem::path& file);
    /// Parses playback text; `origin` names it in errors.
    static std::shared_ptr<InputPlayback> Parse(std::string_view text, std::string_view origin);

    void Poll(Input& input, double time) override;
    /// True once every line has been fed.
    bool finished() const { return m_next == m_steps.size(); }

private:
    enum class Action : uint8_t {
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        MouseMove,
        MouseDown,
        MouseUp,
        KeyDown,
        KeyUp,
        Text
    };
    struct Step {
        double time;
        Action action;
        int code = 0;
        Vector2 position{0, 0};
        std::string text;
    };
    static void Feed(const Step& step, Input& input);

    std::vector<Step> m_steps;
    size_t m_next = 0;
};

}  // namespace kv::engine
