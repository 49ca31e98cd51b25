#include "sync/merge.h"

#include <utility>

namespace nubo {

namespace {

std::uint64_t fnv(std::uint64_t h, const std::string& s) {
    for (unsigned char ch : s) h = (h ^ ch) * 0x100000001B3ull;
    return (h ^ 0xFF) * 0x100000001B3ull;  // a field's end, so that "ab|c" and "a|bc" differ
}

}  // namespace

bool fondi(const Elemento& base, const Elemento& qui, const Elemento& la, Elemento& unito) {
    bool ok = true;
    const auto campo = [&](const auto& b, const auto& q, const auto& l, auto& u) {
        if (q == b)
            u = l;
        else if (l == b || l == q)
            u = q;
        else
            ok = false;
    };
    unito = qui;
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
    for (int k = 0; k < 5; k++) campo(base.righe[k], qui.righe[k], la.righe[k], unito.righe[k]);
    return ok;
}

void concludi(Elemento& e) {
    if (e.stato == 1) e.stato = 6;
    if (e.stato == 3) e.stato = 9;
}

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

}  // namespace nubo
