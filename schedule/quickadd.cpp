#include "schedule/quickadd.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <vector>

#include "schedule/days.h"
#include "schedule/search.h"

namespace nubo {

namespace {

// One word of the line as typed, and its key for matching: small letters, accents dropped (so
// "LUNEDÌ", "lunedì" and "lunedi" match alike), a closing comma apart.
struct Parola {
    std::string_view scritta;
    std::string chiave;    // the whole word folded
    bool virgola = false;  // the word ends with a comma: a phrase ends at it

    std::string_view nuda() const { return std::string_view(chiave).substr(0, chiave.size() - (virgola ? 1 : 0)); }
};

unsigned char piegata(unsigned char c) {
    c = minuscola(c);
    if (c >= 0xE0 && c <= 0xE5) return 'a';
    if (c >= 0xE8 && c <= 0xEB) return 'e';
    if (c >= 0xEC && c <= 0xEF) return 'i';
    if (c >= 0xF2 && c <= 0xF6) return 'o';
    if (c >= 0xF9 && c <= 0xFC) return 'u';
    return c;
}

Parola parola(std::string_view scritta) {
    Parola p;
    p.scritta = scritta;
    for (char c : scritta) p.chiave.push_back(static_cast<char>(piegata(static_cast<unsigned char>(c))));
    p.virgola = p.chiave.size() > 1 && p.chiave.back() == ',';
    return p;
}

bool spazio(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == 0xA0; }

std::vector<Parola> parole(std::string_view riga) {
    std::vector<Parola> w;
    for (size_t i = 0; i < riga.size();) {
        if (spazio(static_cast<unsigned char>(riga[i]))) {
            i++;
            continue;
        }
        size_t j = i;
        while (j < riga.size() && !spazio(static_cast<unsigned char>(riga[j]))) j++;
        w.push_back(parola(riga.substr(i, j - i)));
        i = j;
    }
    return w;
}

using Parole = std::span<const Parola>;

// The value of `s` when it is `minimo` to `massimo` digits and nothing else.
bool cifre(std::string_view s, size_t minimo, size_t massimo, int& n) {
    if (s.size() < minimo || s.size() > massimo) return false;
    n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    return true;
}

bool esiste(int anno, int mese, int giornomese) {
    if (mese < 1 || mese > 12 || giornomese < 1 || giornomese > 31) return false;
    int a, m, g;
    datadanumero(numerodadata(anno, mese, giornomese), a, m, g);
    return m == mese && g == giornomese;
}

struct Nome {
    std::string_view nome;
    int valore;
    bool abbreviato;  // may end with a dot, "dec.", "ven."
};

// clang-format off
constexpr Nome giornisettimana[] = {
    {"sunday", 0, false},    {"sun", 0, true},   {"domenica", 0, false},  {"dom", 0, true},
    {"monday", 1, false},    {"mon", 1, true},   {"lunedi", 1, false},    {"lun", 1, true},
    {"tuesday", 2, false},   {"tue", 2, true},   {"tues", 2, true},       {"martedi", 2, false}, {"mar", 2, true},
    {"wednesday", 3, false}, {"wed", 3, true},   {"mercoledi", 3, false}, {"mer", 3, true},
    {"thursday", 4, false},  {"thu", 4, true},   {"thur", 4, true},       {"thurs", 4, true},
    {"giovedi", 4, false},   {"gio", 4, true},
    {"friday", 5, false},    {"fri", 5, true},   {"venerdi", 5, false},   {"ven", 5, true},
    {"saturday", 6, false},  {"sat", 6, true},   {"sabato", 6, false},    {"sab", 6, true},
};
constexpr Nome mesi[] = {
    {"january", 1, false},   {"jan", 1, true},   {"gennaio", 1, false},   {"gen", 1, true},
    {"february", 2, false},  {"feb", 2, true},   {"febbraio", 2, false},
    {"march", 3, false},     {"mar", 3, true},   {"marzo", 3, false},
    {"april", 4, false},     {"apr", 4, true},   {"aprile", 4, false},
    {"may", 5, false},       {"maggio", 5, false}, {"mag", 5, true},
    {"june", 6, false},      {"jun", 6, true},   {"giugno", 6, false},    {"giu", 6, true},
    {"july", 7, false},      {"jul", 7, true},   {"luglio", 7, false},    {"lug", 7, true},
    {"august", 8, false},    {"aug", 8, true},   {"agosto", 8, false},    {"ago", 8, true},
    {"september", 9, false}, {"sep", 9, true},   {"sept", 9, true},       {"settembre", 9, false}, {"set", 9, true},
    {"october", 10, false},  {"oct", 10, true},  {"ottobre", 10, false},  {"ott", 10, true},
    {"november", 11, false}, {"nov", 11, true},  {"novembre", 11, false},
    {"december", 12, false}, {"dec", 12, true},  {"dicembre", 12, false}, {"dic", 12, true},
};
constexpr Nome tipi[] = {
    {"job", 1, false}, {"lavoro", 1, false}, {"note", 2, false}, {"nota", 2, false},
    {"stuff", 3, false}, {"materiale", 3, false},
};
// clang-format on

// The value of the name `k` stands for, or -1.
template <size_t N>
int valore(const Nome (&nomi)[N], std::string_view k) {
    const bool punto = k.size() > 1 && k.back() == '.';
    if (punto) k.remove_suffix(1);
    for (const Nome& n : nomi)
        if (n.nome == k && (!punto || n.abbreviato)) return n.valore;
    return -1;
}

// A day word as read; colloca places it.
struct Giorno {
    enum Modo { fisso, settimana, annuale } modo = fisso;
    int numero = 0;                // fisso: the day; settimana: the weekday, 0 Sunday
    int mese = 0, giornomese = 0;  // annuale: a date without its year
    int richiesto = -1;            // the weekday named just before the date, or -1
};

Giorno giornofisso(int d) {
    Giorno g;
    g.numero = d;
    return g;
}

Giorno giornodisettimana(int settimana) {
    Giorno g;
    g.modo = Giorno::settimana;
    g.numero = settimana;
    return g;
}

// A date with its year, or without it when `anno` is negative; false when there is no such date.
bool data(int anno, int mese, int giornomese, Giorno& g) {
    // Without a year, checked in a leap year, so that 29 February is a date.
    if (!esiste(anno < 0 ? 2000 : anno, mese, giornomese)) return false;
    if (anno >= 0) {
        g = giornofisso(numerodadata(anno, mese, giornomese));
        return true;
    }
    g = Giorno{};
    g.modo = Giorno::annuale;
    g.mese = mese;
    g.giornomese = giornomese;
    return true;
}

int giornodellasettimana(int d) { return ((d % 7) + 7) % 7; }

// The day `g` means counted from day `da`: false when the weekday named with a date is not its own.
bool colloca(const Giorno& g, int da, int& d) {
    switch (g.modo) {
        case Giorno::fisso: d = g.numero; break;
        case Giorno::settimana: d = da + (g.numero - giornodellasettimana(da) + 7) % 7; break;
        case Giorno::annuale: {
            int anno, m, gm;
            datadanumero(da, anno, m, gm);
            // 29 February comes back within eight years, 2096 to 2104 being the longest wait.
            bool trovato = false;
            for (int a = anno; a <= anno + 8 && !trovato; a++) {
                if (!esiste(a, g.mese, g.giornomese)) continue;
                d = numerodadata(a, g.mese, g.giornomese);
                trovato = d >= da;
            }
            if (!trovato) return false;
            break;
        }
    }
    return g.richiesto < 0 || giornodellasettimana(d) == g.richiesto;
}

// A year as typed in a date, four digits or two for this century's.
bool anno(std::string_view s, int& a) {
    if (cifre(s, 4, 4, a)) return true;
    if (!cifre(s, 2, 2, a)) return false;
    a += 2000;
    return true;
}

// A date in one word: 24/12, 24/12/2027, 24/12/27, 2026-12-24.
bool datanumerica(std::string_view s, Giorno& g) {
    const char sep = s.find('/') != std::string_view::npos ? '/' : '-';
    const size_t n = static_cast<size_t>(std::count(s.begin(), s.end(), sep)) + 1;
    if (n < 2 || n > 3) return false;
    std::string_view pezzi[3];
    for (size_t k = 0, da = 0; k < n; k++) {
        const size_t p = s.find(sep, da);
        pezzi[k] = s.substr(da, p - da);  // the last one to the end, p being npos
        da = p + 1;
    }
    int a = -1, m = 0, gm = 0;
    if (sep == '-') {
        return n == 3 && cifre(pezzi[0], 4, 4, a) && cifre(pezzi[1], 1, 2, m) && cifre(pezzi[2], 1, 2, gm) &&
               data(a, m, gm, g);
    }
    if (!cifre(pezzi[0], 1, 2, gm) || !cifre(pezzi[1], 1, 2, m)) return false;
    if (n == 3 && !anno(pezzi[2], a)) return false;
    return data(a, m, gm, g);
}

bool giornodelmese(const Parola& p, int& n) { return cifre(p.nuda(), 1, 2, n); }

// A date with a month name, "12 dic", "dec 12", followed by its year or not: the words it takes,
// or 0. No word but the last has a comma, but for the American "dec 12, 2027".
size_t datadimese(Parole w, size_t i, Giorno& g) {
    if (i + 1 >= w.size() || w[i].virgola) return 0;
    int giornomese = 0, mese = 0;
    const bool giornoprima = giornodelmese(w[i], giornomese) && (mese = valore(mesi, w[i + 1].nuda())) > 0;
    const bool meseprima =
        !giornoprima && (mese = valore(mesi, w[i].nuda())) > 0 && giornodelmese(w[i + 1], giornomese);
    if (!giornoprima && !meseprima) return 0;
    // The number belongs to a month name after it: "mar 12 dic" is not 12 March.
    if (meseprima && !w[i + 1].virgola && i + 2 < w.size() && valore(mesi, w[i + 2].nuda()) > 0) return 0;
    int a = -1;
    const bool conanno = (!w[i + 1].virgola || meseprima) && i + 2 < w.size() && cifre(w[i + 2].nuda(), 4, 4, a);
    if (!data(a, mese, giornomese, g)) return 0;
    return conanno ? 3 : 2;
}

size_t leggidata(Parole w, size_t i, Giorno& g) {
    if (i >= w.size()) return 0;
    if (datanumerica(w[i].nuda(), g)) return 1;
    return datadimese(w, i, g);
}

// Any day word at w[i], typed on day `oggi`: the words it takes, or 0.
size_t leggigiorno(Parole w, size_t i, int oggi, Giorno& g) {
    if (i >= w.size()) return 0;
    if (i + 2 < w.size() && w[i].chiave == "day" && w[i + 1].chiave == "after" && w[i + 2].nuda() == "tomorrow") {
        g = giornofisso(oggi + 2);
        return 3;
    }
    // Also in two words: read apart, "domani" would silently be a day early.
    if (i + 1 < w.size() && w[i].chiave == "dopo" && w[i + 1].nuda() == "domani") {
        g = giornofisso(oggi + 2);
        return 2;
    }
    const std::string_view k = w[i].nuda();
    const int avanti = k == "today" || k == "oggi"        ? 0
                       : k == "tomorrow" || k == "domani" ? 1
                       : k == "dopodomani"                ? 2
                                                          : -1;
    if (avanti >= 0) {
        g = giornofisso(oggi + avanti);
        return 1;
    }
    if (const size_t n = leggidata(w, i, g)) return n;
    const int settimana = valore(giornisettimana, k);
    if (settimana < 0) return 0;
    // "ven 24/12", "fri, 24 dec": one day, whose weekday colloca checks.
    if (const size_t n = leggidata(w, i + 1, g)) {
        g.richiesto = settimana;
        return n + 1;
    }
    g = giornodisettimana(settimana);
    return 1;
}

// "for 3 days", "per 1 giorno": the words it takes, or 0.
size_t leggidurata(Parole w, size_t i, int& giorni) {
    if (i + 2 >= w.size() || !cifre(w[i + 1].chiave, 1, 3, giorni) || giorni < 1 || giorni > 366) return 0;
    const std::string_view unita = w[i + 2].nuda();
    if (w[i].chiave == "for" && (unita == "day" || unita == "days")) return 3;
    if (w[i].chiave == "per" && (unita == "giorno" || unita == "giorni")) return 3;
    return 0;
}

// "until DAY", "fino a DAY", "fino al DAY", "fino all'DAY": the words it takes, or 0.
size_t leggifino(Parole w, size_t i, int oggi, Giorno& g) {
    if (w[i].chiave == "until") {
        const size_t n = leggigiorno(w, i + 1, oggi, g);
        return n ? n + 1 : 0;
    }
    if (w[i].chiave != "fino" || i + 1 >= w.size()) return 0;
    const std::string_view dopo = w[i + 1].chiave;
    if (dopo == "a" || dopo == "al") {
        const size_t n = leggigiorno(w, i + 2, oggi, g);
        return n ? n + 2 : 0;
    }
    constexpr std::string_view all = "all'";
    if (dopo.size() <= all.size() || !dopo.starts_with(all)) return 0;
    // The day glued to the article is read as a word of its own.
    std::vector<Parola> resto{parola(w[i + 1].scritta.substr(all.size()))};
    resto.insert(resto.end(), w.begin() + static_cast<std::ptrdiff_t>(i + 2), w.end());
    const size_t n = leggigiorno(resto, 0, oggi, g);
    return n ? n + 1 : 0;
}

// A run of words read as one thing.
struct Pezzo {
    enum Cosa { testo, sorta, giorno, durata, fino } cosa = testo;
    size_t da = 0, a = 0;  // its words
    Giorno g;              // giorno, fino
    int valore = 0;        // sorta: the stato; durata: the days
};

// The stato a kind word stands for, "note", "note:", "Nota", or -1.
int tipodi(const Parola& p) {
    std::string_view k = p.nuda();
    if (!p.virgola && k.size() > 1 && k.back() == ':') k.remove_suffix(1);
    return valore(tipi, k);
}

std::vector<Pezzo> pezzi(Parole w, int oggi) {
    std::vector<Pezzo> out;
    for (size_t i = 0; i < w.size();) {
        Pezzo p;
        p.da = i;
        size_t n = 0;
        if (i == 0 && tipodi(w[0]) > 0) {
            p.cosa = Pezzo::sorta;
            p.valore = tipodi(w[0]);
            n = 1;
        } else if ((n = leggidurata(w, i, p.valore))) {
            p.cosa = Pezzo::durata;
        } else if ((n = leggifino(w, i, oggi, p.g))) {
            p.cosa = Pezzo::fino;
        } else if ((n = leggigiorno(w, i, oggi, p.g))) {
            p.cosa = Pezzo::giorno;
        } else {
            n = 1;
        }
        p.a = i + n;
        out.push_back(p);
        i += n;
    }
    return out;
}

}  // namespace

Aggiunta leggiaggiunta(const std::string& riga, int oggi) {
    const std::vector<Parola> w = parole(riga);
    std::vector<Pezzo> pz = pezzi(w, oggi);
    Aggiunta out;
    out.primo = oggi;
    // The first day before the last, which may count from it. A piece not placed, or coming after
    // the one placed, is text.
    bool primo = false, ultimo = false;
    for (Pezzo& p : pz) {
        if (p.cosa == Pezzo::sorta) out.stato = static_cast<unsigned char>(p.valore);
        if (p.cosa != Pezzo::giorno) continue;
        int d;
        if (primo || !colloca(p.g, oggi, d)) {
            p.cosa = Pezzo::testo;
            continue;
        }
        out.primo = d;
        primo = true;
    }
    out.ultimo = out.primo;
    for (Pezzo& p : pz) {
        if (p.cosa != Pezzo::durata && p.cosa != Pezzo::fino) continue;
        int d = out.primo + p.valore - 1;
        if (ultimo || (p.cosa == Pezzo::fino && (!colloca(p.g, out.primo, d) || d < out.primo))) {
            p.cosa = Pezzo::testo;
            continue;
        }
        out.ultimo = d;
        ultimo = true;
    }
    for (const Pezzo& p : pz) {
        if (p.cosa != Pezzo::testo) continue;
        for (size_t i = p.da; i < p.a; i++) {
            if (!out.testo.empty()) out.testo += ' ';
            out.testo += w[i].scritta;
        }
    }
    return out;
}

}  // namespace nubo
