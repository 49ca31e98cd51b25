// The clock watch: a real-time timer the kernel cancels whenever the wall clock is set or the
// machine resumes (TFD_TIMER_CANCEL_ON_SET), and inotify on the zone file's folder.
#include "platform/sdl/clock_watch.h"

#include <poll.h>
#include <sys/inotify.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>

namespace sdlbackend {

namespace {

// The thread lives as long as the process: plain values, nothing to destroy at exit.
int timer = -1, zone = -1;
void (*report)() = nullptr;
char zonename[NAME_MAX + 1] = "";
bool started = false;

// Armed at the largest time: it never runs out, it only gets cancelled.
bool arm() {
    itimerspec when{};
    when.it_value.tv_sec = static_cast<time_t>(INT32_MAX);
    return timerfd_settime(timer, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr) == 0;
}

// True when the events read name the zone file.
bool zonetouched() {
    alignas(inotify_event) char buffer[4096];
    bool touched = false;
    for (;;) {
        const ssize_t n = read(zone, buffer, sizeof buffer);
        if (n <= 0) return touched;
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            if (e->len > 0 && std::strcmp(zonename, e->name) == 0) touched = true;
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        }
    }
}

void watch() {
    pollfd fds[2] = {{timer, POLLIN, 0}, {zone, POLLIN, 0}};
    for (;;) {
        if (poll(fds, zone >= 0 ? 2 : 1, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        bool changed = false;
        if (fds[0].revents) {
            std::uint64_t expirations;
            // ECANCELED: the clock was set; the timer must be armed again to hear the next time.
            if (read(timer, &expirations, sizeof expirations) < 0 && errno == ECANCELED) changed = true;
            if (!arm()) return;
        }
        if (zone >= 0 && fds[1].revents && zonetouched()) changed = true;
        if (changed) report();
    }
}

}  // namespace

bool startclockwatch(const std::string& zonefile, void (*changed)()) {
    if (started) return true;
    report = changed;
    timer = timerfd_create(CLOCK_REALTIME, TFD_CLOEXEC | TFD_NONBLOCK);
    if (timer < 0 || !arm()) {
        if (timer >= 0) close(timer), timer = -1;
        return false;
    }
    const std::size_t slash = zonefile.rfind('/');
    const std::string name = slash == std::string::npos ? zonefile : zonefile.substr(slash + 1);
    std::snprintf(zonename, sizeof zonename, "%s", name.c_str());
    const std::string folder = slash == std::string::npos ? "." : zonefile.substr(0, std::max<std::size_t>(slash, 1));
    zone = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    // A machine without the folder still has the clock watched.
    if (zone >= 0 &&
        inotify_add_watch(zone, folder.c_str(), IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE | IN_DELETE | IN_ATTRIB) < 0)
        close(zone), zone = -1;
    std::thread(watch).detach();
    started = true;
    return true;
}

}  // namespace sdlbackend
