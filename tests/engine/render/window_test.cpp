// The same picture in a real window, on a virtual X server of its own; skipped when none can be started.
#include "engine/render/window.h"
#include "engine/core/input.h"
#include "render_fixture.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace kv::testing {
namespace {

using namespace engine;

/// Runs Xvfb on a free display for as long as it lives.
class VirtualDisplay {
public:
    VirtualDisplay() {
        for (int display = 90 + getpid() % 100; display < 400 && m_pid <= 0; display += 7) {
            std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
            if (access(socket.c_str(), F_OK) == 0) continue;
            std::string name = ":" + std::to_string(display);
            pid_t pid = Spawn(name);
            if (pid <= 0) return;
            for (int i = 0; i < 100 && access(socket.c_str(), F_OK) != 0; ++i) {
                if (waitpid(pid, nullptr, WNOHANG) == pid) {
                    pid = 0;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
            }
            if (pid > 0 && access(socket.c_str(), F_OK) == 0) {
                m_pid = pid;
                setenv("DISPLAY", name.c_str(), 1);
            } else if (pid > 0) {
                kill(pid, SIGTERM);
                waitpid(pid, nullptr, 0);
            }
        }
    }
    ~VirtualDisplay() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    bool running() const { return m_pid > 0; }

private:
    /// Starts the server, silent, and ended with this process however it ends; it must not hold the test's
    /// output open either, or whoever reads it waits for ever.
    static pid_t Spawn(const std::string& name) {
        pid_t pid = fork();
        if (pid != 0) return pid;
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        int quiet = open("/dev/null", O_RDWR);
        dup2(quiet, STDIN_FILENO);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp", nullptr);
        _exit(127);
    }

    pid_t m_pid = 0;
};

EngineOptions Windowed() {
    EngineOptions options;
    options.headless = false;
    options.fixedStep = true;
    options.width = 200;
    options.height = 150;
    return options;
}

/// Holds the display; as the first base it is made before the engine and goes after it (and its window).
struct WithDisplay {
    VirtualDisplay m_display;
};

class WindowTest : public WithDisplay, public RenderTest {
protected:
    WindowTest() : RenderTest(Windowed()) {}
};

TEST_F(WindowTest, TheSceneShowsInARealWindow) {
#ifdef KV_THREAD_SANITIZER
    GTEST_SKIP() << "the thread checker cannot follow the window system's own locks";
#endif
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
    Vector3 box = camera.WorldToScreenPoint({0, 0.5f, -0.5f});
    Color color = Pixel(static_cast<int>(box.x), static_cast<int>(box.y));
    EXPECT_GT(color.r, color.b + 0.2f) << "the box";
    EXPECT_NEAR(Pixel(2, 148).b, 0.5f, 0.01f) << "the sky";
    SavePicture("window");

    // The pointer, moved over the window by the X server, reaches the engine's input counted from the bottom.
    std::string move = "xdotool search --name Korvalesta mousemove --window %1 --sync 50 40 >/dev/null 2>&1";
    if (std::system(move.c_str()) == 0) {
        const Vector3 expected(50, 150 - 1 - 40, 0);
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

}  // namespace
}  // namespace kv::testing
