#include "sync/listing.h"

#include <vector>

namespace nubo {

bool risorseremote(const Collezione& c, const Statosync& stato, std::map<std::string, std::string>& remoti,
                   std::string& token, std::string& errore) {
    std::vector<Risorsa> lista;
    token.clear();
    if (cambiamenti(c, stato.token, lista, token, errore)) {
        // Only what changed since the last sync: the rest is as it was then.
        if (!stato.token.empty()) {
            for (const Accordo& a : stato.accordi)
                // An ETag forgotten (the window changed the item meanwhile) is fetched again.
                if (!a.tolto) remoti[a.href] = a.etag.empty() ? "unknown" : a.etag;
            for (const auto& [href, etag] : stato.fuori) remoti[href] = etag;
            for (const auto& [href, etag] : stato.lasciati) remoti[href] = etag;
        }
        for (const Risorsa& r : lista) {
            if (r.stato == 404)
                remoti.erase(r.href);
            else
                remoti[r.href] = r.etag;
        }
        return true;
    }
    if (irraggiungibile(errore)) return false;
    if (!elencorisorse(c, lista, errore)) return false;
    for (const Risorsa& r : lista) remoti[r.href] = r.etag;
    return true;
}

}  // namespace nubo
