// A CalDAV collection held in a test, answering the fake network as a server would: its version,
// listings, fetches (by name, or all in one query), and puts with If-Match and If-None-Match.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/network.h"

namespace nubo {

// A collection at /u/c/: resources by path, each with its ETag and calendar text.
struct Server {
    // This is one stored resource: its quoted ETag and its calendar text.
    struct Risorsa {
        std::string etag, dati;
    };
    // Resources are keyed by path, such as "/u/c/a.ics". The map keeps them sorted, which sets the
    // order of listings.
    std::map<std::string, Risorsa> risorse;
    // One counter serves PUT and edita, so every new version gets a distinct ETag: "\"v1\"",
    // "\"v2\"" and so on.
    int versioni = 0;
    bool sincronia = true;              // answers sync-collection reports
    bool versione = true;               // gives the collection's getctag
    bool interrogazione = true;         // answers calendar-query reports
    // The sync-token "t3" means the first three entries have been seen. A repeat of a path adds
    // another entry.
    std::vector<std::string> cambiate;  // paths in the order they changed; a sync-token is a count of them
    // An answer with status 0 and an empty error falls through to the normal handling.
    std::function<net::Response(const net::Request&)> prima;  // may answer in its place
    bool calendario = true;                                   // its resourcetype says a calendar collection
    std::string password;                                     // when set, any other password is refused (401)

    static std::string path(const std::string& url) { return url.substr(url.find("/u/c/")); }

    // prima is tried first, then the password, then the method and words in the body pick the
    // answer.
    net::Response answer(const net::Request& r) {
        if (prima) {
            net::Response a = prima(r);
            if (a.status || !a.error.empty()) return a;
        }
        net::Response a;
        // An empty `password` field checks nothing, and any other mismatch gets 401 with no body.
        if (!password.empty() && r.password != password) {
            a.status = 401;
            return a;
        }
        // A body that asks for both resourcetype and getctag gets only the resourcetype answer,
        // because that test comes first.
        if (r.method == "PROPFIND" && r.body.find("resourcetype") != std::string::npos) {
            a.status = 207;
            a.body =
                "<?xml version=\"1.0\"?><multistatus xmlns=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:caldav\">"
                "<response><href>/u/c/</href><propstat><prop><resourcetype><collection/>" +
                std::string(calendario ? "<C:calendar/>" : "") +
                "</resourcetype></prop><status>HTTP/1.1 200 OK</status></propstat></response></multistatus>";
        } else if (r.method == "PROPFIND" && r.body.find("getctag") != std::string::npos) {
            a.status = 207;
            // The ctag is "c" plus the number of changes, so it moves on every PUT, edit or
            // delete. With `versione` off the prop is empty.
            a.body =
                "<?xml version=\"1.0\"?><multistatus xmlns=\"DAV:\" xmlns:CS=\"http://calendarserver.org/ns/\">"
                "<response><href>/u/c/</href><propstat><prop>" +
                (versione ? "<CS:getctag>c" + std::to_string(cambiate.size()) + "</CS:getctag>" : "") +
                "</prop><status>HTTP/1.1 200 OK</status></propstat></response></multistatus>";
        } else if (r.method == "PROPFIND") {
            a.status = 207;
            // Any other PROPFIND lists the collection with no props, then each resource with its
            // ETag.
            a.body = "<?xml version=\"1.0\"?><multistatus xmlns=\"DAV:\"><response><href>/u/c/</href></response>";
            for (const auto& [p, x] : risorse)
                a.body += "<response><href>" + p + "</href><propstat><prop><getetag>" + x.etag +
                          "</getetag></prop><status>HTTP/1.1 200 OK</status></propstat></response>";
            a.body += "</multistatus>";
        } else if (r.method == "REPORT" && r.body.find("sync-collection") != std::string::npos) {
            if (!sincronia) {
                a.status = 403;
                return a;
            }
            // 12 is the length of "<sync-token>". An empty token means a first sync, and "t3"
            // gives a starting index of 3.
            const size_t t = r.body.find("<sync-token>") + 12;
            const std::string token = r.body.substr(t, r.body.find("</sync-token>") - t);
            const size_t da = token.empty() ? 0 : std::stoul(token.substr(1));
            // The map drops paths that changed more than once and sorts them.
            std::map<std::string, bool> dette;
            if (token.empty())
                for (const auto& [p, x] : risorse) dette[p] = true;
            // With an empty token this starts at 0, so paths already deleted are still named, and
            // the loop below gives them 404.
            for (size_t i = da; i < cambiate.size(); i++) dette[cambiate[i]] = true;
            a.status = 207;
            a.body = "<?xml version=\"1.0\"?><multistatus xmlns=\"DAV:\">";
            for (const auto& [p, _] : dette) {
                const auto x = risorse.find(p);
                a.body += "<response><href>" + p + "</href>" +
                          (x == risorse.end() ? "<status>HTTP/1.1 404 Not Found</status>"
                                              : "<propstat><prop><getetag>" + x->second.etag +
                                                    "</getetag></prop><status>HTTP/1.1 200 OK</status></propstat>") +
                          "</response>";
            }
            // The new token counts every change so far, so a sync that passes it back next time
            // gets only the later ones.
            a.body += "<sync-token>t" + std::to_string(cambiate.size()) + "</sync-token></multistatus>";
        } else if (r.method == "REPORT" && r.body.find("calendar-query") != std::string::npos) {
            if (!interrogazione) {
                a.status = 403;
                return a;
            }
            // As Radicale and xandikos read it: a resource holds every component a filter names.
            // Like xandikos, nothing below the collection without Depth 1.
            std::vector<std::string> componenti;
            for (size_t f = r.body.find("comp-filter name=\""); f != std::string::npos;
                 f = r.body.find("comp-filter name=\"", f + 1)) {
                // 18 is the length of `comp-filter name="`, so n is where the component name
                // starts.
                const size_t n = f + 18;
                // The VCALENDAR filter is gathered too. Filters on VCALENDAR and VEVENT therefore
                // need both "BEGIN:VCALENDAR" and "BEGIN:VEVENT" in the text.
                componenti.push_back("BEGIN:" + r.body.substr(n, r.body.find('"', n) - n));
            }
            bool profondo = false;
            // Only a Depth header with the value "1" counts.
            for (const auto& [k, v] : r.headers) profondo = profondo || (k == "Depth" && v == "1");
            a.status = 207;
            a.body =
                "<?xml version=\"1.0\"?><multistatus xmlns=\"DAV:\" "
                "xmlns:C=\"urn:ietf:params:xml:ns:caldav\">";
            for (const auto& [p, x] : risorse) {
                // Without Depth 1, tiene starts false, so no resource is returned.
                bool tiene = profondo;
                for (const std::string& c : componenti) tiene = tiene && x.dati.find(c) != std::string::npos;
                if (tiene)
                    a.body += "<response><href>" + p + "</href><propstat><prop><getetag>" + x.etag +
                              "</getetag><C:calendar-data>" + x.dati +
                              "</C:calendar-data></prop><status>HTTP/1.1 200 OK</status></propstat></response>";
            }
            a.body += "</multistatus>";
        } else if (r.method == "REPORT") {
            a.status = 207;
            a.body =
                "<?xml version=\"1.0\"?><multistatus xmlns=\"DAV:\" "
                "xmlns:C=\"urn:ietf:params:xml:ns:caldav\">";
            // A multiget matches only hrefs written as "<D:href>" plus the exact stored path plus
            // "</D:href>".
            for (const auto& [p, x] : risorse)
                if (r.body.find("<D:href>" + p + "</D:href>") != std::string::npos)
                    a.body += "<response><href>" + p + "</href><propstat><prop><getetag>" + x.etag +
                              "</getetag><C:calendar-data>" + x.dati +
                              "</C:calendar-data></prop><status>HTTP/1.1 200 OK</status></propstat></response>";
            a.body += "</multistatus>";
        } else if (r.method == "PUT") {
            const std::string p = path(r.url);
            std::string seetag, nessuna;
            // If a header repeats, its last value wins.
            for (const auto& [k, v] : r.headers) {
                if (k == "If-Match") seetag = v;
                if (k == "If-None-Match") nessuna = v;
            }
            const auto c = risorse.find(p);
            // The PUT is refused when If-Match is given and the resource is missing or has another
            // ETag, or when If-None-Match has any value and the resource exists.
            if ((!seetag.empty() && (c == risorse.end() || c->second.etag != seetag)) ||
                (!nessuna.empty() && c != risorse.end())) {
                a.status = 412;
                return a;
            }
            // `c` was found before this insert, so it still tells whether the path was new, which
            // gives 201 for new and 204 for replaced.
            risorse[p] = {"\"v" + std::to_string(++versioni) + "\"", r.body};
            cambiate.push_back(p);
            a.status = c == risorse.end() ? 201 : 204;
            a.headers.emplace_back("etag", risorse[p].etag);
        }
        return a;
    }
    // Another client edits a resource: its text, so a new version.
    void edita(const std::string& p, const std::string& da, const std::string& a) {
        // The path must exist and `da` must appear in its text, because at() and replace() throw
        // otherwise.
        Risorsa& x = risorse.at(p);
        x.dati.replace(x.dati.find(da), da.size(), a);
        x.etag = "\"v" + std::to_string(++versioni) + "\"";
        cambiate.push_back(p);
    }
    // Another client deletes it.
    void cancella(const std::string& p) {
        // The change is recorded even when the path is absent, so a later sync reports it as 404.
        risorse.erase(p);
        cambiate.push_back(p);
    }
};

}  // namespace nubo
