#include "schedule/series.h"

#include <libical/ical.h>

#include <algorithm>
#include <cstdlib>

#include "schedule/cadence.h"
#include "schedule/days.h"
#include "schedule/fieldcoding.h"

namespace nubo {

Serii serii;

namespace {

const std::string intestazione = "nubo-repeats 1";

// A rule is worked out this many steps at most, however it was written: a daily rule for over
// half a century.
constexpr long passimassimi = 20000;
// A rule without a COUNT that started long ago is taken up this many days before today, or
// before the first day asked for: the occurrences further back are not looked at.
constexpr int ripresa = 3660;
// Worked out this far past what was asked, so that scrolling on needs no new work.
constexpr int margine = 400;

// libical's dates are years 1 to 9999; days outside them have no occurrences.
const int primogiorno = numerodadata(1, 1, 1), ultimogiorno = numerodadata(9999, 12, 31);

icaltimetype datadi(int g) {
    int a, m, d;
    datadanumero(g, a, m, d);
    icaltimetype t = icaltime_null_date();
    t.hour = t.minute = t.second = 0;  // -1 in a null date, which sends libical's iterator astray
    t.year = a;
    t.month = m;
    t.day = d;
    return t;
}

int giornodi(const icaltimetype& t) { return numerodadata(t.year, t.month, t.day); }

Sviluppo& sviluppodi(int i) {
    const auto n = static_cast<std::size_t>(i);
    if (serii.sviluppi.size() <= n) serii.sviluppi.resize(n + 1);
    return serii.sviluppi[n];
}

std::uint64_t versionedi(int i) {
    const auto n = static_cast<std::size_t>(i);
    return n < serii.versioni.size() ? serii.versioni[n] : 0;
}

bool leggibile(const std::string& regola, icalrecurrencetype& r) {
    if (regola.empty() || regola.size() > 1024) return false;
    r = icalrecurrencetype_from_string(regola.c_str());
    return r.freq >= ICAL_DAILY_RECURRENCE && r.freq <= ICAL_YEARLY_RECURRENCE;
}

// The first day a series from day `primo` must be worked out from for days from `dal` on.
int64_t volutodi(int primo, int64_t dal) {
    return std::max<int64_t>(primo, std::min<int64_t>(dal, int64_t{giornoattuale} - ripresa));
}

// Works out into `s` the first days a series from day `primo` gives, on the board's days, at
// least from `dal` up to `fino`. The series' own first day is always the first of them.
void sviluppo(const Serie& serie, int primo, int64_t dal, int fino, Sviluppo& s) {
    const int64_t voluto = volutodi(primo, dal);
    s = Sviluppo{};
    s.primo = primo;
    s.da = primo;
    s.orizzonte = tenuto(static_cast<int64_t>(std::max(fino, giornoattuale)) + margine);
    s.giorni.push_back(primo);
    icalrecurrencetype r;
    const int64_t inizio = static_cast<int64_t>(primo) - serie.scarto;
    if (!leggibile(serie.regola, r) || inizio < primogiorno || inizio > ultimogiorno) {
        s.finito = true;
        return;
    }
    icalrecur_iterator* it = icalrecur_iterator_new(r, datadi(static_cast<int>(inizio)));
    if (!it) {
        s.finito = true;
        return;
    }
    const int64_t ripreso = voluto - margine - serie.scarto;
    s.contato = r.count > 0;
    if (!s.contato && inizio < ripreso && ripreso <= ultimogiorno &&
        icalrecur_iterator_set_start(it, datadi(static_cast<int>(ripreso))))
        s.da = static_cast<int>(ripreso + serie.scarto);
    long passi = passimassimi;
    int64_t ultimo = primo;
    for (;;) {
        const icaltimetype t = icalrecur_iterator_next(it);
        if (icaltime_is_null_time(t)) {
            s.finito = true;
            break;
        }
        if (--passi < 0) {
            // Out of steps past the days asked for, it is worked out further when asked (from a
            // later day, as after scrolling back decades and then to today); short of them, the
            // rule is taken to end there.
            if (ultimo >= fino)
                s.orizzonte = static_cast<int>(ultimo);
            else
                s.finito = true;
            break;
        }
        const int64_t g = static_cast<int64_t>(giornodi(t)) + serie.scarto;
        ultimo = g;
        if (g > s.orizzonte) break;
        if (g > s.giorni.back()) s.giorni.push_back(static_cast<int>(g));
    }
    icalrecur_iterator_free(it);
}

// Series i's days as sviluppo gives them, kept until the series or its first day change.
const Sviluppo& sviluppa(int i, int64_t dal, int fino) {
    Sviluppo& s = sviluppodi(i);
    const int primo = giornoinizio[i];
    const std::uint64_t versione = versionedi(i);
    if (s.versione == versione && s.primo == primo && !s.giorni.empty() && s.da <= volutodi(primo, dal) &&
        (s.finito || s.orizzonte >= fino))
        return s;
    sviluppo(seriedi(i), primo, dal, fino, s);
    s.versione = versione;
    return s;
}

const Variante* variantedi(const Serie& s, int giorno) {
    const auto v = std::lower_bound(s.varianti.begin(), s.varianti.end(), giorno,
                                    [](const Variante& a, int g) { return a.giorno < g; });
    return v != s.varianti.end() && v->giorno == giorno ? &*v : nullptr;
}

int durata(const Elemento& e) { return tenuto(static_cast<int64_t>(e.giornofine) - e.giornoinizio); }
int durata(int i) { return tenuto(static_cast<int64_t>(giornofine[i]) - giornoinizio[i]); }

// Occurrence `giorno` of the series whose first occurrence is `primo`, as the rule gives it.
Occorrenza dallaregola(const Elemento& primo, int giorno) {
    Occorrenza o;
    o.giorno = giorno;
    o.e = primo;
    o.e.giornoinizio = giorno;
    o.e.giornofine = tenuto(static_cast<int64_t>(giorno) + durata(primo));
    return o;
}
Occorrenza dallaregola(int i, int giorno) { return dallaregola(elementodi(i), giorno); }

// Occurrence `giorno`, a day the rule gives, as it stands; false when removed.
bool comesta(int i, int giorno, Occorrenza& o) {
    const Variante* v = variantedi(seriedi(i), giorno);
    if (v && v->tolta) return false;
    if (v) {
        o.giorno = giorno;
        o.e = v->e;
        o.variante = true;
    } else {
        o = dallaregola(i, giorno);
    }
    return true;
}

bool tocca(const Elemento& e, int dal, int al) { return e.giornofine >= dal && e.giornoinizio <= al; }

// Whether the rule gives day `giorno`; a day before those looked at is taken as given, as a
// variant names it.
bool datadellaregola(const Sviluppo& s, int giorno) {
    if (giorno > s.giorni.front() && giorno < s.da) return true;
    return std::binary_search(s.giorni.begin(), s.giorni.end(), giorno);
}

// The last day any variant of a series is named by.
int ultimavariante(const Serie& s) { return s.varianti.empty() ? INT_MIN : s.varianti.back().giorno; }
int ultimavariante(int i) { return ultimavariante(seriedi(i)); }

void cambiata(int i) {
    const auto n = static_cast<std::size_t>(i);
    if (serii.versioni.size() <= n) serii.versioni.resize(n + 1);
    serii.versioni[n] = ++serii.generazione;
}

std::string lineavariante(const Variante& v) {
    const Elemento& e = v.e;
    // Built by appending: GCC 12 warns falsely (-Wrestrict) of "..." + std::string&&.
    std::string t = std::to_string(v.giorno);
    t += v.tolta ? "|1" : "|0";
    for (int n :
         {e.giornoinizio, e.giornofine, e.verticale, static_cast<int>(e.stato), e.link, static_cast<int>(e.tag)}) {
        t += '|';
        t += std::to_string(n);
    }
    t += '|';
    t += cifrato(e.telefono);
    for (const std::string& r : e.righe) {
        t += '|';
        t += cifrato(r);
    }
    return t;
}

bool leggivariante(const std::string& riga, Variante& v) {
    const std::vector<std::string> c = campi(riga);
    if (c.size() != 14 || (c[1] != "0" && c[1] != "1")) return false;
    v.tolta = c[1] == "1";
    int n[7];
    for (int k = 0; k < 7; k++)
        if (!intero(c[k == 0 ? 0 : k + 1], n[k])) return false;
    if (n[4] < 0 || n[4] > 255 || n[6] < 0 || n[6] > 255) return false;
    v.giorno = n[0];
    v.e.giornoinizio = n[1];
    v.e.giornofine = n[2];
    v.e.verticale = n[3];
    v.e.stato = static_cast<unsigned char>(n[4]);
    v.e.link = n[5];
    v.e.tag = static_cast<unsigned char>(n[6]);
    if (!decifrato(c[8], v.e.telefono)) return false;
    for (int k = 0; k < 5; k++)
        if (!decifrato(c[9 + static_cast<std::size_t>(k)], v.e.righe[k])) return false;
    return true;
}

}  // namespace

const Serie& seriedi(int i) {
    static const Serie nessuna;
    return i >= 0 && i < static_cast<int>(serii.voci.size()) ? serii.voci[static_cast<std::size_t>(i)] : nessuna;
}

void mettiserie(int i, const Serie& s) {
    if (i < 0 || i >= capacita || seriedi(i) == s) return;
    const auto n = static_cast<std::size_t>(i);
    if (serii.voci.size() <= n) serii.voci.resize(n + 1);
    serii.voci[n] = s;
    cambiata(i);
}

bool ripete(int i) { return !seriedi(i).vuota(); }

bool regolavalida(const std::string& regola) {
    icalrecurrencetype r;
    return leggibile(regola, r);
}

namespace {

// The occurrences with any day in dal..al of `serie`, whose first occurrence is `e` and whose days
// `s` holds; at most `massimo`.
std::vector<Occorrenza> tra(const Serie& serie, const Elemento& e, const Sviluppo& s, int dal, int al, int massimo) {
    std::vector<Occorrenza> r;
    const int64_t primo = static_cast<int64_t>(dal) - std::max(0, durata(e));
    // Only where each occurrence begins is gathered and ordered, and the first `massimo` made
    // whole: the find asks each series for its next one at every keystroke, over a year of days.
    struct Candidata {
        int inizio, giorno;
        const Variante* v;
    };
    std::vector<Candidata> c;
    // The days the rule gives as it gives them begin in their order, so past the first `massimo`
    // none of them can be among the first.
    int come = 0;
    for (auto g = std::lower_bound(s.giorni.begin(), s.giorni.end(), primo);
         g != s.giorni.end() && *g <= al && come < massimo; ++g) {
        if (variantedi(serie, *g)) continue;
        if (tenuto(static_cast<int64_t>(*g) + durata(e)) < dal) continue;
        c.push_back({*g, *g, nullptr});
        come++;
    }
    // The variants, wherever they were moved from or to.
    for (const Variante& v : serie.varianti)
        if (!v.tolta && tocca(v.e, dal, al) && datadellaregola(s, v.giorno))
            c.push_back({v.e.giornoinizio, v.giorno, &v});
    const auto prima = [](const Candidata& a, const Candidata& b) {
        return a.inizio != b.inizio ? a.inizio < b.inizio : a.giorno < b.giorno;
    };
    const auto n = std::min(c.size(), static_cast<std::size_t>(massimo));
    std::partial_sort(c.begin(), c.begin() + static_cast<std::ptrdiff_t>(n), c.end(), prima);
    r.reserve(n);
    for (std::size_t k = 0; k < n; k++)
        r.push_back(c[k].v ? Occorrenza{c[k].giorno, c[k].v->e, true} : dallaregola(e, c[k].giorno));
    return r;
}

// How far back and forth the days must be worked out for tra().
int64_t tradal(const Elemento& e, int dal) { return static_cast<int64_t>(dal) - std::max(0, durata(e)); }
int trafino(const Serie& serie, int al) { return std::max(al, ultimavariante(serie)); }

}  // namespace

std::vector<Occorrenza> occorrenzetra(int i, int dal, int al, int massimo) {
    if (i < 0 || i >= indice || massimo <= 0) return {};
    const Elemento e = elementodi(i);
    const Serie& serie = seriedi(i);
    return tra(serie, e, sviluppa(i, tradal(e, dal), trafino(serie, al)), dal, al, massimo);
}

std::vector<Occorrenza> occorrenzedi(const Serie& serie, const Elemento& primo, int dal, int al, int massimo) {
    if (serie.vuota() || massimo <= 0) return {};
    Sviluppo s;
    sviluppo(serie, primo.giornoinizio, tradal(primo, dal), trafino(serie, al), s);
    return tra(serie, primo, s, dal, al, massimo);
}

bool occorrenza(int i, int giorno, Occorrenza& o) {
    if (i < 0 || i >= indice) return false;
    if (!ripete(i)) {
        if (giorno != nonripete) return false;
        o = {nonripete, elementodi(i), false};
        return true;
    }
    return datadellaregola(sviluppa(i, giorno, giorno), giorno) && comesta(i, giorno, o);
}

bool primaaperta(int i, int oggi, Occorrenza& o) {
    if (i < 0 || i >= indice) return false;
    const int ultima = ultimavariante(i);
    const int64_t dal = static_cast<int64_t>(oggi) - ripresa;
    const Sviluppo& s = sviluppa(i, dal, std::max(oggi, ultima));
    const Serie& serie = seriedi(i);
    // The days worked out for this are looked at, and no earlier ones the board may have had
    // worked out when it showed them: the extension is the same wherever the board was before.
    const int64_t soglia = s.contato ? INT64_MIN : volutodi(giornoinizio[i], dal) - margine;
    // Years of a daily rule are looked at on every refresh: by state and last day alone, and only
    // the one found is made whole.
    bool trovata = false;
    int scelta = 0, finescelta = 0;
    for (int g : s.giorni) {
        if (g >= oggi && g > ultima) break;
        if (g < soglia && g != s.giorni.front()) continue;
        const Variante* v = variantedi(serie, g);
        if (v && v->tolta) continue;
        const unsigned char st = v ? v->e.stato : stato[i];
        const int fine = v ? v->e.giornofine : tenuto(static_cast<int64_t>(g) + durata(i));
        if ((st == 1 || st == 3) && fine < oggi && (!trovata || fine < finescelta)) {
            trovata = true;
            scelta = g;
            finescelta = fine;
        }
    }
    return trovata && comesta(i, scelta, o);
}

bool prossima(int i, int dal, Occorrenza& o) {
    if (i < 0 || i >= indice) return false;
    // Looked for in ever longer spans, as far as the rule goes.
    for (int64_t fino = dal, passo = margine; fino < ultimogiorno; passo *= 4) {
        fino = std::min<int64_t>(fino + passo, ultimogiorno);
        const std::vector<Occorrenza> v = occorrenzetra(i, dal, static_cast<int>(fino), 1);
        if (!v.empty()) {
            o = v.front();
            return true;
        }
        if (sviluppodi(i).finito) return false;
    }
    return false;
}

void mettivariante(int i, const Variante& v) {
    if (!ripete(i)) return;
    Serie s = seriedi(i);
    auto p = std::lower_bound(s.varianti.begin(), s.varianti.end(), v.giorno,
                              [](const Variante& a, int g) { return a.giorno < g; });
    const bool comeregola = !v.tolta && v.e == dallaregola(i, v.giorno).e;
    if (p != s.varianti.end() && p->giorno == v.giorno) {
        if (comeregola)
            s.varianti.erase(p);
        else
            *p = v;
    } else if (!comeregola) {
        s.varianti.insert(p, v);
    }
    mettiserie(i, s);
}

void fermada(int i, int dal) {
    Serie s = seriedi(i);
    icalrecurrencetype r;
    if (!leggibile(s.regola, r)) return;
    if (dal <= giornoinizio[i]) {
        mettiserie(i, Serie{});
        return;
    }
    const int64_t fine = static_cast<int64_t>(dal) - 1 - s.scarto;
    r.until = datadi(tenuto(fine, primogiorno, ultimogiorno));
    r.count = 0;
    char* t = icalrecurrencetype_as_string_r(&r);
    if (t) s.regola = t;
    std::free(t);
    std::erase_if(s.varianti, [dal](const Variante& v) { return v.giorno >= dal; });
    mettiserie(i, s);
}

void mettiregola(int i, const std::string& regola) {
    if (!regolavalida(regola)) {
        mettiserie(i, Serie{});
        return;
    }
    Serie s = seriedi(i);
    s.regola = regola;
    s.scarto = 0;
    mettiserie(i, s);
    const Sviluppo& v =
        sviluppa(i, s.varianti.empty() ? giornoinizio[i] : s.varianti.front().giorno, ultimavariante(i));
    std::erase_if(s.varianti, [&](const Variante& x) { return !datadellaregola(v, x.giorno); });
    mettiserie(i, s);
}

void seguiriga(int i, int prima) {
    if (!ripete(i) || verticale[i] == prima) return;
    Serie s = seriedi(i);
    for (Variante& v : s.varianti)
        if (!v.tolta && v.e.verticale == prima) v.e.verticale = verticale[i];
    mettiserie(i, s);
}

void spostaserie(int i, int giorni) {
    if (i < 0 || i >= indice) return;
    Serie s = seriedi(i);
    const int primo = giornoinizio[i] - s.scarto;
    const int nuovo = tenuto(static_cast<int64_t>(primo) + giorni);
    Cadenza c;
    if (!s.vuota() && cadenzadi(s.regola, primo, c)) {
        int settimana = 0;
        for (int d = 0; d < 7; d++)
            if (c.settimana & 1 << d) settimana |= 1 << ((d + giorni % 7 + 7) % 7);
        c.settimana = settimana;
        c.ultimo = tenuto(static_cast<int64_t>(c.ultimo) + giorni);
        s.regola = regoladi(c, nuovo);
    }
    const auto sposta = [giorni](int& d) { d = tenuto(static_cast<int64_t>(d) + giorni); };
    for (Variante& v : s.varianti) {
        sposta(v.giorno);
        sposta(v.e.giornoinizio);
        sposta(v.e.giornofine);
    }
    sposta(giornoinizio[i]);
    sposta(giornofine[i]);
    mettiserie(i, s);
}

std::string testoserie(int items) {
    std::string t = intestazione + "\r\n";
    for (int i = 0; i < items && i < static_cast<int>(serii.voci.size()); i++) {
        const Serie& s = serii.voci[static_cast<std::size_t>(i)];
        if (s.vuota()) continue;
        t += std::to_string(i) + "|" + std::to_string(s.scarto) + "|" + cifrato(s.regola) + "|" +
             std::to_string(s.varianti.size()) + "\r\n";
        for (const Variante& v : s.varianti) t += lineavariante(v) + "\r\n";
    }
    return t;
}

void leggiserie(const std::string& byte, std::vector<Serie>& voci, std::string& guasto) {
    voci.clear();
    std::vector<std::string> righe;
    std::vector<std::size_t> inizi;
    for (std::size_t p = 0; p < byte.size();) {
        const std::size_t fine = byte.find("\r\n", p);
        if (fine == std::string::npos) {
            righe.push_back(byte.substr(p));
            inizi.push_back(p);
            break;
        }
        righe.push_back(byte.substr(p, fine - p));
        inizi.push_back(p);
        p = fine + 2;
    }
    if (righe.empty() || righe[0] != intestazione) {
        guasto = "it does not begin as a repeats file";
        return;
    }
    // A last line without its CR LF was cut short: what needs it is damaged.
    const bool tronco = byte.size() < 2 || byte.compare(byte.size() - 2, 2, "\r\n") != 0;
    const std::size_t taglio = tronco ? inizi.back() : byte.size();
    if (tronco) righe.pop_back();
    for (std::size_t k = 1; k < righe.size();) {
        const auto danno = [&](std::size_t riga) {
            guasto = "a record after byte ";
            guasto += std::to_string(riga < inizi.size() ? inizi[riga] : taglio);
            guasto += " is damaged";
        };
        const std::vector<std::string> c = campi(righe[k]);
        std::size_t item = 0, quante = 0;
        Serie s;
        if (c.size() != 4 || !numero(c[0], capacita - 1, item) || !intero(c[1], s.scarto) ||
            !decifrato(c[2], s.regola) || !regolavalida(s.regola) || !numero(c[3], variantimassime, quante) ||
            k + quante >= righe.size()) {
            danno(k);
            return;
        }
        for (std::size_t v = 1; v <= quante; v++) {
            Variante x;
            if (!leggivariante(righe[k + v], x) || (!s.varianti.empty() && x.giorno <= s.varianti.back().giorno)) {
                danno(k + v);
                return;
            }
            s.varianti.push_back(std::move(x));
        }
        if (item >= voci.size()) voci.resize(item + 1);
        voci[item] = std::move(s);
        k += quante + 1;
    }
    if (tronco) {
        guasto = "it is cut short after byte ";
        guasto += std::to_string(taglio);
    }
}

void resetseries() { serii = Serii{}; }

}  // namespace nubo
