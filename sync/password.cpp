/*
 * Returns at the first source with a non-empty password, so later sources are never read. perche
 * is written only when "" is returned.
 */
#include "sync/password.h"

#include <cstdlib>

#include "common/state.h"
#include "platform/platform.h"
#include "platform/secrets.h"

namespace nubo {

std::string passwordsync(const Legame& l, std::string& perche) {
    if (const auto p = secrets::lookup(l.url, l.utente)) return *p;
    if (const char* p = std::getenv("NUBO_SYNC_PASSWORD"); p && *p) return p;
    const std::string file = nellacartella("sync-password");
    std::string byte;
    // Any result but 1, such as absent, over 4096 bytes or not a regular file, falls through to
    // the final message.
    if (plat::readfile(file, 4096, byte) == 1) {
        if (!plat::privatefile(file)) {
            perche = "the file " + file + " may be read by others than you: make it yours alone (chmod 600)";
            return "";
        }
        while (!byte.empty() && (byte.back() == '\n' || byte.back() == '\r')) byte.pop_back();
        if (!byte.empty()) return byte;
    }
    perche = "no password for " + l.utente + " at " + l.url +
             ": none in the keyring, NUBO_SYNC_PASSWORD is not set, and the data folder has no sync-password file";
    return "";
}

}  // namespace nubo
