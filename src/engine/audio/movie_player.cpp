/*
 * Plays a movie by decoding, at the start of each engine frame, up to the picture due at the
 * elapsed unscaled time. A non-null m_decoder is what "playing" means: Play() creates it and
 * Finish() drops it. The last frame, a touch, Stop(), a replacement and errors lead to Finish(),
 * which hands the end callback out once, so a caller waiting for the end goes on even when the
 * movie cannot be played.
 */
#include "engine/audio/movie_player.h"

#include "base/error.h"
#include "base/files.h"
#include "base/log.h"
#include "engine/audio/movie_decoder.h"
#include "engine/core/engine.h"

#include <cmath>

namespace kv::engine {

MoviePlayer::MoviePlayer() {
    m_hook = Engine::Current().AddFrameHook(Engine::FramePoint::BeginFrame, [this] { BeginFrame(); });
}

MoviePlayer::~MoviePlayer() {
    if (Engine::Running()) Engine::Current().RemoveFrameHook(m_hook);
}

MoviePlayer& MoviePlayer::Current() { return Engine::Current().Service<MoviePlayer>(); }

void MoviePlayer::Play(std::string name, std::string bytes, EndCallback onEnd, bool cancelOnTouch) {
    if (isPlaying()) Finish();
    m_name = std::move(name);
    m_onEnd = std::move(onEnd);
    m_cancelOnTouch = cancelOnTouch;
    m_elapsed = 0;
    m_framesShown = 0;
    try {
        m_decoder = std::make_unique<MovieDecoder>(std::move(bytes));
        // Decoding the first frame here shows it without waiting for BeginFrame(), and turns a
        // movie without frames into an error.
        if (!m_decoder->Next()) throw Error("it holds no frame");
        ShowLatest();
    } catch (const std::exception& e) {
        log::Error("the movie '{}' cannot be played: {}", m_name, e.what());
        Finish();
    }
}

void MoviePlayer::PlayFile(const std::filesystem::path& folder, std::string_view path, EndCallback onEnd,
                           bool cancelOnTouch) {
    auto full = files::SafeJoin(folder, path);
    auto bytes = full ? files::TryRead(*full) : std::nullopt;
    if (!bytes) {
        if (isPlaying()) Finish();
        m_name = std::string(path);
        log::Error("the movie '{}' cannot be played: there is no such file", m_name);
        m_onEnd = std::move(onEnd);
        m_framesShown = 0;
        Finish();
        return;
    }
    Play(std::string(path), std::move(*bytes), std::move(onEnd), cancelOnTouch);
}

void MoviePlayer::Stop() {
    if (isPlaying()) Finish();
}

void MoviePlayer::BeginFrame() {
    if (!isPlaying()) return;
    // Checked before time advances, so a cancelled movie decodes nothing more.
    if (m_cancelOnTouch && Touched()) {
        Finish();
        return;
    }
    m_elapsed += Engine::Current().time().unscaledDeltaTime();
    try {
        if (!CatchUp()) {
            Finish();
            return;
        }
    } catch (const std::exception& e) {
        log::Error("the movie '{}' stops: {}", m_name, e.what());
        Finish();
        return;
    }
    ShowLatest();
}

bool MoviePlayer::Touched() const {
    auto& input = Engine::Current().input();
    if (input.GetMouseButtonDown(0)) return true;
    for (auto& touch : input.touches())
        if (touch.phase == TouchPhase::Began) return true;
    return false;
}

bool MoviePlayer::CatchUp() {
    // A small allowance keeps the fixed step's 1/30 s, summed in floats, from falling just short of a frame.
    const auto due = static_cast<int64_t>(std::floor(m_elapsed * m_decoder->frameRate() + 1e-4));
    // Late frames are decoded but not shown, as each builds on those before it. With ten frames,
    // numbered 0 to 9, the movie ends when frame 10 falls due, which gives the last one its full
    // time.
    while (m_decoder->frameIndex() < due)
        if (!m_decoder->Next()) return false;
    return true;
}

void MoviePlayer::ShowLatest() {
    // When the engine runs faster than the movie, the same frame stays due and the conversion is
    // skipped. Finish() sets the index to -1, so frame 0 of the next movie is converted.
    if (m_frame.index == m_decoder->frameIndex() && !m_frame.rgba.empty()) return;
    m_decoder->ToRgba(m_frame.rgba);
    m_frame.width = m_decoder->width();
    m_frame.height = m_decoder->height();
    m_frame.index = m_decoder->frameIndex();
    ++m_framesShown;
}

void MoviePlayer::Finish() {
    m_decoder.reset();
    m_frame.index = -1;
    // Moved out and cleared before the call, with the decoder already gone, so the callback sees
    // isPlaying() false and cannot run a second time.
    auto onEnd = std::move(m_onEnd);
    m_onEnd = nullptr;
    if (!onEnd) return;
    try {
        onEnd();
    } catch (const std::exception& e) {
        log::Error("the end of the movie '{}' failed: {}", m_name, e.what());
    }
}

// A 640x480 picture on a 1920x1080 screen compares 921,600 with 691,200: the height fills the
// screen, the width is 691,200 / 480 = 1440, and x is 240. A size of zero or less gives an empty
// rectangle.
MoviePlayer::Rect MoviePlayer::FitToScreen(int pictureWidth, int pictureHeight, int screenWidth, int screenHeight) {
    if (pictureWidth <= 0 || pictureHeight <= 0 || screenWidth <= 0 || screenHeight <= 0) return {};
    // Compare the two aspect ratios without rounding: the wider side decides.
    const int64_t byWidth = int64_t{screenWidth} * pictureHeight, byHeight = int64_t{screenHeight} * pictureWidth;
    Rect fit;
    if (byWidth >= byHeight) {
        fit.height = screenHeight;
        fit.width = static_cast<int>(byHeight / pictureHeight);
    } else {
        fit.width = screenWidth;
        fit.height = static_cast<int>(byWidth / pictureWidth);
    }
    fit.x = (screenWidth - fit.width) / 2;
    fit.y = (screenHeight - fit.height) / 2;
    return fit;
}

}  // namespace kv::engine
