// A CalDAV collection held in a test, answering the fake network as a server would: listings,
// fetches, and puts with If-Match and If-None-Match.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/network.h"

namespace nubo {

// A collection at /u/c/: resources by path, each with its ETag and calendar text.
struct Server {
    struct Risorsa {
        std::string etag, dati;
    };
    std::map<std::string, Risorsa> risorse;
    int versioni = 0;
    std::function<net::Response(const net::Request&)> prima;  // may answer in its place

    static std::string path(const std::string& url) { return url.substr(url.find("/u/c/")); }

    net::Response answer(const net::Request& r) {
        if (prima) {
            net::Response a = prima(r);
            if (a.status || !a.error.empty()) return a;
        }
        net::Response a;
        if (r.method == "PROPFIND") {
            a.status = 207;
            a.body = "<?xml version=\"1.0\"?><multistatus xmlns=\"DAV:\"><response><href>/u/c/</href></response>";
            for (const auto& [p, x] : risorse)
                a.body += "<response><href>" + p + "</href><propstat><prop><getetag>" + x.etag +
                          "</getetag></prop><status>HTTP/1.1 200 OK</status></propstat></response>";
            a.body += "</multistatus>";
        } else if (r.method == "REPORT") {
            a.status = 207;
            a.body =
                "<?xml version=\"1.0\"?><multistatus xmlns=\"DAV:\" "
                "xmlns:C=\"urn:ietf:params:xml:ns:caldav\">";
            for (const auto& [p, x] : risorse)
                if (r.body.find("<D:href>" + p + "</D:href>") != std::string::npos)
                    a.body += "<response><href>" + p + "</href><propstat><prop><getetag>" + x.etag +
                              "</getetag><C:calendar-data>" + x.dati +
                              "</C:calendar-data></prop><status>HTTP/1.1 200 OK</status></propstat></response>";
            a.body += "</multistatus>";
        } else if (r.method == "PUT") {
            const std::string p = path(r.url);
            std::string seetag, nessuna;
            for (const auto& [k, v] : r.headers) {
                if (k == "If-Match") seetag = v;
                if (k == "If-None-Match") nessuna = v;
            }
            const auto c = risorse.find(p);
            if ((!seetag.empty() && (c == risorse.end() || c->second.etag != seetag)) ||
                (!nessuna.empty() && c != risorse.end())) {
                a.status = 412;
                return a;
            }
            risorse[p] = {"\"v" + std::to_string(++versioni) + "\"", r.body};
            a.status = c == risorse.end() ? 201 : 204;
            a.headers.emplace_back("etag", risorse[p].etag);
        }
        return a;
    }
    // Another client edits a resource: its text, so a new version.
    void edita(const std::string& p, const std::string& da, const std::string& a) {
        Risorsa& x = risorse.at(p);
        x.dati.replace(x.dati.find(da), da.size(), a);
        x.etag = "\"v" + std::to_string(++versioni) + "\"";
    }
};

}  // namespace nubo
