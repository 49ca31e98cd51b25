// The CalDAV requests a sync makes (RFC 4791): list a collection's resources with their ETags, fetch
// some of them, put one. Every request goes through the network seam, bounded in time and size.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "sync/davxml.h"

namespace nubo {

// How an error begins when the server gave no answer at all: offline, rather than refusing.
inline const std::string nessunarisposta = "no answer: ";
// How one begins when the server answered with a certificate no authority here vouches for.
inline const std::string noncreduto = "the server's certificate is not trusted: ";

// What the check of an address says when its answer names no calendar collection.
inline const std::string noncalendarioqui = "the address is not a calendar collection";

// What stopped a sync, as the window tells it in a sentence.
enum class Intoppo { offline, password, noncalendario, certificato, server, altro };
// The kind of a sync's error, as the requests below and the sync word them.
Intoppo intoppodi(const std::string& errore);
// No answer, or one not to be believed: any other request to the server would end the same.
inline bool irraggiungibile(const std::string& errore) {
    return errore.rfind(nessunarisposta, 0) == 0 || errore.rfind(noncreduto, 0) == 0;
}

struct Collezione {
    std::string url;  // the collection's address, ending in "/"
    std::string utente, password, ca;
    const std::atomic<bool>* abbandono = nullptr;  // set: the request under way ends at once, no other goes out
};

// Every resource of the collection with its ETag (PROPFIND, depth 1), hrefs decoded; false, with
// `errore` saying why, when the server gave no answer the program can read.
bool elencorisorse(const Collezione& c, std::vector<Risorsa>& risorse, std::string& errore);
// Whether the address is a calendar collection the user may read, before anything is kept of it
// (PROPFIND depth 0 of its resourcetype): false, with `errore` worded as the sync's own, so that
// intoppodi() tells a password refused, no calendar there, a certificate not trusted, no answer.
bool provacollezione(const Collezione& c, std::string& errore);
// The collection's version (getctag, PROPFIND depth 0), which changes whenever any of its resources
// does: "" when the server keeps none. False, with `errore`, when the server gave no readable answer.
bool versionecollezione(const Collezione& c, std::string& ctag, std::string& errore);
// What changed since the sync-token `token` (REPORT sync-collection, RFC 6578): resources new or
// changed with their ETags, and those gone (stato 404), hrefs decoded; `nuovotoken` the server's new
// token. False, with `errore`, when the server cannot say (no such report, a token it no longer
// knows, a fault): the caller then lists the whole collection; but not when `errore` begins with
// nessunarisposta, as a server that did not answer this would not answer the listing either.
bool cambiamenti(const Collezione& c, const std::string& token, std::vector<Risorsa>& risorse, std::string& nuovotoken,
                 std::string& errore);
// Hrefs in one calendar-multiget: more take a request for each such batch.
constexpr std::size_t perlotto = 100;
// The calendar data of the resources at these hrefs (REPORT calendar-multiget, in batches).
bool prendirisorse(const Collezione& c, const std::vector<std::string>& hrefs, std::vector<Risorsa>& risorse,
                   std::string& errore);
// Every resource of the collection with its ETag and calendar data in one request (REPORT
// calendar-query), hrefs decoded. Its one filter is the VCALENDAR, so it brings whatever the
// collection holds: Radicale and xandikos read two filters inside it, VEVENT and VTODO, as both in one
// resource. False, with `errore`, when the server refused it or gave no readable answer (one too
// long for the network seam's bound among them).
bool prenditutte(const Collezione& c, std::vector<Risorsa>& risorse, std::string& errore);
// PUT of one resource: over the version with ETag `seetag`, or only where none is when it is "".
// The HTTP status (0: no answer, `errore` says why); `etag` the new ETag when the server gave one.
int mandarisorsa(const Collezione& c, const std::string& href, const std::string& ics, const std::string& seetag,
                 std::string& etag, std::string& errore);

// True for plain http to another machine: the password and the items would travel unencrypted.
bool inchiaro(const std::string& url);

// The href of a new resource for `uid` in the collection: its path and a name made of the UID.
std::string hrefdi(const Collezione& c, const std::string& uid);
// An href with its %XX escapes decoded, so that the server's spelling and the program's compare.
std::string decodificato(const std::string& href);

}  // namespace nubo
