// The seam to the desktop's notification service: the freedesktop.org org.freedesktop.Notifications
// interface on the session bus, through GDBus. Two libraries implement it, chosen at link time:
// nubo_notes (GIO loaded at run time, platform/gio) for the program and fake_notes
// (tests/fake_notes) for the tests. Without a session bus nothing is loaded and nothing fails.
#pragma once

#include <string>

namespace notes {

// Shows a notification from Nubo. `title` and `body` are 8-bit texts (each byte the Latin-1
// character of that code), `body` may hold line breaks; other control characters are left out. A
// click on it (its default action) is reported by clicked(). False when there is no session bus,
// no notification service on it, or it refused; the wait for an answer is bounded (5 s in all).
bool show(const std::string& title, const std::string& body);
// True once for each click on a notification this process showed since the last call.
bool clicked();
// `wake` is called (from another thread) when such a click arrives, so that a sleeping window
// wakes to take it; it must only wake (post an event), and may run while the process ends. Set
// before the first show.
void onclick(void (*wake)());

}  // namespace notes
