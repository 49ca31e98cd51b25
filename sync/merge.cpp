/*
 * Merges an item, or its series, against the version both sides came from, one field at a time,
 * and reduces an item with its series to a 64-bit number for spotting changes. fondi and
 * fondiserie send every field through unisci and keep going after a conflict, so the result is
 * always fully filled and the flag alone reports a clash. improntadi folds each field's text into
 * one running hash.
 */
#include "sync/merge.h"

#include <map>
#include <optional>
#include <utility>

namespace nubo {

namespace {

// Each byte is xored into the hash, which is then multiplied by a fixed constant, wrapping modulo
// 2^64.
std::uint64_t fnv(std::uint64_t h, const std::string& s) {
    for (unsigned char ch : s) h = (h ^ ch) * 0x100000001B3ull;
    return (h ^ 0xFF) * 0x100000001B3ull;  // a field's end, so that "ab|c" and "a|bc" differ
}

// One field merged: the side that changed it wins; false when both changed it differently.
template <typename T>
bool unisci(const T& base, const T& qui, const T& la, T& unito) {
    // Worked cases: base 1, qui 1, la 2 gives 2; base 1, qui 2, la 1 or 2 gives 2; base 1, qui 2,
    // la 3 returns false and leaves unito untouched.
    if (qui == base)
        unito = la;
    else if (la == base || la == qui)
        unito = qui;
    else
        return false;
    return true;
}

}  // namespace

bool fondi(const Elemento& base, const Elemento& qui, const Elemento& la, Elemento& unito) {
    bool ok = true;
    // Using &= means a conflict does not stop the later fields from being merged.
    const auto campo = [&ok](const auto& b, const auto& q, const auto& l, auto& u) { ok &= unisci(b, q, l, u); };
    // Starting from qui keeps this side's value for every field not merged below.
    unito = qui;
    // Start and end day merge as one pair, so moving only the start on one side and only the end
    // on the other still clashes.
    const std::pair<int, int> gb{base.giornoinizio, base.giornofine}, gq{qui.giornoinizio, qui.giornofine},
        gl{la.giornoinizio, la.giornofine};
    std::pair<int, int> gu;
    campo(gb, gq, gl, gu);
    unito.giornoinizio = gu.first;
    unito.giornofine = gu.second;
    campo(base.stato, qui.stato, la.stato, unito.stato);
    campo(base.verticale, qui.verticale, la.verticale, unito.verticale);
    campo(base.tag, qui.tag, la.tag, unito.tag);
    campo(base.link, qui.link, la.link, unito.link);
    campo(base.telefono, qui.telefono, la.telefono, unito.telefono);
    // The five lines merge separately, so edits to different lines on the two sides both survive.
    for (int k = 0; k < 5; k++) campo(base.righe[k], qui.righe[k], la.righe[k], unito.righe[k]);
    return ok;
}

void concludi(Elemento& e) {
    // Only states 1 and 3 change, and 6 and 9 are left as they are, so a second call changes
    // nothing.
    if (e.stato == 1) e.stato = 6;
    if (e.stato == 3) e.stato = 9;
}

std::uint64_t improntadi(const Elemento& e, const Serie& s) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    const auto campi = [&h](const Elemento& x) {
        // Numbers go in as decimal text, each closed by fnv's end marker, so both order and
        // boundaries count: swapping the start and end days gives a different hash.
        for (long long v : {static_cast<long long>(x.giornoinizio), static_cast<long long>(x.giornofine),
                            static_cast<long long>(x.verticale), static_cast<long long>(x.stato),
                            static_cast<long long>(x.link), static_cast<long long>(x.tag)})
            h = fnv(h, std::to_string(v));
        h = fnv(h, x.telefono);
        for (const std::string& r : x.righe) h = fnv(h, r);
    };
    campi(e);
    if (s.vuota()) return h;
    h = fnv(h, s.regola);
    h = fnv(h, std::to_string(s.scarto));
    for (const Variante& v : s.varianti) {
        // A removed occurrence adds, for example, "12-" alone, while a changed one adds "12+" and
        // then its fields, so removing and changing differ.
        h = fnv(h, std::to_string(v.giorno) + (v.tolta ? "-" : "+"));
        if (!v.tolta) campi(v.e);
    }
    return h;
}

bool fondiserie(const Serie& base, const Serie& qui, const Serie& la, Serie& unita) {
    bool ok = true;
    const auto campo = [&ok](const auto& b, const auto& q, const auto& l, auto& u) { ok &= unisci(b, q, l, u); };
    const std::pair<std::string, int> rb{base.regola, base.scarto}, rq{qui.regola, qui.scarto},
        rl{la.regola, la.scarto};
    std::pair<std::string, int> ru;
    campo(rb, rq, rl, ru);
    unita = Serie{};
    unita.regola = ru.first;
    unita.scarto = ru.second;
    // Each occurrence is a field of its own: absent where it is as the rule gives it.
    std::map<int, std::optional<Variante>> b, q, l;
    // If one version has two variants on the same day, the later one wins.
    for (const Variante& v : base.varianti) b[v.giorno] = v;
    for (const Variante& v : qui.varianti) q[v.giorno] = v;
    for (const Variante& v : la.varianti) l[v.giorno] = v;
    std::map<int, bool> giorni;
    for (const auto* m : {&b, &q, &l})
        for (const auto& [g, v] : *m) giorni[g] = true;
    for (const auto& [g, _] : giorni) {
        std::optional<Variante> u;
        // operator[] gives an empty optional where a side has no variant for that day. So if base
        // has day 12, qui drops it and la keeps it unchanged, day 12 ends up with no variant and
        // follows the rule. Days come out in ascending order.
        campo(b[g], q[g], l[g], u);
        if (u) unita.varianti.push_back(*u);
    }
    return ok;
}

}  // namespace nubo
