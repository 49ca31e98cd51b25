// fork and exec with a pipe on standard output, the death signal set in the child.
#include "tests/caldav/child.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

extern char** environ;

namespace caldavtest {

namespace {

using Clock = std::chrono::steady_clock;

// The milliseconds left, never below 0; given 0, poll returns at once.
int left(Clock::time_point deadline) {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return ms > 0 ? static_cast<int>(ms) : 0;
}

// Every current setting whose name, up to and including '=', does not begin an added one is kept,
// then the added ones follow. For example, PATH=/bin is replaced by an added PATH=/x. A setting
// with no '=' gets an empty name and is dropped whenever anything is added.
std::vector<std::string> merged(const std::vector<std::string>& added) {
    std::vector<std::string> all;
    for (char** e = environ; *e; e++) {
        std::string setting = *e;
        std::string name = setting.substr(0, setting.find('=') + 1);
        bool replaced = false;
        for (const std::string& a : added) replaced = replaced || a.rfind(name, 0) == 0;
        if (!replaced) all.push_back(setting);
    }
    all.insert(all.end(), added.begin(), added.end());
    return all;
}

// The pointers point into texts and end with the null that execve needs. They hold only while
// texts lives unchanged.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (std::string& t : texts) out.push_back(t.data());
    out.push_back(nullptr);
    return out;
}

}  // namespace

Child::Child(const std::vector<std::string>& argv, const std::vector<std::string>& environment) {
    // Everything the child needs is made before fork: only async-signal-safe calls follow it.
    std::vector<std::string> args = argv, env = merged(environment);
    std::vector<char*> argp = pointers(args), envp = pointers(env);
    int ends[2];
    if (argv.empty() || pipe2(ends, O_CLOEXEC) != 0) return;
    pid_t parent = getpid();
    pid = fork();
    if (pid == 0) {
        // The kernel sends SIGTERM to the child once the parent thread ends, so a crashed test
        // leaves no server running.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(127);  // the test died before the line above
        // Both pipe ends carry O_CLOEXEC and close at exec, but the dup2 copy on stdout stays
        // open.
        dup2(ends[1], STDOUT_FILENO);
        execve(argp[0], argp.data(), envp.data());
        // Reached only when execve fails; _exit skips the atexit handlers and stdio flushes copied
        // from the parent.
        _exit(127);
    }
    // Closing the parent's write end lets read see end of file once the child's copies close.
    close(ends[1]);
    if (pid < 0) {
        close(ends[0]);
        return;
    }
    output = ends[0];
}

Child::~Child() {
    // A child not yet reaped gets SIGTERM and five seconds, then SIGKILL and a blocking reap, so
    // no zombie is left behind.
    if (pid > 0 && status < 0) {
        kill(pid, SIGTERM);
        if (wait(5000) < 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    if (output >= 0) close(output);
}

std::optional<std::string> Child::readline(int ms) {
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(ms);
    while (true) {
        // Lines already buffered are handed out first, so one read holding several lines serves
        // several calls.
        if (std::size_t end = pending.find('\n'); end != std::string::npos) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            return line;
        }
        if (output < 0) return std::nullopt;
        pollfd p{output, POLLIN, 0};
        // A timeout or a poll error returns nothing but leaves the pipe open for later calls.
        if (poll(&p, 1, left(deadline)) <= 0) return std::nullopt;
        char buffer[4096];
        ssize_t n = read(output, buffer, sizeof buffer);
        // End of file or a read error closes the pipe for good, and later calls only drain what is
        // pending.
        if (n <= 0) {
            close(output);
            output = -1;
            if (pending.empty()) return std::nullopt;
            pending += '\n';  // the last line had no line break
            continue;
        }
        pending.append(buffer, static_cast<std::size_t>(n));
    }
}

std::string Child::readall(int ms) {
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(ms);
    std::string all;
    while (std::optional<std::string> line = readline(left(deadline))) all += *line + "\n";
    return all;
}

int Child::wait(int ms) {
    if (pid <= 0) return -1;
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(ms);
    // WNOHANG polling every 10 ms keeps the deadline. A child killed by a signal reports 128 plus
    // its number, and the status is cached, so later calls return it at once.
    while (status < 0) {
        int raw = 0;
        pid_t ended = waitpid(pid, &raw, WNOHANG);
        if (ended == pid) {
            status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        } else if (ended < 0 || left(deadline) == 0) {
            return -1;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    return status;
}

}  // namespace caldavtest
