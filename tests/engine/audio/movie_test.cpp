/*
 * Plays generated Theora movies on an engine with a fixed step of 1/30 s and checks which movie
 * frame is visible after each engine frame. PlayWatched starts a movie whose end callback records
 * into the fixture's run, and RunUntilEnd advances the engine and collects frame numbers. Tests
 * that play several movies reset run before each one. Other cases cover touch cancelling, damaged
 * data, files on disk and fitting the picture to the screen.
 */
#include "engine/audio/movie_player.h"

#include "base/files.h"
#include "engine/core/engine.h"
#include "sound_files.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

using namespace kv::engine;
using kv::testing::Rgb;

namespace {

const Rgb kColours[] = {{220, 30, 30}, {30, 200, 40}, {40, 40, 210}, {240, 240, 240}};

// The colours repeat every four frames, so frame 5 looks like frame 1.
Rgb ColourOf(int frame) { return kColours[frame % 4]; }

std::string Movie(int frames, int framesPerSecond, int width = 40, int height = 24) {
    return kv::testing::TheoraMovie(frames, framesPerSecond, width, height, ColourOf);
}

/// Runs frames until the movie ends (at most a limit), noting the frame numbers shown in each.
struct Watched {
    std::vector<int64_t> shown;
    int ends = 0;
    // Holds the engine's running frame count, not one relative to the movie, so tests subtract the
    // count taken before Play.
    int endedAtFrame = -1;
};

class MoviePlayback : public ::testing::Test {
protected:
    // The callback counts its calls instead of setting a flag, so a second call for the same movie
    // shows up.
    void PlayWatched(std::string bytes, bool cancelOnTouch = true) {
        MoviePlayer::Current().Play(
            "intro", std::move(bytes),
            [this] {
                ++run.ends;
                run.endedAtFrame = static_cast<int>(engine.time().frameCount());
            },
            cancelOnTouch);
    }
    void RunUntilEnd(int limit = 200) {
        auto& player = MoviePlayer::Current();
        // The first picture is available as soon as Play returns, so it is noted before the engine
        // runs. A 12-frame movie at 30 fps thus gives one entry here and 11 in the loop; the 12th
        // engine frame ends it and adds none.
        if (auto* frame = player.frame()) run.shown.push_back(frame->index);
        for (int i = 0; i < limit && player.isPlaying(); ++i) {
            engine.RunFrame();
            if (auto* frame = player.frame()) run.shown.push_back(frame->index);
        }
    }

    Engine engine{EngineOptions{.headless = true, .fixedStep = true}};
    Watched run;
};

}  // namespace

TEST_F(MoviePlayback, EachFrameHasItsTimeOnTheEnginesClockAndTheEndIsCalledOnce) {
    const struct {
        int frames, framesPerSecond;
        int engineFrames;  // until the end callback
        int repeats;       // engine frames that show each movie frame
    } cases[] = {{12, 30, 12, 1}, {6, 15, 12, 2}, {1, 30, 1, 1}, {5, 10, 15, 3}};
    for (auto [frames, framesPerSecond, engineFrames, repeats] : cases) {
        SCOPED_TRACE(::testing::Message() << frames << " frames at " << framesPerSecond << " fps");
        run = {};
        const int64_t start = engine.time().frameCount();
        PlayWatched(Movie(frames, framesPerSecond));
        RunUntilEnd();
        EXPECT_EQ(run.ends, 1);
        EXPECT_EQ(run.endedAtFrame - start, engineFrames);
        ASSERT_EQ(run.shown.size(), static_cast<size_t>(frames * repeats));
        // Integer division maps engine frames to pictures: with three repeats, entries 0 to 2
        // expect picture 0 and entry 3 expects picture 1.
        for (size_t i = 0; i < run.shown.size(); ++i) EXPECT_EQ(run.shown[i], static_cast<int64_t>(i) / repeats);
        EXPECT_EQ(MoviePlayer::Current().framesShown(), frames);
        EXPECT_EQ(MoviePlayer::Current().frame(), nullptr);
    }
}

TEST_F(MoviePlayback, FramesArrivePictureSizedInTheirColours) {
    // Theora codes whole blocks of 16 by 16, so a picture of 40 by 24 is stored as 48 by 32. The
    // player has to deliver the picture area without that padding.
    PlayWatched(Movie(4, 30, 40, 24));
    auto& player = MoviePlayer::Current();
    for (int k = 0; k < 4; ++k) {
        const MovieFrame* frame = player.frame();
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(frame->width, 40);
        ASSERT_EQ(frame->height, 24);
        ASSERT_EQ(frame->rgba.size(), 40u * 24 * 4);
        const Rgb want = ColourOf(k);
        // Looks at the first pixel, the start of the middle row (byte 1,920 of 3,840) and the last
        // pixel, which would show padding or a wrong row length.
        for (size_t at : {size_t{0}, frame->rgba.size() / 2, frame->rgba.size() - 4}) {
            // Theora is lossy and stores luma and chroma instead of RGB, so colours come back only
            // approximately; alpha is not part of the movie and must be exactly 255.
            EXPECT_NEAR(frame->rgba[at], want.r, 12) << "frame " << k;
            EXPECT_NEAR(frame->rgba[at + 1], want.g, 12) << "frame " << k;
            EXPECT_NEAR(frame->rgba[at + 2], want.b, 12) << "frame " << k;
            EXPECT_EQ(frame->rgba[at + 3], 255);
        }
        engine.RunFrame();
    }
}

TEST_F(MoviePlayback, ATouchCancelsTheMovieUnlessItMayNotBeSkipped) {
    for (bool cancelOnTouch : {true, false}) {
        run = {};
        PlayWatched(Movie(30, 30), cancelOnTouch);
        for (int i = 0; i < 5; ++i) engine.RunFrame();
        // The touch starts before the frame that should notice it and ends after it, so no finger
        // is still down when the next movie starts.
        engine.input().BeginTouch(0, {100, 100});
        engine.RunFrame();
        engine.input().EndTouch(0, {100, 100});
        EXPECT_EQ(MoviePlayer::Current().isPlaying(), !cancelOnTouch);
        EXPECT_EQ(run.ends, cancelOnTouch ? 1 : 0);
        // A cancelled movie has already ended, so this does nothing and shows that the callback is
        // not repeated. The other movie plays out and makes its single call here.
        RunUntilEnd();
        EXPECT_EQ(run.ends, 1);
    }
}

TEST_F(MoviePlayback, ADamagedOrMissingMovieLogsOneLineAndEndsAtOnce) {
    const std::string good = kv::testing::TheoraMovie(20, 30, 64, 48, ColourOf, 60);
    std::string garbled = good;
    // Changes every 97th byte of the second half, leaving the headers and early frames readable.
    for (size_t i = good.size() / 2; i < good.size(); i += 97) garbled[i] = static_cast<char>(garbled[i] ^ 0x33);
    const struct {
        const char* what;
        std::string bytes;
        // Zero means the end comes inside Play, before an engine frame runs; -1 means somewhere
        // during playback.
        int framesBeforeEnd;  // the damage is found when decoding reaches it
    } cases[] = {{"empty", "", 0},
                 {"not a movie", "this is no movie at all", 0},
                 {"a sound, not a video", kv::testing::VorbisFile(kv::testing::Sine(300, 0.2, 22050), 1, 22050), 0},
                 {"cut inside the headers", good.substr(0, 100), 0},
                 {"cut after some frames", good.substr(0, good.size() * 2 / 3), -1},
                 {"garbled in the middle", garbled, -1}};
    for (auto& [what, bytes, framesBeforeEnd] : cases) {
        SCOPED_TRACE(what);
        run = {};
        kv::testing::LogCapture log;
        const int64_t start = engine.time().frameCount();
        PlayWatched(bytes);
        if (framesBeforeEnd == 0) {
            EXPECT_EQ(run.ends, 1) << "ends at once";
            EXPECT_FALSE(MoviePlayer::Current().isPlaying());
        }
        RunUntilEnd();
        EXPECT_EQ(run.ends, 1);
        // The undamaged movie has 20 frames at 30 fps and would take 20 engine frames, so a
        // smaller number proves that the damage cut it short.
        EXPECT_LT(run.endedAtFrame - start, 20) << "ends before the whole movie's time";
        if (framesBeforeEnd < 0) {
            EXPECT_GT(run.shown.size(), 1u) << "the frames before the damage show";
        }
        // One movie may log only one error, even though the garbled one is damaged in many places.
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("'intro'"), std::string::npos) << log.Errors()[0];
    }
}

TEST_F(MoviePlayback, AFileOutsideTheFolderCountsAsMissing) {
    // The process id keeps test runs at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("kv-movie-" + std::to_string(::getpid()));
    kv::files::WriteReplacing(folder / "cg" / "intro.ogv", Movie(3, 30));
    int ends = 0;
    MoviePlayer::Current().PlayFile(folder, "cg/intro.ogv", [&] { ++ends; });
    EXPECT_TRUE(MoviePlayer::Current().isPlaying());
    for (int i = 0; i < 3; ++i) engine.RunFrame();
    EXPECT_EQ(ends, 1);
    // One path climbs out of the folder, one is absolute and one is simply absent. Joining an
    // absolute path with std::filesystem drops the folder in front of it, so a plain join would
    // not keep the second inside.
    for (const char* path : {"../intro.ogv", "/etc/passwd", "cg/missing.ogv"}) {
        kv::testing::LogCapture log;
        MoviePlayer::Current().PlayFile(folder, path, [&] { ++ends; });
        EXPECT_FALSE(MoviePlayer::Current().isPlaying()) << path;
        EXPECT_EQ(log.Errors().size(), 1u) << path;
    }
    // One call comes from the movie that played and one from each of the three refused paths,
    // since a failed start also reports its end.
    EXPECT_EQ(ends, 4);
    std::filesystem::remove_all(folder);
}

TEST(MovieFit, ThePictureKeepsItsAspectRatioCentredOnTheScreen) {
    using Rect = MoviePlayer::Rect;
    // The smaller of the two scale factors wins and the rest is split evenly: 640 by 480 on 1280
    // by 720 scales by min(2, 1.5) = 1.5 to 960 by 720, leaving (1280 - 960) / 2 = 160 on the
    // left. A zero size for picture or screen gives an empty rectangle.
    const struct {
        int pw, ph, sw, sh;
        Rect fit;
    } cases[] = {{640, 480, 1280, 720, {160, 0, 960, 720}},
                 {1920, 1080, 1280, 720, {0, 0, 1280, 720}},
                 {1280, 720, 800, 800, {0, 175, 800, 450}},
                 {100, 100, 300, 200, {50, 0, 200, 200}},
                 {0, 480, 1280, 720, {}},
                 {640, 480, 0, 0, {}}};
    for (auto [pw, ph, sw, sh, fit] : cases)
        EXPECT_EQ(MoviePlayer::FitToScreen(pw, ph, sw, sh), fit) << pw << "x" << ph << " on " << sw << "x" << sh;
}
