#include "sync/apply.h"

#include <algorithm>
#include <map>

#include "exchange/rows.h"

namespace nubo {

namespace {

// Item i's series in a copy; none past the copy's end.
const Serie& seriein(const Copia& c, int i) {
    static const Serie nessuna;
    return i < static_cast<int>(c.serie.size()) ? c.serie[static_cast<size_t>(i)] : nessuna;
}

}  // namespace

Copia copiafoglio() {
    Copia c;
    c.elementi.reserve(static_cast<size_t>(indice));
    for (int i = 0; i < indice; i++) {
        c.elementi.push_back(elementodi(i));
        c.origini.push_back(originedi(i));
        c.serie.push_back(seriedi(i));
    }
    return c;
}

bool applicasync(const Copia& prima, const Copia& dopo, const Esitosync& r, Statosync& stato, int oggi) {
    const int vecchi = static_cast<int>(prima.elementi.size());
    const auto generazione = origini.generazione;
    bool cambiato = false;
    std::vector<bool> rifiutato(static_cast<size_t>(vecchi), false);
    for (int i : r.cambiati) {
        if (i >= vecchi || i >= indice) continue;
        if (comeelemento(i, prima.elementi[static_cast<size_t>(i)]) && seriedi(i) == seriein(prima, i)) {
            mettielemento(i, dopo.elementi[static_cast<size_t>(i)]);
            mettiserie(i, seriein(dopo, i));
            cambiato = true;
        } else {
            rifiutato[static_cast<size_t>(i)] = true;
            for (Accordo& a : stato.accordi)
                if (a.item == i) a.etag.clear();
        }
    }
    // The server's versions as the sync left them, but for items whose change was not taken: their
    // kept version stays the one both sides are merged against next time.
    for (int i = 0; i < vecchi && i < indice; i++)
        if (!rifiutato[static_cast<size_t>(i)] && prima.origini[static_cast<size_t>(i)] == originedi(i))
            mettiorigine(i, dopo.origini[static_cast<size_t>(i)]);
    // New items after those the window added meanwhile.
    const int primi = indice, spostati = indice - vecchi;
    std::map<int, int> dove;  // the sync's index -> the table's, -1 where there was no room
    std::vector<int> conriga, senzariga;
    for (int i = vecchi; i < static_cast<int>(dopo.elementi.size()); i++) {
        if (!spazioperitem()) {
            dove[i] = -1;
            continue;
        }
        Elemento e = dopo.elementi[static_cast<size_t>(i)];
        if (e.link >= vecchi) e.link += spostati;
        const int n = indice++;
        mettielemento(n, e);
        mettiorigine(n, dopo.origini[static_cast<size_t>(i)]);
        mettiserie(n, seriein(dopo, i));
        dove[i] = n;
        const bool riga = std::find(r.conriga.begin(), r.conriga.end(), i) != r.conriga.end();
        (riga ? conriga : senzariga).push_back(n);
        cambiato = true;
    }
    std::vector<Accordo> tenuti;
    for (Accordo& a : stato.accordi) {
        const auto d = dove.find(a.item);
        if (d != dove.end() && d->second < 0) {
            // Not taken in, for want of room: left out as the sync leaves out what it cannot place.
            stato.fuori[a.href] = a.etag;
            continue;
        }
        if (d != dove.end()) a.item = d->second;
        tenuti.push_back(std::move(a));
    }
    stato.accordi = std::move(tenuti);
    if (indice > primi) {
        std::vector<int> righeprima;
        for (int i : senzariga) righeprima.push_back(verticale[i]);
        sceglirighe(conriga, senzariga, primi, oggi);
        for (size_t k = 0; k < senzariga.size(); k++) seguiriga(senzariga[k], righeprima[k]);
        // A row chosen here is this machine's layout, not a change to send.
        for (Accordo& a : stato.accordi)
            if (a.item >= primi) a.impronta = improntadi(elementodi(a.item), seriedi(a.item));
    }
    return cambiato || origini.generazione != generazione;
}

}  // namespace nubo
