#include "sync/engine.h"

#include <libical/ical.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <set>

#include "exchange/calendar.h"
#include "exchange/identity.h"
#include "exchange/mapping.h"
#include "exchange/patch.h"
#include "platform/platform.h"
#include "schedule/items.h"
#include "sync/listing.h"
#include "sync/merge.h"

namespace nubo {

namespace {

// A series as the sync compares it: each changed occurrence links where the item does.
Serie conlink(Serie s, int link) {
    for (Variante& v : s.varianti)
        if (!v.tolta) v.e.link = link;
    return s;
}

class Passaggio {
public:
    Passaggio(int foglio, const Collezione& c, const std::string& identita, int oggi, Copia& copia, int posto,
              Statosync& stato, const std::atomic<bool>* fermo)
        : foglio_(foglio),
          c_(c),
          identita_(identita),
          oggi_(oggi),
          t_(copia.elementi),
          o_(copia.origini),
          s_(copia.serie),
          posto_(posto),
          stato_(stato),
          fermo_(fermo),
          adesso_(plat::epochseconds()) {
        o_.resize(t_.size());
        s_.resize(t_.size());
    }

    Esitosync fai();

private:
    int quanti() const { return static_cast<int>(t_.size()); }
    std::uint64_t impronta(int item) const {
        return improntadi(t_[static_cast<size_t>(item)], s_[static_cast<size_t>(item)]);
    }
    std::string uiddi_(int item) const {
        if (!o_[static_cast<size_t>(item)].uid.empty()) return o_[static_cast<size_t>(item)].uid;
        for (const Accordo& a : stato_.accordi)
            if (a.item == item) return a.uid;
        return uiddi(identita_, foglio_, item);
    }
    // The item a UID names: by the state, by the item's origin, or as one of this folder's own.
    int itemdi(const std::string& uid) const {
        for (const Accordo& a : stato_.accordi)
            if (a.uid == uid) return a.item;
        for (size_t i = 0; i < o_.size(); i++)
            if (!uid.empty() && o_[i].uid == uid) return static_cast<int>(i);
        int f = 0, i = -1;
        return daluid(uid, identita_, f, i) && f == foglio_ && i < quanti() ? i : -1;
    }
    bool conaccordo(int item) const {
        for (const Accordo& a : stato_.accordi)
            if (a.item == item) return true;
        return false;
    }
    // The item as a resource, over the version with ETag `seetag` ("" where none is): its kept
    // version with the item written in, or a new one. True when sent; else `conflitto` when the
    // server holds another version, `esito_.errore` when the sync must stop, neither when the item
    // is left out (said in `avvisi`).
    bool manda(Accordo& a, const std::string& seetag, bool& conflitto);
    // A version of an item's resource from the server: taken, merged with the change made here,
    // or, when the same field changed both ways, kept beside as a conflict copy.
    void accogli(Accordo& a, const Risorsa& r);
    int aggiungi(const Elemento& e, bool conriga);
    // Into `dafetch` (as -1), the resources no item stands for yet, as many as the sheet has room
    // for; the others go to fuori_, not fetched, since they could not be placed.
    void sceglinuove(const std::map<std::string, std::string>& remoti, const std::map<std::string, bool>& noti,
                     std::map<std::string, int>& dafetch);
    bool fermoqui() const;
    // Items an earlier sync brought in as one occurrence of a series, unchanged since, become the
    // series their kept version holds.
    void prendiserie();
    void collega(int item, const Lettura& r);

    int foglio_;
    const Collezione& c_;
    const std::string& identita_;
    int oggi_;
    std::vector<Elemento>& t_;
    std::vector<Origine>& o_;
    std::vector<Serie>& s_;
    int posto_;
    Statosync& stato_;
    const std::atomic<bool>* fermo_;
    std::int64_t adesso_;
    Esitosync esito_;
    std::vector<std::pair<int, Lettura>> dacollegare_;
    std::map<std::string, std::string> fuori_;  // the pass's left out, the state's once it ends well
};

bool Passaggio::manda(Accordo& a, const std::string& seetag, bool& conflitto) {
    conflitto = false;
    if (fermo_ && *fermo_) {
        esito_.errore = "stopped as Nubo closed";
        return false;
    }
    const Elemento& e = t_[static_cast<size_t>(a.item)];
    Origine& o = o_[static_cast<size_t>(a.item)];
    const bool collegato = e.link >= 0 && e.link < quanti();
    const std::string uidcollegato = collegato ? uiddi_(e.link) : "";
    std::string ics, errore;
    if (o.versione.empty() && !seetag.empty()) {
        // No version of it is kept here: the server's is fetched, never written over blind.
        std::vector<Risorsa> prese;
        if (!prendirisorse(c_, {a.href}, prese, errore)) {
            esito_.errore = errore;
            return false;
        }
        if (prese.empty() || prese.front().etag != seetag) {
            conflitto = true;
            return false;
        }
        o.versione = prese.front().dati;
    }
    if (!o.versione.empty()) {
        const Rattoppo p = rattoppa(o.versione, e, s_[static_cast<size_t>(a.item)], uidcollegato, oggi_, adesso_,
                                    [this](const std::string& uid) { return itemdi(uid) >= 0; });
        if (p.testo.empty()) {
            if (p.serie) esito_.tenuti++;
            // An occurrence imported from a file's series, never on the server, is not said each time.
            if (!p.serie || conaccordo(a.item))
                esito_.avvisi.push_back("\"" + e.righe[0] + "\" changed here is kept here, not sent: " + p.perche);
            return false;
        }
        ics = p.testo;
    } else {
        ics = nuovaversione(e, s_[static_cast<size_t>(a.item)], a.uid, uidcollegato, oggi_, adesso_);
    }
    std::string etag;
    const int s = mandarisorsa(c_, a.href, ics, seetag, etag, errore);
    conflitto = s == 412;
    if (s < 200 || s >= 300) {
        if (!conflitto) esito_.errore = s == 0 ? errore : "the server refused an item: " + std::to_string(s);
        return false;
    }
    a.etag = etag;  // "" when the server gave none: the next listing differs, and fetches it once
    a.impronta = impronta(a.item);
    a.tolto = false;
    o = Origine{a.uid, a.href, std::move(ics)};
    esito_.mandati++;
    return true;
}

// Every item has its resource, with its fields as when they last agreed.
bool Passaggio::fermoqui() const {
    std::vector<bool> conaccordo(t_.size(), false);
    for (const Accordo& a : stato_.accordi) {
        if (a.item >= quanti() || impronta(a.item) != a.impronta) return false;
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
    o_.emplace_back();
    s_.emplace_back();
    (conriga ? esito_.conriga : esito_.senzariga).push_back(n);
    esito_.cambiato = true;
    return n;
}

void Passaggio::sceglinuove(const std::map<std::string, std::string>& remoti, const std::map<std::string, bool>& noti,
                            std::map<std::string, int>& dafetch) {
    // One whose address is an item's here (the state was lost) is that item again and takes no room.
    std::set<std::string> nostri;
    for (int i = 0; i < quanti(); i++) {
        nostri.insert(o_[static_cast<size_t>(i)].href);
        nostri.insert(hrefdi(c_, uiddi_(i)));
    }
    int posto = posto_ - quanti();
    for (const auto& [href, etag] : remoti) {
        if (noti.count(href)) continue;
        // One left out as unreadable is read again only once it changed.
        const auto l = stato_.lasciati.find(href);
        if (l != stato_.lasciati.end() && !etag.empty() && l->second == etag) continue;
        if (nostri.count(href)) {
            dafetch[href] = -1;
        } else if (posto > 0) {
            dafetch[href] = -1;
            posto--;
        } else {
            fuori_[href] = etag;
            // Said even when the pass stops later; its end puts fuori_ in their place.
            stato_.fuori[href] = etag;
        }
    }
}

void Passaggio::collega(int item, const Lettura& r) {
    if (r.collegato.empty()) return;
    const int l = itemdi(r.collegato);
    t_[static_cast<size_t>(item)].link = l != item ? l : -1;
    s_[static_cast<size_t>(item)] = conlink(s_[static_cast<size_t>(item)], t_[static_cast<size_t>(item)].link);
}

void Passaggio::accogli(Accordo& a, const Risorsa& r) {
    const size_t i = static_cast<size_t>(a.item);
    const Elemento qui = t_[i];
    const Serie quiserie = conlink(s_[i], qui.link);
    Lettura x = leggiversione(r.dati, &qui, oggi_, &s_[i]);
    if (!x.letto) {
        esito_.avvisi.push_back(x.perche);
        return;
    }
    esito_.avvisi.insert(esito_.avvisi.end(), x.avvisi.begin(), x.avvisi.end());
    Origine& o = o_[i];
    x.serie = conlink(x.serie, qui.link);
    if (impronta(a.item) == a.impronta) {
        t_[i] = x.e;
        s_[i] = x.serie;
        o = Origine{x.uid.empty() ? a.uid : x.uid, r.href, r.dati};
        dacollegare_.emplace_back(a.item, x);
        a.etag = r.etag;
        a.tolto = false;
        esito_.cambiati.push_back(a.item);
        esito_.ricevuti++;
        esito_.cambiato = true;
        return;
    }
    // Both sides changed it: merged against the version they both came from, where one is kept.
    Elemento unito;
    const Lettura base = o.versione.empty() ? Lettura{} : leggiversione(o.versione, &qui, oggi_, &s_[i]);
    o = Origine{o.uid.empty() ? a.uid : o.uid, r.href, r.dati};
    a.etag = r.etag;
    a.tolto = false;
    a.impronta = improntadi(x.e, x.serie);
    bool conflitto = false;
    Serie unita;
    if (base.letto && fondi(base.e, qui, x.e, unito) &&
        fondiserie(conlink(base.serie, qui.link), quiserie, x.serie, unita)) {
        t_[i] = unito;
        s_[i] = conlink(unita, unito.link);
        if (!(unito == qui) || !(s_[i] == quiserie)) {
            esito_.cambiati.push_back(a.item);
            esito_.cambiato = true;
        }
        // The merged item goes out whenever this side changed something: what only Nubo keeps (the
        // row, the icon) may be missing from the server's version and so look unchanged there.
        if (!(x.e == base.e) || !(x.serie == conlink(base.serie, qui.link))) esito_.ricevuti++;
        manda(a, r.etag, conflitto);
        return;
    }
    // The same field changed both ways: this version goes to the server, the other stays as a copy.
    Elemento copia = x.e;
    concludi(copia);
    copia.righe[0] = ("Conflict copy: " + copia.righe[0]).substr(0, 55);
    aggiungi(copia, false);
    esito_.conflitti++;
    manda(a, r.etag, conflitto);
}

void Passaggio::prendiserie() {
    for (Accordo& a : stato_.accordi) {
        if (a.item >= quanti()) continue;
        const size_t i = static_cast<size_t>(a.item);
        const Origine& o = o_[i];
        if (!s_[i].vuota() || o.versione.find("RRULE") == std::string::npos || impronta(a.item) != a.impronta) continue;
        const Elemento qui = t_[i];
        const Lettura x = leggiversione(o.versione, &qui, oggi_);
        if (!x.letto || x.serie.vuota()) continue;
        t_[i] = x.e;
        t_[i].link = qui.link;
        s_[i] = conlink(x.serie, qui.link);
        a.impronta = impronta(a.item);
        esito_.cambiati.push_back(a.item);
        esito_.cambiato = true;
    }
}

Esitosync Passaggio::fai() {
    if (stato_.url != c_.url) stato_ = Statosync{c_.url, "", "", {}};
    prendiserie();
    // Nothing changed here: one cheap question says whether anything changed there.
    std::string ctag;
    if (fermoqui()) {
        std::string errore;
        if (!versionecollezione(c_, ctag, errore) && irraggiungibile(errore)) {
            esito_.errore = errore;
            return esito_;
        }
        // Resources left out for want of room come in once there is room.
        const bool attese = !stato_.fuori.empty() && quanti() < posto_;
        if (!ctag.empty() && ctag == stato_.ctag && !attese) return esito_;
    }
    std::string errore, token;
    std::map<std::string, std::string> remoti;  // href -> ETag, as the server holds them now
    if (!risorseremote(c_, stato_, remoti, token, errore)) {
        esito_.errore = errore;
        return esito_;
    }
    // A resource left out that is gone from the server is forgotten.
    std::erase_if(stato_.lasciati, [&](const auto& l) { return !remoti.count(l.first); });

    // What to fetch: remote changes to known items, and resources no item stands for yet.
    std::map<std::string, int> dafetch;  // href -> index in accordi, -1 for a new one
    std::vector<bool> toccato(stato_.accordi.size(), false);
    std::map<std::string, bool> noti;
    for (size_t k = 0; k < stato_.accordi.size(); k++) {
        Accordo& a = stato_.accordi[k];
        noti[a.href] = true;
        if (a.item >= quanti()) continue;
        Elemento& qui = t_[static_cast<size_t>(a.item)];
        const bool locale = impronta(a.item) != a.impronta;
        const auto r = remoti.find(a.href);
        if (r == remoti.end()) {
            if (a.tolto && !locale) continue;
            if (locale) {
                bool conflitto = false;
                manda(a, "", conflitto);
                if (!esito_.errore.empty()) return esito_;
            } else {
                concludi(qui);
                a.impronta = impronta(a.item);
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
    sceglinuove(remoti, noti, dafetch);

    std::vector<std::string> hrefs;
    for (const auto& [href, k] : dafetch) hrefs.push_back(href);
    std::vector<Risorsa> prese;
    // Much to fetch (a first sync, a lost state): the whole collection in one query rather than
    // batches of multigets, on which xandikos spends some 20 ms an item against a quarter of one in
    // a query. Only past half the collection, as Radicale's query costs about what multigets of all
    // of it do. What the query refused or left out is asked for by name, as before.
    std::string rifiuto;
    if (hrefs.size() > perlotto && hrefs.size() * 2 > remoti.size() && prenditutte(c_, prese, rifiuto)) {
        std::set<std::string> venute;
        for (const Risorsa& r : prese) venute.insert(r.href);
        std::erase_if(hrefs, [&](const std::string& h) { return venute.count(h) > 0; });
    }
    std::vector<Risorsa> pernome;
    if (!hrefs.empty() && !prendirisorse(c_, hrefs, pernome, errore)) {
        esito_.errore = errore;
        return esito_;
    }
    prese.insert(prese.end(), std::make_move_iterator(pernome.begin()), std::make_move_iterator(pernome.end()));
    for (const Risorsa& r : prese) {
        const auto f = dafetch.find(r.href);
        if (f == dafetch.end()) continue;
        if (f->second >= 0) {
            accogli(stato_.accordi[static_cast<size_t>(f->second)], r);
        } else {
            const Lettura x = leggiversione(r.dati, nullptr, oggi_);
            stato_.lasciati.erase(r.href);
            const auto lascia = [&](const std::string& perche) {
                esito_.avvisi.push_back(perche);
                if (!r.etag.empty()) stato_.lasciati[r.href] = r.etag;
            };
            if (!x.letto) {
                lascia(x.perche);
                continue;
            }
            // An item that stands for this UID already (the state was lost, or pointed elsewhere)
            // is that item again, never a second one.
            const int n = itemdi(x.uid);
            if (n >= 0 && conaccordo(n)) {
                lascia("a second resource with the UID of an item was left out: " + r.href);
                continue;
            }
            if (n >= 0) {
                const Origine& o = o_[static_cast<size_t>(n)];
                const Elemento& qui = t_[static_cast<size_t>(n)];
                const Lettura base = o.versione.empty()
                                         ? Lettura{}
                                         : leggiversione(o.versione, &qui, oggi_, &s_[static_cast<size_t>(n)]);
                // What it was when they last agreed is the version kept; without one, the server's.
                Accordo a{n,
                          x.uid,
                          r.href,
                          "",
                          base.letto ? improntadi(base.e, conlink(base.serie, qui.link)) : impronta(n),
                          false};
                stato_.accordi.push_back(a);
                toccato.push_back(false);
                accogli(stato_.accordi.back(), r);
                if (!esito_.errore.empty()) return esito_;
                continue;
            }
            esito_.avvisi.insert(esito_.avvisi.end(), x.avvisi.begin(), x.avvisi.end());
            const int nuovo = aggiungi(x.e, x.conriga);
            if (nuovo < 0) continue;
            s_[static_cast<size_t>(nuovo)] = x.serie;
            esito_.nuovi++;
            o_[static_cast<size_t>(nuovo)] = Origine{x.uid, r.href, r.dati};
            stato_.accordi.push_back(Accordo{nuovo, x.uid, r.href, r.etag, 0, false});
            toccato.push_back(false);
            dacollegare_.emplace_back(nuovo, x);
        }
        if (!esito_.errore.empty()) return esito_;
    }
    for (const auto& [item, x] : dacollegare_) collega(item, x);
    // What agreed with the server is what came in, links resolved; rows chosen later for the items
    // added are this machine's layout, not a change to send (improntenuove).
    for (const auto& [item, x] : dacollegare_)
        for (Accordo& a : stato_.accordi)
            if (a.item == item) a.impronta = impronta(item);

    // Local changes to items the server holds as they last agreed.
    for (size_t k = 0; k < toccato.size(); k++) {
        if (!toccato[k]) continue;
        Accordo& a = stato_.accordi[k];
        bool conflitto = false;
        manda(a, a.etag, conflitto);
        if (!esito_.errore.empty()) return esito_;
        // Changed on the server since the listing: the next sync fetches it and merges.
    }
    // Items the server has never had.
    std::vector<bool> conaccordo(t_.size(), false);
    for (const Accordo& a : stato_.accordi)
        if (a.item < quanti()) conaccordo[static_cast<size_t>(a.item)] = true;
    for (int i = 0; i < quanti(); i++) {
        if (conaccordo[static_cast<size_t>(i)]) continue;
        Accordo a{i, uiddi_(i), "", "", 0, false};
        // Its address from before where it lies in this collection, else a new one made of its UID.
        const std::string& prima = o_[static_cast<size_t>(i)].href;
        const std::string nuova = hrefdi(c_, a.uid), cartella = nuova.substr(0, nuova.find_last_of('/') + 1);
        a.href = !prima.empty() && decodificato(prima).rfind(cartella, 0) == 0 ? prima : nuova;
        bool conflitto = false;
        if (manda(a, "", conflitto)) stato_.accordi.push_back(a);
        if (!esito_.errore.empty()) return esito_;
        // A resource of that name is there already: the next listing brings it in as this item.
    }
    stato_.token = token;
    stato_.fuori = std::move(fuori_);
    // The version asked before the listing stands for this agreement only when the pass sent nothing
    // and left nothing out; otherwise the next pass lists again.
    stato_.ctag = esito_.mandati == 0 && esito_.avvisi.empty() ? ctag : "";
    return esito_;
}

}  // namespace

Esitosync sincronizza(int foglio, const Collezione& c, const std::string& identita, int oggi, Copia& copia, int posto,
                      Statosync& stato, const std::atomic<bool>* fermo) {
    // A pass to another address that did nothing (a mistyped one, no answer) leaves the state of
    // the address before as it was.
    Statosync prima;
    if (stato.url != c.url) prima = stato;
    Esitosync r = Passaggio(foglio, c, identita, oggi, copia, posto, stato, fermo).fai();
    if (!prima.url.empty() && !r.errore.empty() && !r.cambiato && r.mandati == 0) stato = std::move(prima);
    return r;
}

}  // namespace nubo
