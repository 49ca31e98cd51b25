// Prints the first days of the occurrences a repeating item gives, one YYYYMMDD a line, for the
// repeat-rule test that compares them with another implementation.
// usage: nubo_occurrences RULE FIRST FROM TO [REMOVED...]   (days as YYYYMMDD)
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "schedule/days.h"
#include "schedule/items.h"
#include "schedule/series.h"

namespace {

int giorno(const char* s) {
    const long v = std::atol(s);
    return nubo::numerodadata(static_cast<int>(v / 10000), static_cast<int>(v / 100 % 100), static_cast<int>(v % 100));
}

}  // namespace

int main(int argc, char** argv) {
    using namespace nubo;
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s RULE FIRST FROM TO [REMOVED...]\n", argv[0]);
        return 2;
    }
    resetitems();
    giornoinizio[0] = giornofine[0] = giorno(argv[2]);
    stato[0] = 2;
    indice = 1;
    Serie s;
    s.regola = argv[1];
    for (int k = 5; k < argc; k++) s.varianti.push_back({giorno(argv[k]), true, {}});
    std::sort(s.varianti.begin(), s.varianti.end(),
              [](const Variante& a, const Variante& b) { return a.giorno < b.giorno; });
    mettiserie(0, s);
    if (!ripete(0) || !regolavalida(s.regola)) {
        std::fprintf(stderr, "%s: not a rule a series keeps: %s\n", argv[0], argv[1]);
        return 1;
    }
    for (const Occorrenza& o : occorrenzetra(0, giorno(argv[3]), giorno(argv[4]), 100000)) {
        int a, m, g;
        datadanumero(o.e.giornoinizio, a, m, g);
        std::printf("%04d%02d%02d\n", a, m, g);
    }
    return 0;
}
