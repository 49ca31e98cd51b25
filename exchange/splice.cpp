/*
 * Splits a resource's text into content lines by byte offset, then rebuilds it by copying spans of
 * the original around the lines it drops or inserts. linee gives each line's name, its BEGIN/END
 * value and its extent. innesta uses these to find the main event or to-do, to pick where each
 * Cambio's lines go, and then to copy the text in a single pass, leaving out the replaced
 * properties and every X-LIC-ERROR line. senzanote drops only the notes, without building the line
 * list.
 */
#include "exchange/splice.h"

#include <cstddef>

namespace nubo {

namespace {

// One content line, folded lines joined: its name, its value's start (for BEGIN and END) and the
// bytes it takes in the text, line ends included.
struct Linea {
    std::string nome, valore;
    std::size_t inizio = 0, fine = 0;
};

// Only ASCII letters change; other bytes, UTF-8 sequences among them, pass through as they are.
std::string maiuscole(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The name of the content line from `p` to `q`, in capitals.
std::string nomedi(const std::string& t, std::size_t p, std::size_t q) {
    // The name ends at the first parameter separator, value separator or line end, so
    // "DTSTART;TZID=x:..." gives DTSTART.
    std::size_t n = p;
    while (n < q && t[n] != ';' && t[n] != ':' && t[n] != '\r' && t[n] != '\n') n++;
    return maiuscole(t.substr(p, n - p));
}

std::vector<Linea> linee(const std::string& t) {
    std::vector<Linea> r;
    std::size_t p = 0;
    while (p < t.size()) {
        // Each line's bytes run through its LF; a last line without one runs to the end of the
        // text.
        std::size_t q = t.find('\n', p);
        q = q == std::string::npos ? t.size() : q + 1;
        // A line that starts with a blank or tab only widens the previous line's span. At the very
        // start of the text, with nothing to continue, it becomes a line of its own.
        if ((t[p] == ' ' || t[p] == '\t') && !r.empty()) {
            r.back().fine = q;  // a folded continuation
        } else {
            Linea l;
            l.inizio = p;
            l.fine = q;
            l.nome = nomedi(t, p, q);
            const std::size_t n = p + l.nome.size();
            // Only BEGIN and END keep a value: the component kind in capitals, read up to the end
            // of their first physical line.
            if ((l.nome == "BEGIN" || l.nome == "END") && n < q && t[n] == ':') {
                std::size_t v = n + 1, w = v;
                while (w < q && t[w] != '\r' && t[w] != '\n') w++;
                l.valore = maiuscole(t.substr(v, w - v));
            }
            r.push_back(std::move(l));
        }
        p = q;
    }
    return r;
}

bool nelcambio(const std::vector<Cambio>& cambi, const std::string& nome) {
    for (const Cambio& c : cambi)
        if (c.nome == nome || (c.nome == "X-NUBO-" && nome.rfind("X-NUBO-", 0) == 0)) return true;
    return false;
}

}  // namespace

bool innesta(const std::string& testo, const std::vector<Cambio>& cambi, std::string& risultato) {
    const std::vector<Linea> l = linee(testo);
    // The main component: the first event or to-do just inside the calendar (or the text itself)
    // with no RECURRENCE-ID of its own, else the first event or to-do there.
    std::size_t da = 0, a = 0, primo = 0, primofine = 0;
    bool trovato = false, primotrovato = false;
    int profondita = 0, radice = -1;
    for (std::size_t i = 0; i < l.size() && !trovato; i++) {
        if (l[i].nome == "BEGIN") {
            // The depth of the first BEGIN is taken as the root's, which is 0 when the text opens
            // with its calendar.
            if (radice < 0) radice = profondita;
            const bool elemento = l[i].valore == "VEVENT" || l[i].valore == "VTODO";
            // An item qualifies when it sits directly inside the root, or when it is itself the
            // first line of the text.
            const bool giusto = profondita == radice + 1 || (profondita == radice && elemento && i == 0);
            if (elemento && giusto) {
                // Its end, and whether it is a changed occurrence.
                int d = 0;
                bool cambiata = false;
                std::size_t j = i + 1;
                for (; j < l.size(); j++) {
                    if (l[j].nome == "BEGIN") d++;
                    if (l[j].nome == "END") {
                        if (d == 0) break;
                        d--;
                    }
                    // Only the item's own RECURRENCE-ID counts, not one inside a nested component.
                    if (d == 0 && l[j].nome == "RECURRENCE-ID") cambiata = true;
                }
                // An item with no matching END means the text is cut short.
                if (j >= l.size()) return false;
                if (!cambiata) {
                    da = i, a = j, trovato = true;
                } else if (!primotrovato) {
                    primo = i, primofine = j, primotrovato = true;
                }
                // The item's BEGIN raises the depth like any other. When the item was a changed
                // occurrence, the outer loop goes on through its lines.
                profondita++;
                continue;
            }
            profondita++;
        } else if (l[i].nome == "END") {
            profondita--;
        }
    }
    if (!trovato && !primotrovato) return false;
    // When there are only changed occurrences, the first of them is patched.
    if (!trovato) da = primo, a = primofine;

    // Where each change goes: in place of its first line, else before the component's end.
    std::vector<std::size_t> posto(cambi.size(), l[a].inizio);
    std::vector<bool> messo(cambi.size(), false);
    int d = 0;
    for (std::size_t i = da + 1; i < a; i++) {
        if (l[i].nome == "BEGIN") d++;
        if (l[i].nome == "END") d--;
        // Only the component's own property lines, at depth 0, can give a place; nested components
        // and their BEGIN and END lines are skipped.
        if (d != 0 || l[i].nome == "END") continue;
        for (std::size_t k = 0; k < cambi.size(); k++)
            if (!messo[k] &&
                (cambi[k].nome == l[i].nome || (cambi[k].nome == "X-NUBO-" && l[i].nome.rfind("X-NUBO-", 0) == 0))) {
                posto[k] = l[i].inizio;
                messo[k] = true;
            }
    }
    risultato.clear();
    risultato.reserve(testo.size() + 256);
    std::size_t p = 0;
    d = 0;
    for (std::size_t i = 0; i <= a && i < l.size(); i++) {
        for (std::size_t k = 0; k < cambi.size(); k++)
            if (posto[k] == l[i].inizio && (messo[k] || i == a)) {
                risultato.append(testo, p, l[i].inizio - p);
                p = l[i].inizio;
                risultato += cambi[k].righe;
            }
        // Up to and including the main component's BEGIN, only X-LIC-ERROR lines are dropped.
        if (i <= da) {
            if (l[i].nome == "X-LIC-ERROR") {
                risultato.append(testo, p, l[i].inizio - p);
                p = l[i].fine;
            }
            continue;
        }
        if (l[i].nome == "BEGIN") d++;
        if (l[i].nome == "END" && i < a) d--;
        const bool propria = d == 0 && l[i].nome != "END" && l[i].nome != "BEGIN" && i < a;
        // Every top-level line of a changed property is dropped, not only the first. X-LIC-ERROR
        // lines are dropped wherever they are, nested ones too.
        if ((propria && nelcambio(cambi, l[i].nome)) || l[i].nome == "X-LIC-ERROR") {
            risultato.append(testo, p, l[i].inizio - p);
            p = l[i].fine;  // left out
        }
    }
    for (std::size_t i = a + 1; i < l.size(); i++)
        if (l[i].nome == "X-LIC-ERROR") {
            risultato.append(testo, p, l[i].inizio - p);
            p = l[i].fine;
        }
    risultato.append(testo, p, std::string::npos);
    return true;
}

std::string senzanote(const std::string& testo) {
    std::string r;
    r.reserve(testo.size());
    bool nota = false;
    for (std::size_t p = 0; p < testo.size();) {
        std::size_t q = testo.find('\n', p);
        q = q == std::string::npos ? testo.size() : q + 1;
        // A folded line goes with the one it continues.
        if ((testo[p] != ' ' && testo[p] != '\t') || p == 0) nota = nomedi(testo, p, q) == "X-LIC-ERROR";
        if (!nota) r.append(testo, p, q - p);
        p = q;
    }
    return r;
}

}  // namespace nubo
