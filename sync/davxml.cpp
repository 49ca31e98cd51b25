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
        if (figlio(figlio(prop, dav, "resourcetype"), caldav, "calendar")) x.calendario = true;
    }
    m.risorse.push_back(std::move(x));
}

// Whether the parse under way on this thread met an error, even one libxml2 goes on after.
thread_local bool sbagliato = false;

// The parse's own error handler: libxml2 would otherwise write some complaints (a text node past
// its limit among them) to standard error, a line of the answer and a caret under it; the caller
// says what was wrong in a line of its own. A template, as libxml2 2.12 made the error const.
template <typename Errore>
void annota(void*, Errore e) {
    if (e && e->level >= XML_ERR_ERROR) sbagliato = true;
}

}  // namespace

Multistato leggimultistato(const std::string& xml) {
    Multistato m;
    xmlParserCtxt* ctxt = xmlNewParserCtxt();
    if (!ctxt) return m;
    ctxt->sax->serror = annota;
    sbagliato = false;
    // No network, no entities from outside, libxml2's bounds kept: the answer is the server's, not
    // trusted. XML_PARSE_HUGE would lift the 10 MB bound on a text, but with it the guard against
    // entities that expand without end; a resource past 10 MB holds nothing a sheet could keep.
    xmlDoc* doc = xmlCtxtReadMemory(ctxt, xml.data(), static_cast<int>(xml.size()), "answer.xml", nullptr,
                                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    xmlFreeParserCtxt(ctxt);
    // An error libxml2 went on after (a text cut short among them) makes the answer unreadable too.
    if (doc && sbagliato) {
        xmlFreeDoc(doc);
        doc = nullptr;
    }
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
