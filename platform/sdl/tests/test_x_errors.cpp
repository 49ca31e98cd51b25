// X errors of the real window, on an Xvfb of the test's own: a drag source closed before Nubo's
// answer reaches it leaves the program running, Nubo's window destroyed by another program ends it
// as a close does, and an X server that dies runs the program's save before the process ends. Each
// case runs in a child process, which Xlib's own handlers would end; skipped where Xvfb is not
// installed.

// Before Xlib's headers, whose None macro would replace a name of it.
#include <gtest/gtest.h>

#include <cstdio>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"

namespace {

// A private X server on a free display; `display` stays empty when it cannot start.
struct Server {
    pid_t pid = -1;
    std::string display;

    Server() {
        int fds[2];
        if (pipe(fds) != 0) return;
        std::fflush(stdout);
        std::fflush(stderr);
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1), dup2(quiet, 2);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The number comes as a line, maybe in more than one piece; nothing when the server fails.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (pid > 0 && poll(&p, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        if (c == '\n' && !number.empty()) display = ":" + number;
        close(fds[0]);
    }
    ~Server() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
};

// How a child process ended and what it wrote.
struct Ending {
    int status = -1;  // exit status, -1 when killed by a signal or timed out
    std::string out, err;
    // Lines of standard error holding `word`.
    std::vector<std::string> lineswith(const std::string& word) const {
        std::vector<std::string> found;
        std::istringstream in(err);
        for (std::string line; std::getline(in, line);)
            if (line.find(word) != std::string::npos) found.push_back(line);
        return found;
    }
};

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs `body` in a child process on `display`; its return value is the exit status.
Ending inchild(const std::string& display, const std::function<int()>& body) {
    char out[] = "/tmp/nubo-xerrors-out-XXXXXX", err[] = "/tmp/nubo-xerrors-err-XXXXXX";
    const int fo = mkstemp(out), fe = mkstemp(err);
    // What the test runner has not written yet would be written again by the child.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fo, 1), dup2(fe, 2);
        setenv("DISPLAY", display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
        _exit(body());
    }
    Ending e;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            status = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (status != -1 && WIFEXITED(status)) e.status = WEXITSTATUS(status);
    e.out = slurp(out), e.err = slurp(err);
    close(fo), close(fe);
    unlink(out), unlink(err);
    return e;
}

// One pass as the program makes it: a frame drawn and shown, then the input taken.
void pass() {
    plat::setclearcolour(150, 150, 150);
    plat::clearframe();
    plat::setcolour(170, 170, 140);
    plat::fillrect(10, 10, 50, 20);
    plat::showframe(false);
    plat::pollsystem();
}

// Nubo's window, open and drawn: its X connection and window.
bool openwindow(Display*& display, Window& window) {
    plat::startservices();
    plat::openwindow(200, 100);
    pass();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    SDL_Window* w = SDL_GL_GetCurrentWindow();
    if (!w || !SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    window = info.info.x11.window;
    return true;
}

// A client message of the drag-and-drop protocol from another client to `to`.
void senddnd(Display* from, Window to, const char* kind, std::initializer_list<long> data) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = to;
    e.xclient.format = 32;
    e.xclient.message_type = XInternAtom(from, kind, False);
    int i = 0;
    for (long v : data) e.xclient.data.l[i++] = v;
    XSendEvent(from, to, False, NoEventMask, &e);
}

class XErrors : public ::testing::Test {
protected:
    void SetUp() override {
        if (server.display.empty()) GTEST_SKIP() << "no Xvfb to run the window on";
    }
    Server server;
};

TEST_F(XErrors, ADragSourceClosedBeforeTheAnswerLeavesTheProgramRunning) {
    const Ending e = inchild(server.display, [&] {
        Display* own = nullptr;
        Window window = 0;
        if (!openwindow(own, window)) return 10;
        Display* other = XOpenDisplay(server.display.c_str());
        if (!other) return 11;
        const Window source = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 1, 1, 0, 0, 0);
        XDestroyWindow(other, source);
        const long uris = static_cast<long>(XInternAtom(other, "text/uri-list", False));
        const long copy = static_cast<long>(XInternAtom(other, "XdndActionCopy", False));
        senddnd(other, window, "XdndEnter", {static_cast<long>(source), 5L << 24, uris});
        senddnd(other, window, "XdndPosition", {static_cast<long>(source), 0, (50L << 16) | 50, CurrentTime, copy});
        XSync(other, False);  // both are on their way to Nubo
        // Each pass takes the messages or answers them; the sync brings the server's error back.
        for (int i = 0; i < 3; i++) {
            pass();
            XSync(own, False);
        }
        pass();
        return plat::quitrequested() ? 12 : 0;
    });
    EXPECT_EQ(e.status, 0) << e.err;
    const std::vector<std::string> told = e.lineswith("X error");
    ASSERT_EQ(told.size(), 1u) << e.err;
    EXPECT_EQ(told[0].rfind("nubo platform: X error BadWindow", 0), 0u) << told[0];
    EXPECT_NE(told[0].find("on X_SendEvent"), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("Nubo goes on"), std::string::npos) << told[0];
    EXPECT_TRUE(e.lineswith("X Error of failed request").empty()) << e.err;
}

TEST_F(XErrors, TheWindowDestroyedByAnotherProgramEndsItAsAClose) {
    // As `xdotool windowclose` does: the program must end, saving, not run on with no window.
    const Ending e = inchild(server.display, [&] {
        Display* own = nullptr;
        Window window = 0;
        if (!openwindow(own, window)) return 10;
        Display* other = XOpenDisplay(server.display.c_str());
        if (!other) return 11;
        // While the loop waits for input, as it mostly does: the quit asked for then wakes the wait
        // through SDL's second connection to the server, whose message finds no window.
        std::thread destroyer([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            XDestroyWindow(other, window);
            XSync(other, False);
        });
        for (int i = 0; i < 20 && !plat::quitrequested(); i++) plat::waitinput(250);
        destroyer.join();
        if (!plat::quitrequested()) return 12;
        // SDL closes its connections as the program's end does: the errors still on their way come
        // in then. Not plat::endprogram itself: exit() would run the leak checker of a sanitizer
        // build in this child.
        SDL_Quit();
        return 0;
    });
    EXPECT_EQ(e.status, 0) << e.err;
    EXPECT_FALSE(e.lineswith("Nubo's window is gone, Nubo ends").empty()) << e.err;
    EXPECT_TRUE(e.lineswith("X Error of failed request").empty()) << e.err;
}

// The program's save: says so on standard output, once per call.
void save() {
    const char line[] = "saved\n";
    if (write(1, line, sizeof line - 1) < 0) _exit(20);
}

TEST_F(XErrors, AServerThatDiesEndsTheProgramAfterItsSave) {
    const pid_t xserver = server.pid;
    const Ending e = inchild(server.display, [&] {
        Display* own = nullptr;
        Window window = 0;
        if (!openwindow(own, window)) return 10;
        plat::onemergencyend(save);
        kill(xserver, SIGKILL);
        // The program draws and waits on; the connection's end is found in one of these passes.
        for (int i = 0; i < 500; i++) {
            pass();
            plat::waitinput(10);
        }
        return 12;
    });
    EXPECT_EQ(e.status, 1) << e.err;
    EXPECT_EQ(e.out, "saved\n");
    EXPECT_EQ(e.lineswith("nubo platform: the connection to the X server is lost; Nubo saves and ends").size(), 1u)
        << e.err;
    EXPECT_TRUE(e.lineswith("X connection").empty()) << e.err;  // Xlib's own word, then exit(1) unsaved
}

}  // namespace
