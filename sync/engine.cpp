#include "sync/engine.h"

#include <libical/ical.h>

#include <algorithm>
#include <map>
#include <memory>

#include "exchange/calendar.h"
#include "exchange/identity.h"
#include "exchange/mapping.h"
#include "schedule/items.h"

namespace nubo {

namespace {

struct Liberacomponente {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Componente = std::unique_ptr<icalcomponent, Liberacomponente>;

std::uint64_t fnv(std::uint64_t h, const std::string& s) {
    for (unsigned char ch : s) h = (h ^ ch) * 0x100000001B3ull;
    return (h ^ 0xFF) * 0x100000001B3ull;  // a field's end, so that "ab|c" and "a|bc" differ
}

// An item read from a resource, with the UIDs it names.
struct Remoto {
    Elemento e;
    std::string uid, collegato;
    bool conriga = false;  // it gives its row: it keeps it where that covers no box
    bool letto = false;
    std::string perche;
};

Remoto leggiremoto(const std::string& dati, const Elemento* prima, int oggi) {
    Remoto r;
    Componente radice(icalparser_parse_string(dati.c_str()));
    icalcomponent* c = nullptr;
    if (radice) {
        for (icalcomponent_kind k : {ICAL_VEVENT_COMPONENT, ICAL_VTODO_COMPONENT}) {
            if (icalcomponent_isa(radice.get()) == k) c = radice.get();
            if (!c) c = icalcomponent_get_first_component(radice.get(), k);
        }
    }
    if (!c) {
        r.perche = "a resource holds no event or to-do";
        return r;
    }
    const char* uid = icalcomponent_get_uid(c);
    r.uid = uid ? uid : "";
    long passi = 10000;
    Letto l = leggicomponente(c, prima, {}, oggi, passi);
    if (!l.scartato.empty() || !l.guasto.empty() || l.occorrenze.empty()) {
        r.perche = "a resource was left out: " + (l.guasto.empty() ? l.scartato : l.guasto);
        return r;
    }
    r.e = l.occorrenze.front();
    r.collegato = l.collegato;
    r.conriga = l.conriga;
    r.letto = true;
    return r;
}

void concludi(Elemento& e) {
    if (e.stato == 1) e.stato = 6;
    if (e.stato == 3) e.stato = 9;
}

class Passaggio {
public:
    Passaggio(int foglio, const Collezione& c, const std::string& identita, int oggi, std::vector<Elemento>& t,
              int posto, Statosync& stato, const std::atomic<bool>* fermo)
        : foglio_(foglio), c_(c), identita_(identita), oggi_(oggi), t_(t), posto_(posto), stato_(stato), fermo_(fermo) {}

    Esitosync fai();

private:
    int quanti() const { return static_cast<int>(t_.size()); }
    std::string uiddi_(int item) const {
        for (const Accordo& a : stato_.accordi)
            if (a.item == item) return a.uid;
        return uiddi(identita_, foglio_, item);
    }
    int itemdi(const std::string& uid) const {
        for (const Accordo& a : stato_.accordi)
            if (a.uid == uid) return a.item;
        int f = 0, i = -1;
        return daluid(uid, identita_, f, i) && f == foglio_ && i < quanti() ? i : -1;
    }
    // The item as a resource, over the version with ETag `seetag` ("" where none is). False when
    // the server said no; `conflitto` when it holds another version.
    bool manda(Accordo& a, const std::string& seetag, bool& conflitto);
    int aggiungi(const Elemento& e, bool conriga);
    bool fermoqui() const;
    void collega(int item, const Remoto& r);

    int foglio_;
    const Collezione& c_;
    const std::string& identita_;
    int oggi_;
    std::vector<Elemento>& t_;
    int posto_;
    Statosync& stato_;
    const std::atomic<bool>* fermo_;
    Esitosync esito_;
};

bool Passaggio::manda(Accordo& a, const std::string& seetag, bool& conflitto) {
    conflitto = false;
    if (fermo_ && *fermo_) {
        esito_.errore = "stopped as Nubo closed";
        return false;
    }
    const Elemento& e = t_[static_cast<size_t>(a.item)];
    const bool collegato = e.link >= 0 && e.link < quanti();
    const std::string ics = calendariodi(e, a.uid, collegato ? uiddi_(e.link) : "", oggi_);
    std::string etag, errore;
    const int s = mandarisorsa(c_, a.href, ics, seetag, etag, errore);
    conflitto = s == 412;
    if (s < 200 || s >= 300) {
        if (!conflitto) esito_.errore = s == 0 ? errore : "the server refused an item: " + std::to_string(s);
        return false;
    }
    a.etag = etag;  // "" when the server gave none: the next listing differs, and fetches it once
    a.impronta = improntadi(e);
    a.tolto = false;
    esito_.mandati++;
    return true;
}

// Every item has its resource, with its fields as when they last agreed.
bool Passaggio::fermoqui() const {
    std::vector<bool> conaccordo(t_.size(), false);
    for (const Accordo& a : stato_.accordi) {
        if (a.item >= quanti() || improntadi(t_[static_cast<size_t>(a.item)]) != a.impronta) return false;
        conaccordo[static_cast<size_t>(a.item)] = true;
    }
    return std::find(conaccordo.begin(), conaccordo.end(), false) == conaccordo.end();
}

int Passaggio::aggiungi(const Elemento& e, bool conriga) {
    if (quanti() >= posto_) {
        esito_.avvisi.push_back("the sheet is full: an item of the server was not added");
        return -1;
    }
    const int n = quanti();
    t_.push_back(e);
    (conriga ? esito_.conriga : esito_.senzariga).push_back(n);
    esito_.cambiato = true;
    return n;
}

void Passaggio::collega(int item, const Remoto& r) {
    if (r.collegato.empty()) return;
    const int l = itemdi(r.collegato);
    t_[static_cast<size_t>(item)].link = l != item ? l : -1;
}

Esitosync Passaggio::fai() {
    if (stato_.url != c_.url) stato_ = Statosync{c_.url, "", "", {}};
    // Nothing changed here: one cheap question says whether anything changed there.
    std::string ctag;
    if (fermoqui()) {
        std::string errore;
        if (!versionecollezione(c_, ctag, errore) && errore.rfind(nessunarisposta, 0) == 0) {
            esito_.errore = errore;
            return esito_;
        }
        if (!ctag.empty() && ctag == stato_.ctag) return esito_;
    }
    std::vector<Risorsa> lista;
    std::string errore, token;
    std::map<std::string, std::string> remoti;  // href -> ETag, as the server holds them now
    if (cambiamenti(c_, stato_.token, lista, token)) {
        // Only what changed since the last sync: the rest is as it was then.
        if (!stato_.token.empty())
            for (const Accordo& a : stato_.accordi)
                // An ETag forgotten (the window changed the item meanwhile) is fetched again.
                if (!a.tolto) remoti[a.href] = a.etag.empty() ? "unknown" : a.etag;
        for (const Risorsa& r : lista) {
            if (r.stato == 404)
                remoti.erase(r.href);
            else
                remoti[r.href] = r.etag;
        }
    } else if (elencorisorse(c_, lista, errore)) {
        for (const Risorsa& r : lista) remoti[r.href] = r.etag;
    } else {
        esito_.errore = errore;
        return esito_;
    }

    // What to fetch: remote changes to known items, and resources no item stands for yet.
    std::map<std::string, int> dafetch;  // href -> index in accordi, -1 for a new one
    std::vector<bool> toccato(stato_.accordi.size(), false);
    std::map<std::string, bool> noti;
    for (size_t k = 0; k < stato_.accordi.size(); k++) {
        Accordo& a = stato_.accordi[k];
        noti[a.href] = true;
        if (a.item >= quanti()) continue;
        Elemento& qui = t_[static_cast<size_t>(a.item)];
        const bool locale = improntadi(qui) != a.impronta;
        const auto r = remoti.find(a.href);
        if (r == remoti.end()) {
            if (a.tolto && !locale) continue;
            if (locale) {
                bool conflitto = false;
                manda(a, "", conflitto);
                if (!esito_.errore.empty()) return esito_;
            } else {
                concludi(qui);
                a.impronta = improntadi(qui);
                a.tolto = true;
                esito_.cambiati.push_back(a.item);
                esito_.conclusi++;
                esito_.cambiato = true;
            }
            continue;
        }
        if (r->second != a.etag)
            dafetch[a.href] = static_cast<int>(k);
        else if (locale)
            toccato[k] = true;
    }
    for (const auto& [href, etag] : remoti)
        if (!noti.count(href)) dafetch[href] = -1;

    std::vector<std::string> hrefs;
    for (const auto& [href, k] : dafetch) hrefs.push_back(href);
    std::vector<Risorsa> prese;
    if (!hrefs.empty() && !prendirisorse(c_, hrefs, prese, errore)) {
        esito_.errore = errore;
        return esito_;
    }
    std::vector<std::pair<int, Remoto>> dacollegare;
    for (const Risorsa& r : prese) {
        const auto f = dafetch.find(r.href);
        if (f == dafetch.end()) continue;
        if (f->second >= 0) {
            Accordo& a = stato_.accordi[static_cast<size_t>(f->second)];
            const Elemento prima = t_[static_cast<size_t>(a.item)];
            const Remoto x = leggiremoto(r.dati, &prima, oggi_);
            if (!x.letto) {
                esito_.avvisi.push_back(x.perche);
                continue;
            }
            if (improntadi(prima) != a.impronta) {
                // Both sides changed it: this version goes to the server, the other stays as a copy.
                Elemento copia = x.e;
                concludi(copia);
                copia.righe[0] = ("Conflict copy: " + copia.righe[0]).substr(0, 55);
                aggiungi(copia, false);
                esito_.conflitti++;
                bool conflitto = false;
                if (!manda(a, r.etag, conflitto) && !conflitto) return esito_;
                continue;
            }
            t_[static_cast<size_t>(a.item)] = x.e;
            dacollegare.emplace_back(a.item, x);
            a.etag = r.etag;
            a.tolto = false;
            esito_.cambiati.push_back(a.item);
            esito_.ricevuti++;
            esito_.cambiato = true;
        } else {
            const Remoto x = leggiremoto(r.dati, nullptr, oggi_);
            if (!x.letto) {
                esito_.avvisi.push_back(x.perche);
                continue;
            }
            // One of this folder's own items the state forgot: it is that item again.
            int n = itemdi(x.uid);
            if (n < 0) {
                n = aggiungi(x.e, x.conriga);
                if (n < 0) continue;
                esito_.nuovi++;
            } else {
                t_[static_cast<size_t>(n)] = x.e;
                esito_.cambiati.push_back(n);
                esito_.ricevuti++;
                esito_.cambiato = true;
            }
            stato_.accordi.push_back(Accordo{n, x.uid, r.href, r.etag, 0, false});
            toccato.push_back(false);
            dacollegare.emplace_back(n, x);
        }
    }
    for (const auto& [item, x] : dacollegare) collega(item, x);
    // What agreed with the server is what came in, links resolved; rows chosen later for the items
    // added are this machine's layout, not a change to send (improntenuove).
    for (const auto& [item, x] : dacollegare)
        for (Accordo& a : stato_.accordi)
            if (a.item == item) a.impronta = improntadi(t_[static_cast<size_t>(item)]);

    // Local changes to items the server holds as they last agreed.
    for (size_t k = 0; k < toccato.size(); k++) {
        if (!toccato[k]) continue;
        Accordo& a = stato_.accordi[k];
        bool conflitto = false;
        if (!manda(a, a.etag, conflitto) && !conflitto) return esito_;
        // Changed on the server since the listing: the next sync fetches it and keeps both.
    }
    // Items the server has never had.
    std::vector<bool> conaccordo(t_.size(), false);
    for (const Accordo& a : stato_.accordi)
        if (a.item < quanti()) conaccordo[static_cast<size_t>(a.item)] = true;
    for (int i = 0; i < quanti(); i++) {
        if (conaccordo[static_cast<size_t>(i)]) continue;
        Accordo a{i, uiddi(identita_, foglio_, i), "", "", 0, false};
        a.href = hrefdi(c_, a.uid);
        bool conflitto = false;
        if (manda(a, "", conflitto)) {
            stato_.accordi.push_back(a);
        } else if (!conflitto) {
            return esito_;
        }
        // A resource of that name is there already: the next listing brings it in as this item.
    }
    stato_.token = token;
    // The version asked before the listing stands for this agreement only when the pass sent nothing
    // and left nothing out; otherwise the next pass lists again.
    stato_.ctag = esito_.mandati == 0 && esito_.avvisi.empty() ? ctag : "";
    return esito_;
}

}  // namespace

std::uint64_t improntadi(const Elemento& e) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (long long v : {static_cast<long long>(e.giornoinizio), static_cast<long long>(e.giornofine),
                        static_cast<long long>(e.verticale), static_cast<long long>(e.stato),
                        static_cast<long long>(e.link), static_cast<long long>(e.tag)})
        h = fnv(h, std::to_string(v));
    h = fnv(h, e.telefono);
    for (const std::string& r : e.righe) h = fnv(h, r);
    return h;
}

Esitosync sincronizza(int foglio, const Collezione& c, const std::string& identita, int oggi,
                      std::vector<Elemento>& elementi, int posto, Statosync& stato, const std::atomic<bool>* fermo) {
    return Passaggio(foglio, c, identita, oggi, elementi, posto, stato, fermo).fai();
}

}  // namespace nubo
