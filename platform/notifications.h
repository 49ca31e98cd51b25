// The seam to the desktop's notification service: the freedesktop.org org.freedesktop.Notifications
// interface on the session bus, through GDBus. Two libraries implement it, chosen at link time:
// nubo_notes (GIO loaded at run time, platform/gio) for the program and fake_notes
// (tests/fake_notes) for the tests. Without a session bus nothing is loaded and nothing fails.
// A notification is handed over at once and shown later: a slow or hung service never holds the
// caller, who takes each one's outcome when it has come.
#pragma once

#include <string>

namespace notes {

// Hands a notification from Nubo to the service and returns at once; they are shown one after
// another, in the order handed, each given at most 5 s. `title` and `body` are 8-bit texts (each
// byte the Latin-1 character of that code), `body` may hold line breaks; other control characters
// are left out. A click on it (its default action) is reported by clicked().
void show(const std::string& title, const std::string& body);

enum class Outcome {
    none,     // every notification handed has had its outcome taken, or was dropped before it was sent
    waiting,  // the oldest one's is not known yet
    shown,
    failed,  // no session bus, no notification service on it, or it refused or did not answer in time
};
// The outcome of the oldest notification handed whose outcome was not taken yet, waited for at most
// `waitms` (0: not at all), and taken.
Outcome outcome(int waitms);
// Forgets the notifications handed that were not sent yet: they never are. Those sent, the one
// under way among them, still have their outcomes to take.
void drop();

// True once for each click on a notification this process showed since the last call.
bool clicked();
// `wake` is called (from another thread) when an outcome or a click arrives, so that a sleeping
// window wakes to take it; it must only wake (post an event), and may run while the process ends.
// Set before the first show.
void onnews(void (*wake)());

}  // namespace notes
