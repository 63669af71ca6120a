#pragma once

#include "base/log.h"
#include "engine/core/input.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kv::engine {

/// Plays timed touches, mouse actions, keys and text from a small text file (the format is in docs/input.md), as
/// if a player made them: each line is fed in the first frame whose unscaled time has reached its time. A wait step
/// holds the lines after it until a scene object is there or a log line was written, and moves their times on by
/// as long as it waited, so that a recorded tour keeps in step with servers that answer in their own time. A
/// screenshot step asks for the frame's picture, which whoever draws takes with TakeScreenshots; a quit step ends
/// the run.
class InputPlayback final : public InputSource {
public:
    /// Reads a playback file; raises kv::Error naming the file and line of the first bad line.
    static std::shared_ptr<InputPlayback> Load(const std::filesystem::path& file);
    /// Parses playback text; `origin` names it in errors.
    static std::shared_ptr<InputPlayback> Parse(std::string_view text, std::string_view origin);

    void Poll(Input& input, double time) override;
    /// True once every line has been fed.
    bool finished() const { return m_next == m_steps.size(); }
    /// What the playback waits for now, as its file says it; empty when it is not waiting.
    std::string waitingFor() const;
    /// The names of the screenshots asked for since the last call, in the order asked.
    std::vector<std::string> TakeScreenshots() { return std::exchange(m_screenshots, {}); }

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
        Text,
        WaitObject,
        WaitLog,
        Screenshot,
        Quit
    };
    struct Step {
        double time;
        Action action;
        int code = 0;
        Vector2 position{0, 0};
        std::string text;
    };
    void Feed(const Step& step, Input& input);
    static bool IsWait(const Step& step);
    bool WaitIsOver(size_t index);
    static std::string WaitText(const Step& step);
    void WatchLogWaitsFrom(size_t index);
    void OnLogLine(std::string_view line);

    std::vector<Step> m_steps;
    size_t m_next = 0;
    double m_delay = 0;      // how long the waits so far held the steps after them
    bool m_waiting = false;  // the next step is a wait that was due and is not over
    std::vector<std::string> m_screenshots;
    std::mutex m_watchMutex;  // the log may write from any thread
    struct WatchedLine {
        size_t step;  // a log wait among the waits right after the last step fed
        bool seen;
    };
    std::vector<WatchedLine> m_watched;
    log::ListenerToken m_logToken;  // only while the file has log waits; last, so that it goes first
};

}  // namespace kv::engine
