/*
 * Turns a text script into timed steps and feeds them to Input as the engine's clock reaches them.
 * Parse checks the whole script first and raises an error at the first bad line, so Poll works on
 * complete steps in time order. Poll runs the due steps through Feed until it meets a wait that is
 * not over, and the time a wait took shifts the steps after it. Log waits are answered by a
 * listener that may run on another thread; it shares m_watched with Poll under m_watchMutex, while
 * the steps themselves no longer change once listening starts.
 */
#include "engine/core/input_playback.h"

#include "base/error.h"
#include "base/files.h"
#include "base/text.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

#include <algorithm>

namespace kv::engine {
namespace {

// Begins the message that Poll logs, and lets OnLogLine recognise that message, so both must use
// the same text.
constexpr std::string_view kOwnLines = "the input playback ";

// The words of a line, split at blanks.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < line.size()) {
        at = line.find_first_not_of(" \t", at);
        if (at == std::string_view::npos) break;
        size_t end = line.find_first_of(" \t", at);
        if (end == std::string_view::npos) end = line.size();
        // The words are views into the line, not copies; LineParser::Rest depends on that.
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

// Holds views of the origin and the words, so it must not outlive the text they come from. Word
// indexes count from the time, which is word 0.
class LineParser {
public:
    LineParser(std::string_view origin, size_t number, std::vector<std::string_view> words)
        : m_origin(origin), m_number(number), m_words(std::move(words)) {}

    [[noreturn]] void Fail(std::string_view reason) const { throw Error("{}:{}: {}", m_origin, m_number, reason); }
    void Expect(size_t count) const {
        if (m_words.size() != count) Fail(fmt::format("expected {} words, found {}", count, m_words.size()));
    }
    // Does no range check; Parse checks the number of words before it asks for one.
    std::string_view Word(size_t index) const { return m_words[index]; }
    double Number(size_t index) const {
        auto value = text::ParseNumber(m_words[index]);
        if (!value) Fail(fmt::format("'{}' is not a number", m_words[index]));
        return *value;
    }
    // The upper limit also keeps the cast to int exact.
    int Whole(size_t index) const {
        auto value = text::ParseInt(m_words[index]);
        if (!value || *value < 0 || *value > 1'000'000)
            Fail(fmt::format("'{}' is not a finger or button", m_words[index]));
        return static_cast<int>(*value);
    }
    Vector2 Position(size_t index) const {
        return {static_cast<float>(Number(index)), static_cast<float>(Number(index + 1))};
    }
    // The line from the word at index on, as written.
    std::string Rest(std::string_view line, size_t index) const {
        if (index >= m_words.size()) Fail("expected something to wait for");
        // The distance between the two data pointers is the word's offset, so the line must be the
        // one the words were split from. In "3 wait log server  ready" word 3 starts at offset 11,
        // and the result keeps both blanks between "server" and "ready".
        return std::string(line.substr(static_cast<size_t>(m_words[index].data() - line.data())));
    }

private:
    std::string_view m_origin;
    size_t m_number;
    std::vector<std::string_view> m_words;
};

}  // namespace

std::shared_ptr<InputPlayback> InputPlayback::Load(const std::filesystem::path& file) {
    return Parse(files::Read(file), file.string());
}

std::shared_ptr<InputPlayback> InputPlayback::Parse(std::string_view content, std::string_view origin) {
    auto playback = std::make_shared<InputPlayback>();
    size_t number = 0;
    for (auto& rawLine : text::Split(content, '\n')) {
        // Counted before blank lines and comments are skipped, so that errors name the line as an
        // editor shows it.
        ++number;
        std::string_view line = text::Trim(rawLine);
        if (line.empty() || line.front() == '#') continue;
        auto words = Words(line);
        LineParser parser(origin, number, words);
        if (words.size() < 2) parser.Fail("expected a time and an action");
        // The text branch relies on this starting action; the other branches replace it.
        Step step{parser.Number(0), Action::Text};
        if (step.time < 0) parser.Fail("the time is negative");
        // Poll looks no further than the next step, so a step with an earlier time would be fed
        // late. Equal times are allowed and keep the file's order.
        if (!playback->m_steps.empty() && step.time < playback->m_steps.back().time) parser.Fail("the time goes back");
        const std::string_view device = words[1];
        const std::string_view verb = words.size() > 2 ? words[2] : std::string_view();
        if (device == "text") {
            // The rest of the line after "text" and one blank, kept as written.
            const size_t at = line.find("text") + 4;
            // For "1.5 text  hi" the word ends at offset 8, so the text starts at 9 and is " hi",
            // with the second blank kept. For "1.5 text" offset 9 lies past the end; the minimum
            // brings it back to 8 and the text comes out empty. Blanks at the end of the line are
            // already trimmed off.
            step.text = std::string(line.substr(std::min(line.size(), at + 1)));
            if (step.text.empty()) parser.Fail("text needs something to type");
        } else if (device == "touch" && verb == "cancel") {
            parser.Expect(4);
            step.action = Action::TouchCancel;
            step.code = parser.Whole(3);
        } else if (device == "touch" && (verb == "down" || verb == "move" || verb == "up")) {
            parser.Expect(6);
            step.action = verb == "down" ? Action::TouchDown : verb == "move" ? Action::TouchMove : Action::TouchUp;
            step.code = parser.Whole(3);
            step.position = parser.Position(4);
        } else if (device == "mouse" && verb == "move") {
            parser.Expect(5);
            step.action = Action::MouseMove;
            step.position = parser.Position(3);
        } else if (device == "mouse" && (verb == "down" || verb == "up")) {
            parser.Expect(4);
            step.action = verb == "down" ? Action::MouseDown : Action::MouseUp;
            step.code = parser.Whole(3);
        } else if (device == "wait" && (verb == "object" || verb == "log")) {
            step.action = verb == "object" ? Action::WaitObject : Action::WaitLog;
            step.text = parser.Rest(line, 3);
        } else if (device == "screenshot") {
            parser.Expect(3);
            step.action = Action::Screenshot;
            step.text = std::string(words[2]);
            // The joined path is not kept; the check just decides whether the name is accepted.
            if (!files::SafeJoin(".", step.text))
                parser.Fail(fmt::format("'{}' is no name inside a folder", step.text));
        } else if (device == "quit") {
            parser.Expect(2);
            step.action = Action::Quit;
        } else if (device == "key" && (verb == "down" || verb == "up")) {
            parser.Expect(4);
            // Lowered because KeyFromName compares exactly, so "Escape" works in a script too.
            auto key = KeyFromName(text::ToLowerAscii(words[3]));
            if (!key) parser.Fail(fmt::format("no key is named '{}'", words[3]));
            step.action = verb == "down" ? Action::KeyDown : Action::KeyUp;
            step.code = static_cast<int>(*key);
        } else {
            parser.Fail(fmt::format("unknown action '{} {}'", device, verb));
        }
        playback->m_steps.push_back(std::move(step));
    }
    const bool waitsForLog = std::any_of(playback->m_steps.begin(), playback->m_steps.end(),
                                         [](const Step& step) { return step.action == Action::WaitLog; });
    if (waitsForLog) {
        // Captures a plain pointer, because a shared one held by the listener could keep the
        // playback alive through its own token.
        playback->m_logToken =
            log::Listen([raw = playback.get()](log::Level, std::string_view line) { raw->OnLogLine(line); });
    }
    // Covers a script that opens with waits, before any step has been fed.
    playback->WatchLogWaitsFrom(0);
    return playback;
}

void InputPlayback::Poll(Input& input, double time) {
    // The small tolerance lets a step through when rounding leaves the clock just short of its
    // time. One call may feed several steps.
    while (m_next < m_steps.size() && m_steps[m_next].time + m_delay <= time + 1e-9) {
        const Step& step = m_steps[m_next];
        if (IsWait(step)) {
            if (!WaitIsOver(m_next)) {
                // Logged once per wait, as m_waiting stays true until the wait is over.
                if (!m_waiting) log::Info("{}waits for {}", kOwnLines, WaitText(step));
                m_waiting = true;
                return;
            }
            m_waiting = false;
            // Assigned, not added, because the difference already contains the earlier waits. A
            // wait at 2.0 that ends at 5.5 gives 3.5, so a step at 3.0 is due at 6.5. If a second
            // wait at 4.0 ends at 9.0, the delay becomes 5.0.
            m_delay = time - step.time;
            // The watch list is left alone here, so a following log wait keeps an answer that has
            // already been seen.
            ++m_next;
        } else {
            Feed(step, input);
            // Watching starts right after the feed, not when the wait falls due, so an early
            // answer is not missed.
            WatchLogWaitsFrom(++m_next);
        }
    }
}

// While m_waiting is true, m_next is the index of the wait that Poll stopped at, so it is in
// range.
std::string InputPlayback::waitingFor() const { return m_waiting ? WaitText(m_steps[m_next]) : std::string(); }

std::string InputPlayback::WaitText(const Step& step) {
    return fmt::format("{} {}", step.action == Action::WaitObject ? "object" : "log", step.text);
}

bool InputPlayback::IsWait(const Step& step) {
    return step.action == Action::WaitObject || step.action == Action::WaitLog;
}

bool InputPlayback::WaitIsOver(size_t index) {
    const Step& step = m_steps[index];
    if (step.action == Action::WaitObject) return SceneObject::Find(step.text) != nullptr;
    std::lock_guard lock(m_watchMutex);
    for (auto& watched : m_watched)
        if (watched.step == index) return watched.seen;
    return false;
}

// Log waits see the lines written since the last step before them that is not a wait was fed, so that an answer
// that came early counts, and so do answers that came together for waits in a row.
void InputPlayback::WatchLogWaitsFrom(size_t index) {
    std::lock_guard lock(m_watchMutex);
    m_watched.clear();
    // Object waits do not end the run. With log, object and log waits at steps 1 to 3 and a key at
    // step 4, steps 1 and 3 are watched.
    for (size_t at = index; at < m_steps.size() && IsWait(m_steps[at]); ++at)
        if (m_steps[at].action == Action::WaitLog) m_watched.push_back({at, false});
}

void InputPlayback::OnLogLine(std::string_view line) {
    if (line.starts_with(kOwnLines)) return;  // "waits for TEXT" holds the text it waits for
    std::lock_guard lock(m_watchMutex);
    // A line matches when it contains the text anywhere, and one line may answer several waits.
    for (auto& watched : m_watched)
        if (line.find(m_steps[watched.step].text) != std::string_view::npos) watched.seen = true;
}

// Input calls just queue events here; BeginFrame applies them after it has polled its sources.
void InputPlayback::Feed(const Step& step, Input& input) {
    switch (step.action) {
        case Action::TouchDown: input.BeginTouch(step.code, step.position); break;
        case Action::TouchMove: input.MoveTouch(step.code, step.position); break;
        case Action::TouchUp: input.EndTouch(step.code, step.position); break;
        case Action::TouchCancel: input.CancelTouch(step.code); break;
        case Action::MouseMove: input.MoveMouse(step.position); break;
        case Action::MouseDown: input.PressMouseButton(step.code); break;
        case Action::MouseUp: input.ReleaseMouseButton(step.code); break;
        case Action::KeyDown: input.PressKey(static_cast<Key>(step.code)); break;
        case Action::KeyUp: input.ReleaseKey(static_cast<Key>(step.code)); break;
        case Action::Text: input.AddText(step.text); break;
        case Action::Screenshot: m_screenshots.push_back(step.text); break;
        case Action::Quit: Engine::Current().Quit(); break;
        case Action::WaitObject:
        case Action::WaitLog: break;  // Poll holds the steps after a wait
    }
}

}  // namespace kv::engine
