#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kv::engine {

class MovieDecoder;

/// One picture of a movie: RGBA bytes, rows from the top.
struct MovieFrame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    int64_t index = -1;  // the movie's frame number, from 0
};

/// The full-screen movie, one of the engine's services: plays one Ogg Theora movie at a time on the engine's
/// clock (unscaled, so slow motion does not slow it), a frame shown for as long as the movie's rate says, and
/// calls its end callback once when the last frame has had its time, when a touch cancels it, or when it is
/// stopped. The renderer shows frame() over black, placed by FitToScreen. A missing or damaged movie logs one line
/// and ends at once. The movie's sound is not played. Main thread only.
class MoviePlayer {
public:
    using EndCallback = std::function<void()>;

    MoviePlayer();
    MoviePlayer(const MoviePlayer&) = delete;
    ~MoviePlayer();

    /// The running engine's movie player, made on first use.
    static MoviePlayer& Current();

    /// Plays a movie from its file's bytes, ending any that plays. Its first frame shows in this frame.
    void Play(std::string name, std::string bytes, EndCallback onEnd, bool cancelOnTouch = true);
    /// Plays the movie at a relative path inside a folder; a path that would leave the folder counts as missing.
    void PlayFile(const std::filesystem::path& folder, std::string_view path, EndCallback onEnd,
                  bool cancelOnTouch = true);
    /// Ends the movie now, calling its end callback.
    void Stop();

    bool isPlaying() const { return m_decoder != nullptr; }
    /// The picture to show now, or null when no movie plays.
    const MovieFrame* frame() const { return isPlaying() ? &m_frame : nullptr; }
    /// Frames shown of the movie that plays or played last.
    int64_t framesShown() const { return m_framesShown; }

    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;
        friend bool operator==(const Rect&, const Rect&) = default;
    };
    /// Where a picture goes on a screen: as large as fits with its aspect ratio kept, centred.
    static Rect FitToScreen(int pictureWidth, int pictureHeight, int screenWidth, int screenHeight);

private:
    void BeginFrame();
    bool Touched() const;
    /// Decodes up to the frame due at the elapsed time; false once the movie is over.
    bool CatchUp();
    void ShowLatest();
    void Finish();

    int m_hook = 0;
    std::string m_name;
    std::unique_ptr<MovieDecoder> m_decoder;
    EndCallback m_onEnd;
    bool m_cancelOnTouch = true;
    double m_elapsed = 0;
    int64_t m_framesShown = 0;
    MovieFrame m_frame;
};

}  // namespace kv::engine
