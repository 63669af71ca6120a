#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>

namespace kv::testing {

/// Runs Xvfb on a free display for as long as it lives; `screen` is its size and depth, as Xvfb reads it.
class VirtualDisplay {
public:
    explicit VirtualDisplay(std::string screen = "640x480x24") : m_screen(std::move(screen)) {
        for (int display = 90 + getpid() % 100; display < 400 && m_pid <= 0; display += 7) {
            std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
            if (access(socket.c_str(), F_OK) == 0) continue;
            std::string name = ":" + std::to_string(display);
            pid_t pid = Spawn(name, m_screen);
            if (pid <= 0) return;
            for (int i = 0; i < 300 && access(socket.c_str(), F_OK) != 0; ++i) {  // nine seconds, on a loaded machine
                if (waitpid(pid, nullptr, WNOHANG) == pid) {
                    pid = 0;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
            }
            if (pid > 0 && access(socket.c_str(), F_OK) == 0) {
                m_pid = pid;
                setenv("DISPLAY", name.c_str(), 1);
                // A display of its own has no session bus. Without an address the window library's message bus
                // client would start one by forking this many-threaded process, which can hang the child.
                setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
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
    static pid_t Spawn(const std::string& name, const std::string& screen) {
        pid_t pid = fork();
        if (pid != 0) return pid;
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        int quiet = open("/dev/null", O_RDWR);
        dup2(quiet, STDIN_FILENO);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", nullptr);
        _exit(127);
    }

    std::string m_screen;
    pid_t m_pid = 0;
};

/// Holds the display; as the first base of a fixture it is made before the engine and goes after it (and its
/// window).
struct WithDisplay {
    VirtualDisplay m_display;
};

}  // namespace kv::testing
