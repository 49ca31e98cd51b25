// The window's sync: each sheet set up syncs with its CalDAV collection soon after the window
// starts and every 5 minutes, the sheet shown also after it loads and after every save. One sync
// runs at a time, on a thread of its own on a copy of the items, so the window never waits for the
// network; its result enters the table between two passes (a sheet not shown is read, changed and
// saved in the shown one's place within that pass), and a small mark in the top bar says how the
// shown sheet's last sync went: synced, syncing, offline or error.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "sync/caldav.h"

namespace nubo {

constexpr int64_t intervallosync = 5 * 60 * 1000;  // ms between syncs while nothing else asks for one

// Every board or editor pass: takes in a finished sync, and starts one when one is due.
void passosync();
// The mark, in the top bar of the board, while the sheet shown syncs; pointed at, the sentence of
// statosync() under it.
void disegnasync();
// What the last sync of the sheet shown did, in a sentence of the user's language: "Synced 2
// minutes ago: 3 in, 1 out", "Offline since 10:42", what stopped it; "" when it does not sync.
std::string statosync();
// Clock time the loop must wake at for the sync (soon while one runs); INT64_MAX when none is set up.
int64_t svegliasync();
// At the end, and before the sheet shown changes: a sync under way stops before its next put, is
// waited for and taken in.
void fermasync();
// At the window's close: as fermasync, but the request under way is abandoned rather than waited for.
void chiudisync();

// The check of a collection the sync form would keep, as a sync runs: after the one under way, on
// a thread of its own, and no sync starts until it is taken. A check that passes puts the password
// in the desktop's keyring.
struct Prova {
    std::string errore;           // what stopped it, worded as a sync's; "" when the collection answers
    bool nelportachiavi = false;  // the password went to the keyring
};
void chiediprova(const Collezione& c);
// What the check said, once, when it has ended; nullopt while it runs or when none was asked.
std::optional<Prova> esitoprova();
// The check under way, if any, ends at once and its result is dropped.
void lasciaprova();
// Sheet n's line of the sync file changed: it syncs at the next pass, or stops syncing.
void syncsubito(int n);

void resetsyncing();

}  // namespace nubo
