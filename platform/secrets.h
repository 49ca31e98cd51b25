// The seam to the desktop's password store, where the sync keeps its server password: the
// Secret Service of the freedesktop.org desktops (GNOME Keyring, KWallet), through libsecret.
// Two libraries implement it, chosen at link time: nubo_secrets (libsecret, loaded at run time,
// platform/libsecret) for the program and fake_secrets (tests/fake_secrets) for the tests.
#pragma once

#include <optional>
#include <string>

namespace secrets {

// The password kept for `user` at `url` by the desktop's Secret Service; nullopt when there is
// none, no service runs, or libsecret is missing. Never blocks for long (bounded wait).
std::optional<std::string> lookup(const std::string& url, const std::string& user);
// Keeps it there; false when no service runs or it cannot.
bool store(const std::string& url, const std::string& user, const std::string& password);

}  // namespace secrets
