/*
 * Drives a soak run: run() builds one RandomUser and one Checker from the seed, asks the user for
 * one pass at a time, and hands each Happened to the checker. The first non-empty answer becomes
 * the fault, and later checks are skipped so it stays the reported one. A check that comes from a
 * shut-down reaches the checker through the user's onclose hook. Between passes it folds the
 * checker's saves and the shown sheet's item, series and variant counts into the Outcome. A crash
 * handler, installed once per process, prints the seed and pass kept in two globals as a replay
 * command.
 */
#include "tests/soak/run.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>

#include "schedule/items.h"
#include "schedule/series.h"
#include "tests/fake_platform/fake.h"
#include "tests/soak/checks.h"
#include "tests/soak/user.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Set when either Clang's __has_feature or GCC's __SANITIZE_ADDRESS__ reports AddressSanitizer, so
// the death callback is registered under either compiler.
#define SOAK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SOAK_ASAN 1
#endif
#ifdef SOAK_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

namespace soak {

namespace {

// The run in progress, for the note a crash leaves.
volatile uint64_t currentseed = 0;
// These are volatile so the signal handler reads the values the loop last stored.
volatile long long currentpass = 0;

// Writes v in decimal without allocating or formatting. Digits are collected lowest first, so 305
// gives '5','0','3', and are then written back to front one byte at a time. The do-while still
// prints "0" for zero, and 24 bytes hold the 20 digits of the largest unsigned long long.
void writenumber(unsigned long long v) {
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v);
    while (n > 0) (void)!write(2, &digits[--n], 1);
}

// Only async-signal-safe calls: this runs while the process dies.
void crashnote() {
    const char a[] = "\nsoak: crashed at pass ";
    (void)!write(2, a, sizeof a - 1);
    writenumber(static_cast<unsigned long long>(currentpass));
    const char b[] = " of seed ";
    (void)!write(2, b, sizeof b - 1);
    writenumber(currentseed);
    const char c[] = "; replay: nubo_soak --seed ";
    (void)!write(2, c, sizeof c - 1);
    writenumber(currentseed);
    const char d[] = " --passes ";
    (void)!write(2, d, sizeof d - 1);
    writenumber(static_cast<unsigned long long>(currentpass));
    (void)!write(2, "\n", 1);
}

// After the note, the default action is restored and the same signal is raised again, so the
// process still dies by that signal instead of returning into the code that failed.
void onsignal(int sig) {
    crashnote();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void installcrashnote() {
    // With the static flag, several run() calls in one process register the handlers only once.
    static bool done = false;
    if (done) return;
    done = true;
#ifdef SOAK_ASAN
    // The sanitizer reports its own errors and ends the process, so the note is written through
    // this callback as well as through the signal handlers.
    __sanitizer_set_death_callback(crashnote);
#endif
    for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL}) std::signal(sig, onsignal);
}

}  // namespace

// Uses the same two flags main() parses, so the printed command can be run as it stands.
std::string replaycommand(uint64_t seed, long long passes) {
    return "nubo_soak --seed " + std::to_string(seed) + " --passes " + std::to_string(passes);
}

Outcome run(uint64_t seed, long long passes, const std::function<void(const Outcome&)>& progress) {
    installcrashnote();
    currentseed = seed;
    Outcome out;
    RandomUser user(seed);
    Checker checker;
    std::string fault;
    // Runs inside a pass when the user shuts Nubo down, before the new process starts, so the
    // checker reads the files as the shut-down left them.
    user.onclose = [&] {
        if (fault.empty()) fault = checker.afterclose();
    };
    for (long long p = 1; p <= passes; p++) {
        currentpass = p;
        out.passes = p;
        try {
            const Happened& h = user.pass();
            if (fault.empty()) fault = checker.afterpass(h);
            out.restarts += h.restarted;
            out.machines += h.newmachine;
        } catch (const fake::Ended&) {
            fault = "Nubo ended itself";
            if (!fake::errorlines().empty()) fault += ": " + fake::errorlines().back();
        }
        if (!fault.empty()) {
            out.ok = false;
            // p is the pass that showed the fault, so replaying with --passes p stops on the same
            // pass.
            out.fault = fault + " (last action: " + user.lastaction() + "); replay: " + replaycommand(seed, p);
            break;
        }
        out.saves = checker.saves;
        // items keeps the largest count seen on any pass; series and variants keep the largest
        // totals over the sheet in memory.
        if (nubo::indice > out.items) out.items = nubo::indice;
        long long series = 0, variants = 0;
        for (int i = 0; i < nubo::indice; i++) {
            series += nubo::ripete(i);
            variants += static_cast<long long>(nubo::seriedi(i).varianti.size());
        }
        out.series = std::max(out.series, series);
        out.variants = std::max(out.variants, variants);
        if (progress && p % 100000 == 0) progress(out);
    }
    fake::reset();
    // Once the run is over, a crash outside a run reports pass 0.
    currentpass = 0;
    return out;
}

}  // namespace soak
