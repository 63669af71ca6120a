// The same picture in a real window, on a virtual X server of its own; skipped when none can be started.
#include "engine/render/window.h"
#include "engine/core/input.h"
#include "render_fixture.h"
#include "virtual_display.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace kv::testing {
namespace {

using namespace engine;

EngineOptions Windowed() {
    EngineOptions options;
    // Not headless, so the engine draws each frame into a window without waiting for a pixel to be
    // read.
    options.headless = false;
    options.fixedStep = true;
    options.width = 200;
    options.height = 150;
    return options;
}

// Bases are built in the order they are listed, so DISPLAY is set before RenderTest makes the
// engine. Swapping them would start the engine without the virtual display.
class WindowTest : public WithDisplay, public RenderTest {
protected:
    WindowTest() : RenderTest(Windowed()) {}
};

TEST_F(WindowTest, TheSceneShowsInARealWindow) {
#ifdef KV_THREAD_SANITIZER
    GTEST_SKIP() << "the thread checker cannot follow the window system's own locks";
#endif
    // The fixture, engine included, is already built at this point, so only the body of the test
    // is skipped.
    if (!m_display.running()) GTEST_SKIP() << "no X server can be started here";
    auto& camera = MakeCamera({0, 3, -6}, {0, 0, 0});
    camera.backgroundColor = {0.2f, 0.3f, 0.5f, 1};
    MakeSun({50, 30, 0}, LightShadows::Hard);
    MakeMesh("ground", Mesh::Plane(10), MakeMaterial("ShaderLevel/Moblie/DiffuseColor", {0.8f, 0.8f, 0.8f, 1}),
             {0, 0, 0});
    MakeMesh("box", Mesh::Cube(1),
             MakeMaterial("ShaderLevel/SL_Charactor/SL_8_DiffuseAlphaTest", {0.9f, 0.3f, 0.1f, 1}), {0, 0.5f, 0});
    for (int i = 0; i < 3; ++i) m_engine->RunFrame();

    ASSERT_TRUE(system().window()) << "a window was opened for drawing";
    EXPECT_TRUE(system().window()->shown());
    EXPECT_EQ(system().window()->width(), 200);
    EXPECT_EQ(system().stats().framesDrawn, 3) << "a window draws every frame";
    // The middle of the box's front face: it is centred at height 0.5 and reaches to z = -0.5.
    Vector3 box = camera.WorldToScreenPoint({0, 0.5f, -0.5f});
    Color color = Pixel(static_cast<int>(box.x), static_cast<int>(box.y));
    EXPECT_GT(color.r, color.b + 0.2f) << "the box";
    // Row 148 of 150, counted from the bottom, is close to the top edge, above the ground.
    EXPECT_NEAR(Pixel(2, 148).b, 0.5f, 0.01f) << "the sky";
    SavePicture("window");

    // The pointer, moved over the window by the X server, reaches the engine's input counted from the bottom.
    std::string move = "xdotool search --name Korvalesta mousemove --window %1 --sync 50 40 >/dev/null 2>&1";
    // A failure, such as xdotool not being installed, leaves out the pointer check and lets the
    // rest of the test run.
    if (std::system(move.c_str()) == 0) {
        // The X server counts rows from the top and the engine from the bottom, so row 40 of 150
        // becomes 109.
        const Vector3 expected(50, 150 - 1 - 40, 0);
        // The event reaches the window some time after the move, so frames are run for up to 20 *
        // 20 ms until it shows.
        for (int i = 0; i < 20 && m_engine->input().mousePosition() != expected; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            m_engine->RunFrame();
        }
        EXPECT_EQ(m_engine->input().mousePosition(), expected);
    }

    system().SetResolution(120, 90, false);
    m_engine->RunFrame();
    EXPECT_EQ(system().window()->width(), 120) << "the window follows the resolution";
    EXPECT_EQ(m_engine->device().screenWidth(), 120);
}

/// What the application pause handler heard.
class PauseLog final : public Component {
public:
    void OnApplicationPause(bool paused) override { heard.push_back(paused); }
    std::vector<bool> heard;
};

// Queues an event as if the system had sent it; the next frame picks it up. The application events
// carry no window event, hence the default of 0.
void Push(Uint32 type, Uint8 windowEvent = 0) {
    SDL_Event event{};
    event.type = type;
    event.window.event = windowEvent;
    SDL_PushEvent(&event);
}

TEST_F(WindowTest, MinimisingOrABackgroundPausesAndTheScreenStaysAwakeWhenAsked) {
#ifdef KV_THREAD_SANITIZER
    GTEST_SKIP() << "the thread checker cannot follow the window system's own locks";
#endif
    if (!m_display.running()) GTEST_SKIP() << "no X server can be started here";
    MakeCamera({0, 3, -6}, {0, 0, 0});
    auto& log = SceneObject::Create("listener").AddComponent<PauseLog>();
    m_engine->RunFrame();
    ASSERT_TRUE(system().window());

    const struct {
        Uint32 type;
        Uint8 windowEvent;
        bool paused;
    } steps[] = {
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, true},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, false},
        {SDL_APP_WILLENTERBACKGROUND, 0, true},
        {SDL_APP_DIDENTERFOREGROUND, 0, false},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, true},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MAXIMIZED, false},
    };
    std::vector<bool> expected;
    for (const auto& step : steps) {
        Push(step.type, step.windowEvent);
        m_engine->RunFrame();
        expected.push_back(step.paused);
        EXPECT_EQ(m_engine->input().paused(), step.paused) << "after event " << step.type;
    }
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED);  // restoring what is not minimised is no news
    m_engine->RunFrame();
    // Compares the whole sequence, so a repeated or missing call to the handler fails too, which
    // the check of paused() in the loop would not notice.
    EXPECT_EQ(log.heard, expected);

    // SDL 2 turns the screen saver off by default, so finding it enabled shows that the engine
    // turned it on again.
    EXPECT_TRUE(SDL_IsScreenSaverEnabled()) << "the screen sleeps as the system says";
    m_engine->device().SetKeepScreenAwake(true);
    m_engine->RunFrame();
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    m_engine->device().SetKeepScreenAwake(false);
    m_engine->RunFrame();
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

}  // namespace
}  // namespace kv::testing
