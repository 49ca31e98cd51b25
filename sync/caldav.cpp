/*
 * Speaks CalDAV to one collection: each request is an XML body sent by chiedi with the
 * collection's credentials, CA file and abandon flag, and each answer must be a 207 multistatus,
 * which multistato parses or turns into an error string. Those strings are worded so that
 * intoppodi can sort them later, by prefix or by the status after " answered ". Server hrefs are
 * cut to their path and %XX-decoded before any comparison, and listings drop the collection's own
 * entry and anything ending in "/". mandarisorsa is the one write, guarded by If-Match or
 * If-None-Match.
 */
#include "sync/caldav.h"

#include <cctype>
#include <cstring>

#include "platform/network.h"
#include "platform/network_rules.h"

namespace nubo {

namespace {

std::string radice(const std::string& url) {
    const size_t schema = url.find("://");
    const size_t slash = schema == std::string::npos ? std::string::npos : url.find('/', schema + 3);
    return slash == std::string::npos ? url : url.substr(0, slash);
}

// Every request carries the collection's user, password, CA file and abandon flag, so no caller
// sets them itself.
net::Response chiedi(const Collezione& c, const std::string& metodo, const std::string& url, const std::string& corpo,
                     std::vector<std::pair<std::string, std::string>> intestazioni) {
    net::Request r;
    r.method = metodo;
    r.url = url;
    r.body = corpo;
    r.user = c.utente;
    r.password = c.password;
    r.cafile = c.ca;
    r.headers = std::move(intestazioni);
    r.cancel = c.abbandono;
    return net::send(r);
}

// Only &, < and > are escaped: the result goes between tags (a sync-token, an href), never inside
// an attribute.
std::string xmlescape(const std::string& s) {
    std::string o;
    for (char ch : s) {
        if (ch == '&')
            o += "&amp;";
        else if (ch == '<')
            o += "&lt;";
        else if (ch == '>')
            o += "&gt;";
        else
            o += ch;
    }
    return o;
}

// Why a request that brought no usable answer failed.
std::string senzarisposta(const net::Response& a) { return (a.untrusted ? noncreduto : nessunarisposta) + a.error; }

bool multistato(const net::Response& a, const char* che, Multistato& m, std::string& errore) {
    // Status 0 is no HTTP answer. A body over the default size bound is worded with `che` in front
    // rather than through senzarisposta, so neither irraggiungibile nor intoppodi takes it for
    // offline.
    if (a.status == 0) {
        // An answer past the bound did come: the server is there, and may answer a smaller question.
        const bool troppo = a.error == net::bodytoolong(net::Request{}.maxbody);
        errore = troppo ? std::string(che) + ": " + a.error : senzarisposta(a);
        return false;
    }
    // Worded as "<che> answered NNN", the form intoppodi reads the code back from.
    if (a.status != 207) {
        errore = std::string(che) + " answered " + std::to_string(a.status);
        return false;
    }
    m = leggimultistato(a.body);
    if (!m.letto) errore = std::string(che) + " answered with no readable multistatus";
    return m.letto;
}

}  // namespace

Intoppo intoppodi(const std::string& errore) {
    // rfind at 0 tests a prefix: errors from senzarisposta begin with one of the two fixed
    // phrases.
    if (errore.rfind(nessunarisposta, 0) == 0) return Intoppo::offline;
    if (errore.rfind(noncreduto, 0) == 0) return Intoppo::certificato;
    if (errore.find("no readable multistatus") != std::string::npos || errore == noncalendarioqui)
        return Intoppo::noncalendario;
    // "the listing answered 404", "the server refused an item: 503"
    for (const char* dopo : {" answered ", "refused an item: "}) {
        const size_t p = errore.find(dopo);
        if (p == std::string::npos) continue;
        // The three characters after the phrase: "the listing of the collection answered 401"
        // gives "401", a password refused, and 302 gives noncalendario. Fewer than three, or any
        // non-digit, tries the other phrase; a code no rule matches, such as 412, ends as altro.
        const std::string codice = errore.substr(p + std::string(dopo).size(), 3);
        if (codice.size() != 3 || codice.find_first_not_of("0123456789") != std::string::npos) continue;
        const int stato = std::stoi(codice);
        if (stato == 401 || stato == 403) return Intoppo::password;
        if (stato >= 500) return Intoppo::server;
        // Nothing there, no DAV there, or sent elsewhere: the address names no calendar.
        if (stato == 404 || stato == 405 || stato == 501 || (stato >= 300 && stato < 400))
            return Intoppo::noncalendario;
    }
    return Intoppo::altro;
}

bool inchiaro(const std::string& url) {
    const net::Address a = net::parseaddress(url);
    // Loopback hosts do not count, as plain http to this machine never leaves it.
    return a.ok && a.scheme == "http" && !net::loopback(a.host);
}

std::string decodificato(const std::string& href) {
    std::string o;
    for (size_t i = 0; i < href.size(); i++) {
        // Decoded only when two hex digits follow the %: "a%20b" becomes "a b", while "a%2" and
        // "%zz" stay as written.
        if (href[i] == '%' && i + 2 < href.size() && std::isxdigit(static_cast<unsigned char>(href[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(href[i + 2]))) {
            o += static_cast<char>(std::stoi(href.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            o += href[i];
        }
    }
    return o;
}

std::string hrefdi(const Collezione& c, const std::string& uid) {
    std::string nome;
    // Every byte that is not a letter, digit, '-' or '_' becomes '_', so a UID "a.b@c" names
    // "a_b_c.ics". The path is decoded like the hrefs kept from the server; mandarisorsa encodes
    // it again.
    for (char ch : uid) nome += std::isalnum(static_cast<unsigned char>(ch)) || ch == '-' || ch == '_' ? ch : '_';
    return decodificato(percorsodi(c.url)) + nome + ".ics";
}

bool elencorisorse(const Collezione& c, std::vector<Risorsa>& risorse, std::string& errore) {
    const net::Response a =
        chiedi(c, "PROPFIND", c.url,
               R"(<?xml version="1.0" encoding="utf-8"?><propfind xmlns="DAV:"><prop><getetag/></prop></propfind>)",
               {{"Depth", "1"}, {"Content-Type", "application/xml; charset=utf-8"}});
    Multistato m;
    if (!multistato(a, "the listing of the collection", m, errore)) return false;
    // The collection's own decoded path, to drop its entry from the depth-1 answer.
    const std::string se = decodificato(percorsodi(c.url));
    risorse.clear();
    for (Risorsa& r : m.risorse) {
        r.href = decodificato(percorsodi(r.href));
        if (r.href == se || r.href.empty() || r.href.back() == '/') continue;  // the collection, or one inside it
        risorse.push_back(std::move(r));
    }
    return true;
}

bool provacollezione(const Collezione& c, std::string& errore) {
    const net::Response a = chiedi(c, "PROPFIND", c.url,
                                   R"(<?xml version="1.0" encoding="utf-8"?><propfind xmlns="DAV:">)"
                                   R"(<prop><resourcetype/></prop></propfind>)",
                                   {{"Depth", "0"}, {"Content-Type", "application/xml; charset=utf-8"}});
    Multistato m;
    if (!multistato(a, "the address", m, errore)) return false;
    // The collection's own answer, with or without its last slash; one answer alone is its own,
    // whatever spelling of the path the server chose.
    const auto senzabarra = [](std::string p) {
        if (!p.empty() && p.back() == '/') p.pop_back();
        return p;
    };
    const std::string se = senzabarra(decodificato(percorsodi(c.url)));
    // A resource flagged as a calendar passes when it is the answer's only one, or when its
    // decoded path equals the collection's with the trailing slash ignored on both sides.
    for (const Risorsa& r : m.risorse)
        if (r.calendario && (m.risorse.size() == 1 || senzabarra(decodificato(percorsodi(r.href))) == se)) return true;
    errore = noncalendarioqui;
    return false;
}

bool versionecollezione(const Collezione& c, std::string& ctag, std::string& errore) {
    const net::Response a = chiedi(c, "PROPFIND", c.url,
                                   R"(<?xml version="1.0" encoding="utf-8"?><propfind xmlns="DAV:" )"
                                   R"(xmlns:CS="http://calendarserver.org/ns/"><prop><CS:getctag/></prop></propfind>)",
                                   {{"Depth", "0"}, {"Content-Type", "application/xml; charset=utf-8"}});
    Multistato m;
    // Cleared first, so a failure or a server keeping no getctag leaves ""; when several entries
    // match, the last one's ctag stays.
    ctag.clear();
    if (!multistato(a, "the version of the collection", m, errore)) return false;
    // Only the collection's own: a server that ignores the depth lists its resources too.
    const std::string se = decodificato(percorsodi(c.url));
    for (const Risorsa& r : m.risorse)
        if (decodificato(percorsodi(r.href)) == se) ctag = r.ctag;
    return true;
}

bool cambiamenti(const Collezione& c, const std::string& token, std::vector<Risorsa>& risorse, std::string& nuovotoken,
                 std::string& errore) {
    const net::Response a = chiedi(
        c, "REPORT", c.url,
        R"(<?xml version="1.0" encoding="utf-8"?><sync-collection xmlns="DAV:"><sync-token>)" + xmlescape(token) +
            "</sync-token><sync-level>1</sync-level><prop><getetag/></prop></sync-collection>",
        {{"Content-Type", "application/xml; charset=utf-8"}});
    Multistato m;
    if (!multistato(a, "the changes of the collection", m, errore)) return false;
    // A multistatus with no new token cannot move the sync on, so it fails like a refused report.
    if (m.token.empty()) {
        errore = "the changes of the collection came with no sync-token";
        return false;
    }
    const std::string se = decodificato(percorsodi(c.url));
    risorse.clear();
    // No status filter here: entries the server reports gone (404) pass with the rest, for the
    // caller to remove.
    for (Risorsa& r : m.risorse) {
        r.href = decodificato(percorsodi(r.href));
        if (r.href == se || r.href.empty() || r.href.back() == '/') continue;
        risorse.push_back(std::move(r));
    }
    nuovotoken = m.token;
    return true;
}

bool prendirisorse(const Collezione& c, const std::vector<std::string>& hrefs, std::vector<Risorsa>& risorse,
                   std::string& errore) {
    risorse.clear();
    // One request per batch of perlotto hrefs: 250 hrefs take three, of 100, 100 and 50. A failing
    // batch returns false with earlier batches' resources already in `risorse`.
    for (size_t da = 0; da < hrefs.size(); da += perlotto) {
        std::string corpo =
            R"(<?xml version="1.0" encoding="utf-8"?><C:calendar-multiget xmlns:D="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav"><D:prop><D:getetag/><C:calendar-data/></D:prop>)";
        for (size_t i = da; i < hrefs.size() && i < da + perlotto; i++)
            corpo += "<D:href>" + xmlescape(hrefs[i]) + "</D:href>";
        corpo += "</C:calendar-multiget>";
        const net::Response a =
            chiedi(c, "REPORT", c.url, corpo, {{"Depth", "1"}, {"Content-Type", "application/xml; charset=utf-8"}});
        Multistato m;
        if (!multistato(a, "fetching items", m, errore)) return false;
        for (Risorsa& r : m.risorse) {
            r.href = decodificato(percorsodi(r.href));
            // Entries not 200, or without calendar data, are dropped.
            if (r.stato == 200 && !r.dati.empty()) risorse.push_back(std::move(r));
        }
    }
    return true;
}

bool prenditutte(const Collezione& c, std::vector<Risorsa>& risorse, std::string& errore) {
    // Depth 1: xandikos finds nothing at the default depth of a REPORT, 0.
    const net::Response a = chiedi(
        c, "REPORT", c.url,
        R"(<?xml version="1.0" encoding="utf-8"?><C:calendar-query xmlns:D="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav">)"
        R"(<D:prop><D:getetag/><C:calendar-data/></D:prop><C:filter><C:comp-filter name="VCALENDAR"/></C:filter>)"
        R"(</C:calendar-query>)",
        {{"Depth", "1"}, {"Content-Type", "application/xml; charset=utf-8"}});
    Multistato m;
    // Cleared before the answer is checked, so a failure leaves no resources.
    risorse.clear();
    if (!multistato(a, "the query of the collection", m, errore)) return false;
    const std::string se = decodificato(percorsodi(c.url));
    for (Risorsa& r : m.risorse) {
        r.href = decodificato(percorsodi(r.href));
        if (r.href == se || r.href.empty() || r.href.back() == '/') continue;
        if (r.stato == 200 && !r.dati.empty()) risorse.push_back(std::move(r));
    }
    return true;
}

int mandarisorsa(const Collezione& c, const std::string& href, const std::string& ics, const std::string& seetag,
                 std::string& etag, std::string& errore) {
    std::vector<std::pair<std::string, std::string>> h = {{"Content-Type", "text/calendar; charset=utf-8"}};
    // With no known ETag, If-None-Match "*" lets the PUT only create; with one, If-Match lets it
    // replace only that version, so a change made meanwhile on the server is not overwritten.
    h.emplace_back(seetag.empty() ? "If-None-Match" : "If-Match", seetag.empty() ? "*" : seetag);
    std::string percorso;
    // Every byte outside letters, digits and "/-_.~@" is sent as %XX, a space as "%20", since
    // hrefs are kept decoded.
    for (char ch : href) {
        if (std::isalnum(static_cast<unsigned char>(ch)) || std::strchr("/-_.~@", ch))
            percorso += ch;
        else {
            static const char* cifre = "0123456789ABCDEF";
            percorso += '%';
            percorso += cifre[static_cast<unsigned char>(ch) >> 4];
            percorso += cifre[static_cast<unsigned char>(ch) & 15];
        }
    }
    // The href is a path, so it goes after the collection's scheme and host.
    const net::Response a = chiedi(c, "PUT", radice(c.url) + percorso, ics, h);
    // Only a missing answer sets `errore`; any HTTP status, a refusal included, is returned for
    // the caller to judge, and `etag` is read either way.
    if (a.status == 0) errore = senzarisposta(a);
    etag = a.header("etag");
    return a.status;
}

}  // namespace nubo
