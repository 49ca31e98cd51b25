#include "sync/state.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "common/state.h"
#include "platform/network_rules.h"
#include "platform/platform.h"
#include "schedule/fieldcoding.h"

namespace nubo {

namespace {

constexpr size_t limite = 64u << 20;

// The file's lines; `letto` says what plat::readfile found.
std::vector<std::string> righe(const std::string& file, int& letto) {
    std::string byte;
    std::vector<std::string> r;
    letto = plat::readfile(file, limite, byte);
    if (letto != 1) return r;
    std::string riga;
    for (char ch : byte) {
        if (ch == '\n') {
            r.push_back(riga);
            riga.clear();
        } else if (ch != '\r') {
            riga += ch;
        }
    }
    if (!riga.empty()) r.push_back(riga);
    return r;
}

std::vector<std::string> righe(const std::string& file) {
    int letto = 0;
    return righe(file, letto);
}

// What is wrong with a file that is there but cannot be read as one.
std::string perche(int letto) {
    if (letto == -1) return "is not a regular file";
    if (letto == -2) return "is larger than 64 MB";
    return "cannot be read";
}

// All or nothing: the new file is complete before it takes the old one's place. A file that says
// this already is left alone, so a sync with nothing to do writes nothing; one that is there but
// cannot be read is never replaced, and one that is a link stays one (its target is replaced).
bool scrivi(const std::string& nome, const std::vector<std::string>& r) {
    int letto = 0;
    const std::vector<std::string> ora = righe(nome, letto);
    if (letto < 0) return false;
    if (ora == r) return true;
    const std::string file = plat::linktarget(nome), nuovo = file + ".new";
    plat::Stream s = plat::openwrite(nuovo);
    if (!plat::isopen(s)) return false;
    bool ok = true;
    for (const std::string& x : r) ok = plat::writeline(s, x) && ok;
    ok = plat::closestream(s) && ok;
    if (!ok || !plat::renamefile(nuovo, file)) {
        plat::deletefile(nuovo);
        return false;
    }
    return true;
}

std::string filestato(int foglio) { return nellacartella("sync-state" + std::to_string(foglio)); }

// A line of the sync file as it may be shown: what stands before an '@' in an address masked (it
// may be a password), control bytes as '?', cut to a line's length.
std::string mostrabile(std::string riga) {
    for (size_t s = riga.find("://"); s != std::string::npos; s = riga.find("://", s + 3)) {
        const size_t fine = riga.find_first_of("/?#|", s + 3);
        const size_t at = riga.rfind('@', fine == std::string::npos ? std::string::npos : fine - 1);
        if (at != std::string::npos && at >= s + 3) riga.replace(s + 3, at - s - 3, "***");
    }
    constexpr size_t corta = 80;
    std::string m;
    for (char ch : riga.substr(0, corta)) {
        const unsigned char b = static_cast<unsigned char>(ch);
        m += b < 32 || (b >= 127 && b < 160) ? '?' : ch;
    }
    return riga.size() > corta ? m + "..." : m;
}

}  // namespace

std::vector<Legame> leggilegami(std::string& avviso) {
    std::vector<Legame> l;
    std::vector<std::string> guasti;
    int letto = 0;
    const std::vector<std::string> r = righe(nellacartella("sync"), letto);
    if (letto < 0) {
        avviso = "the sync file in " + path + " " + perche(letto) + ", so no sheet is synced";
        return l;
    }
    for (size_t n = 0; n < r.size(); n++) {
        const std::string riga = "line " + std::to_string(n + 1) + " of the sync file";
        const std::vector<std::string> c = campi(r[n]);
        if (c.size() != 4 || c[0].size() != 1 || c[0][0] < '1' || c[0][0] > '3' || c[1].empty() || c[2].empty()) {
            guasti.push_back(riga + " cannot be read: " + mostrabile(r[n]));
            continue;
        }
        if (!net::parseaddress(c[1]).userinfo.empty()) {
            guasti.push_back(riga + " is left out: its address holds a user name or password (set sheet " + c[0] +
                             " up again with --sync-setup)");
            continue;
        }
        const Legame x{c[0][0] - '0', c[1], c[2], c[3]};
        // A sheet's state belongs to one collection: its last line counts, as in the window.
        const auto stesso = std::find_if(l.begin(), l.end(), [&](const Legame& y) { return y.foglio == x.foglio; });
        if (stesso == l.end()) {
            l.push_back(x);
            continue;
        }
        if (stesso->url != x.url || stesso->utente != x.utente || stesso->ca != x.ca)
            guasti.push_back("sheet " + c[0] + " is set up more than once in the sync file: its last line counts");
        *stesso = x;
    }
    if (!guasti.empty())
        avviso = guasti.front() +
                 (guasti.size() > 1 ? " (and " + std::to_string(guasti.size() - 1) + " more such lines)" : "");
    return l;
}

bool scrivilegami(const std::vector<Legame>& legami) {
    std::vector<std::string> r;
    for (const Legame& l : legami) r.push_back(std::to_string(l.foglio) + "|" + l.url + "|" + l.utente + "|" + l.ca);
    return scrivi(nellacartella("sync"), r);
}

namespace {

const std::string intestazione = "nubo-sync-state 2";

std::vector<std::string> righestato(const Statosync& stato) {
    std::vector<std::string> r{intestazione, "url|" + stato.url, "token|" + stato.token, "ctag|" + stato.ctag};
    char esa[17];
    for (const Accordo& a : stato.accordi) {
        std::snprintf(esa, sizeof esa, "%016llx", static_cast<unsigned long long>(a.impronta));
        r.push_back(std::to_string(a.item) + "|" + a.uid + "|" + a.href + "|" + a.etag + "|" + esa + "|" +
                    (a.tolto ? "1" : "0"));
    }
    size_t fuori = 0;
    for (const auto& [href, etag] : stato.fuori) {
        // One the line cannot hold is simply not remembered: the next sync asks for it again.
        if ((href + etag).find_first_of("|\r\n") != std::string::npos) continue;
        r.push_back("out|" + href + "|" + etag);
        fuori++;
    }
    for (const auto& [href, etag] : stato.lasciati) {
        if ((href + etag).find_first_of("|\r\n") != std::string::npos) continue;
        r.push_back("left|" + href + "|" + etag);
        fuori++;
    }
    // The last line says how many came before it: a file cut off anywhere is known as such.
    r.push_back("end|" + std::to_string(stato.accordi.size() + fuori));
    return r;
}

bool numero(const std::string& s) {
    return !s.empty() && s.size() < 10 && s.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

std::string dettofuori(const Statosync& stato) {
    return std::to_string(stato.fuori.size()) + " items of the server are left out: the sheet has no room for them";
}

std::string nomestato(int foglio) { return "sync-state" + std::to_string(foglio); }

std::string statoilleggibile(int foglio) {
    std::string byte;
    const int letto = plat::readfile(filestato(foglio), limite, byte);
    return letto < 0 ? nomestato(foglio) + " in " + path + " " + perche(letto) + "; it is left as it is" : "";
}

Statosync leggistato(int foglio, std::string& guasto) {
    Statosync s;
    guasto.clear();
    std::string byte;
    const int letto = plat::readfile(filestato(foglio), limite, byte);
    if (letto == 0) return s;
    const std::vector<std::string> r = righe(filestato(foglio));
    // Files of earlier versions begin with the collection's address and have no last line.
    const bool vecchio = !r.empty() && r[0].rfind("url|", 0) == 0;
    const size_t primo = vecchio ? 0 : 1;
    const auto rotto = [&](const std::string& perche) {
        guasto = nomestato(foglio) + " " + perche;
        return Statosync{s.url, "", "", {}};
    };
    if (letto != 1) return rotto("cannot be read");
    if (!vecchio && (r.empty() || r[0] != intestazione)) return rotto("is not a sync state");
    if (r.size() <= primo || r[primo].rfind("url|", 0) != 0) return rotto("is not a sync state");
    s.url = r[primo].substr(4);
    bool finito = vecchio;
    for (size_t i = primo + 1; i < r.size(); i++) {
        if (finito && !vecchio) return rotto("has lines after its end");
        if (r[i].rfind("token|", 0) == 0) {
            s.token = r[i].substr(6);
            continue;
        }
        if (r[i].rfind("ctag|", 0) == 0) {
            s.ctag = r[i].substr(5);
            continue;
        }
        if (!vecchio && r[i].rfind("end|", 0) == 0) {
            if (r[i].substr(4) != std::to_string(s.accordi.size() + s.fuori.size() + s.lasciati.size()))
                return rotto("is cut off");
            finito = true;
            continue;
        }
        const std::vector<std::string> c = campi(r[i]);
        if (c.size() == 3 && (c[0] == "out" || c[0] == "left") && !c[1].empty()) {
            (c[0] == "out" ? s.fuori : s.lasciati)[c[1]] = c[2];
            continue;
        }
        if (c.size() != 6 || !numero(c[0]) || c[1].empty() || c[2].empty()) return rotto("has a damaged line");
        Accordo a;
        a.item = std::atoi(c[0].c_str());
        a.uid = c[1], a.href = c[2], a.etag = c[3];
        a.impronta = std::strtoull(c[4].c_str(), nullptr, 16);
        a.tolto = c[5] == "1";
        s.accordi.push_back(std::move(a));
    }
    if (!finito) return rotto("is cut off");
    return s;
}

std::string testostato(const Statosync& stato) {
    std::string t;
    for (const std::string& x : righestato(stato)) t += x + "\r\n";
    return t;
}

bool scrivistato(int foglio, const Statosync& stato) { return scrivi(filestato(foglio), righestato(stato)); }

}  // namespace nubo
