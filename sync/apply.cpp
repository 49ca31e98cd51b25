#include "sync/apply.h"

#include <algorithm>
#include <map>

#include "exchange/rows.h"

namespace nubo {

std::vector<Elemento> copiaitems() {
    std::vector<Elemento> v;
    v.reserve(static_cast<size_t>(indice));
    for (int i = 0; i < indice; i++) v.push_back(elementodi(i));
    return v;
}

bool applicasync(const std::vector<Elemento>& prima, const std::vector<Elemento>& dopo, const Esitosync& r,
                 Statosync& stato, int oggi) {
    const int vecchi = static_cast<int>(prima.size());
    bool cambiato = false;
    for (int i : r.cambiati) {
        if (i >= vecchi || i >= indice) continue;
        if (comeelemento(i, prima[static_cast<size_t>(i)])) {
            mettielemento(i, dopo[static_cast<size_t>(i)]);
            cambiato = true;
        } else {
            for (Accordo& a : stato.accordi)
                if (a.item == i) a.etag.clear();
        }
    }
    // New items after those the window added meanwhile.
    const int primi = indice, spostati = indice - vecchi;
    std::map<int, int> dove;  // the sync's index -> the table's, -1 where there was no room
    std::vector<int> conriga, senzariga;
    for (int i = vecchi; i < static_cast<int>(dopo.size()); i++) {
        if (!spazioperitem()) {
            dove[i] = -1;
            continue;
        }
        Elemento e = dopo[static_cast<size_t>(i)];
        if (e.link >= vecchi) e.link += spostati;
        const int n = indice++;
        mettielemento(n, e);
        dove[i] = n;
        const bool riga = std::find(r.conriga.begin(), r.conriga.end(), i) != r.conriga.end();
        (riga ? conriga : senzariga).push_back(n);
        cambiato = true;
    }
    std::vector<Accordo> tenuti;
    for (Accordo& a : stato.accordi) {
        const auto d = dove.find(a.item);
        if (d != dove.end() && d->second < 0) continue;  // not taken in: the next sync brings it again
        if (d != dove.end()) a.item = d->second;
        tenuti.push_back(std::move(a));
    }
    stato.accordi = std::move(tenuti);
    if (indice > primi) {
        sceglirighe(conriga, senzariga, primi, oggi);
        // A row chosen here is this machine's layout, not a change to send.
        for (Accordo& a : stato.accordi)
            if (a.item >= primi) a.impronta = improntadi(elementodi(a.item));
    }
    return cambiato;
}

}  // namespace nubo
