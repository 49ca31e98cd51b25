#include "sync/davxml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdlib>
#include <cstring>

namespace nubo {

namespace {

constexpr const char* dav = "DAV:";
constexpr const char* caldav = "urn:ietf:params:xml:ns:caldav";
constexpr const char* calendarserver = "http://calendarserver.org/ns/";

bool e(const xmlNode* n, const char* ns, const char* name) {
    return n->type == XML_ELEMENT_NODE && n->ns && n->ns->href &&
           std::strcmp(reinterpret_cast<const char*>(n->ns->href), ns) == 0 &&
           std::strcmp(reinterpret_cast<const char*>(n->name), name) == 0;
}

std::string testo(const xmlNode* n) {
    xmlChar* t = xmlNodeGetContent(n);
    std::string s = t ? reinterpret_cast<const char*>(t) : "";
    xmlFree(t);
    return s;
}

const xmlNode* figlio(const xmlNode* n, const char* ns, const char* name) {
    for (const xmlNode* c = n ? n->children : nullptr; c; c = c->next)
        if (e(c, ns, name)) return c;
    return nullptr;
}

// "HTTP/1.1 404 Not Found" -> 404.
int codice(const std::string& status) {
    const size_t blank = status.find(' ');
    return blank == std::string::npos ? 0 : std::atoi(status.c_str() + blank + 1);
}

std::string ripulito(std::string s) {
    const size_t a = s.find_first_not_of(" \t\r\n");
    const size_t b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

void leggirisposta(const xmlNode* r, Multistato& m) {
    Risorsa x;
    const xmlNode* href = figlio(r, dav, "href");
    if (!href) return;
    x.href = ripulito(testo(href));
    if (const xmlNode* st = figlio(r, dav, "status")) x.stato = codice(testo(st));
    for (const xmlNode* ps = r->children; ps; ps = ps->next) {
        if (!e(ps, dav, "propstat")) continue;
        const xmlNode* st = figlio(ps, dav, "status");
        if (st && codice(testo(st)) != 200) continue;
        const xmlNode* prop = figlio(ps, dav, "prop");
        if (const xmlNode* et = figlio(prop, dav, "getetag")) x.etag = ripulito(testo(et));
        if (const xmlNode* cd = figlio(prop, caldav, "calendar-data")) x.dati = testo(cd);
        if (const xmlNode* ct = figlio(prop, calendarserver, "getctag")) x.ctag = ripulito(testo(ct));
    }
    m.risorse.push_back(std::move(x));
}

}  // namespace

Multistato leggimultistato(const std::string& xml) {
    Multistato m;
    // No network, no entities from outside, no huge trees: the answer is the server's, not trusted.
    xmlDoc* doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "answer.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) return m;
    const xmlNode* root = xmlDocGetRootElement(doc);
    if (root && e(root, dav, "multistatus")) {
        m.letto = true;
        for (const xmlNode* c = root->children; c; c = c->next) {
            if (e(c, dav, "response")) leggirisposta(c, m);
            if (e(c, dav, "sync-token")) m.token = ripulito(testo(c));
        }
    }
    xmlFreeDoc(doc);
    return m;
}

std::string percorsodi(const std::string& url) {
    const size_t schema = url.find("://");
    if (schema == std::string::npos) return url;
    const size_t slash = url.find('/', schema + 3);
    return slash == std::string::npos ? "/" : url.substr(slash);
}

}  // namespace nubo
