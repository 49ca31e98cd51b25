// Repeating items: the occurrences a series gives on the board's days, the occurrences that
// differ, the boxes they make, and the file that keeps them beside the sheet.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/visible.h"
#include "schedule/series.h"
#include "tests/board_helpers.h"

namespace nubo {
namespace {

Serie serie(const std::string& regola, std::vector<Variante> varianti = {}) {
    Serie s;
    s.regola = regola;
    s.varianti = std::move(varianti);
    return s;
}

std::vector<int> inizi(int i, int dal, int al) {
    std::vector<int> g;
    for (const Occorrenza& o : occorrenzetra(i, dal, al, 1000)) g.push_back(o.e.giornoinizio);
    return g;
}

// Occurrence `giorno` of item 0 as the rule gives it, then changed by `cambia`.
Variante variante(int giorno, void (*cambia)(Elemento&)) {
    Variante v{giorno, false, elementodi(0)};
    const int durata = v.e.giornofine - v.e.giornoinizio;
    v.e.giornoinizio = giorno;
    v.e.giornofine = giorno + durata;
    cambia(v.e);
    return v;
}

// T is a Friday.
TEST_F(Board, ARuleGivesTheOccurrencesThatTouchASpanOfDays) {
    struct Caso {
        const char* name;
        const char* regola;
        Item item;
        int dal, al;
        std::vector<int> inizi;
    };
    const Caso casi[] = {
        {"daily, from its first day", "FREQ=DAILY", box(T, T), T - 3, T + 2, {T, T + 1, T + 2}},
        {"two days long, every other day: one reaches in",
         "FREQ=DAILY;INTERVAL=2",
         box(T, T + 1),
         T + 3,
         T + 5,
         {T + 2, T + 4}},
        {"weekly on Monday and Thursday, first on a Friday",
         "FREQ=WEEKLY;BYDAY=MO,TH",
         box(T, T),
         T,
         T + 13,
         {T, T + 3, T + 6, T + 10, T + 13}},
        {"three times", "FREQ=WEEKLY;COUNT=3", box(T, T), T, T + 100, {T, T + 7, T + 14}},
        {"until a day", "FREQ=DAILY;UNTIL=20261214", box(T, T), T - 5, T + 10, {T, T + 1, T + 2, T + 3}},
        {"long after its start", "FREQ=YEARLY", box(T - 3652, T - 3652), T - 400, T + 400, {T - 365, T, T + 365}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.name);
        settable({c.item});
        mettiserie(0, serie(c.regola));
        EXPECT_EQ(inizi(0, c.dal, c.al), c.inizi);
    }
    // Only a rule libical reads, by days or longer, is kept.
    for (const char* r : {"", "FREQ=NEVER", "FREQ=HOURLY", "BYDAY=MO", "FREQ=DAILY;COUNT=x"}) {
        SCOPED_TRACE(r);
        EXPECT_FALSE(regolavalida(r));
    }
}

// The occurrences of item 0 touching dal..al the long way: every day the rule may give from `primo`
// to `ultimo` asked for as it stands, ordered by their first day.
std::vector<std::pair<int, int>> occorrenzeallungo(int primo, int ultimo, int dal, int al) {
    std::vector<std::pair<int, int>> v;
    Occorrenza o;
    for (int g = primo; g <= ultimo; g++)
        if (occorrenza(0, g, o) && o.e.giornofine >= dal && o.e.giornoinizio <= al) v.push_back({o.e.giornoinizio, g});
    std::sort(v.begin(), v.end());
    return v;
}

// However few are asked for, they are the first ones by the day they begin, variants moved from
// far before or after the span among them, and each one as it stands.
TEST_F(Board, TheFirstOccurrencesOfASpanAreTheFirstWhereverTheyWereMovedFrom) {
    using Cambio = void (*)(Elemento&);
    const Cambio tolta = nullptr;
    const Cambio presto = [](Elemento& e) { e.giornoinizio = e.giornofine = T - 2; };
    const Cambio tardi = [](Elemento& e) { e.giornoinizio = e.giornofine = T + 9; };
    const Cambio lunga = [](Elemento& e) { e.giornofine = T + 20; };
    const Cambio detta = [](Elemento& e) { e.righe[0] = "said otherwise"; };
    struct Caso {
        const char* name;
        const char* regola;
        Item item;
        std::vector<std::pair<int, Cambio>> varianti;
    };
    const Caso casi[] = {
        {"daily, none differs", "FREQ=DAILY", box(T - 300, T - 300), {}},
        {"daily, two days long", "FREQ=DAILY", box(T - 300, T - 299), {}},
        {"daily, one from long before moved into the span",
         "FREQ=DAILY",
         box(T - 300, T - 300),
         {{T - 200, presto}, {T - 1, tolta}, {T + 1, detta}}},
        {"daily, one from after the span moved into it and the first ones moved out",
         "FREQ=DAILY;INTERVAL=2",
         box(T - 300, T - 300),
         {{T + 40, presto}, {T - 2, tardi}, {T, tardi}}},
        {"weekly, one before the span made to last into it",
         "FREQ=WEEKLY;BYDAY=MO,WE,FR",
         box(T - 60, T - 60),
         {{T - 21, lunga}, {T + 3, tolta}}},
        {"daily, its first day in the span, one moved before it",
         "FREQ=DAILY;COUNT=8",
         box(T + 2, T + 2),
         {{T + 8, presto}}},
        {"a day long backwards, as a hand-edited sheet may hold", "FREQ=DAILY", box(T - 30, T - 32), {}},
    };
    const int dal = T - 3, al = T + 10;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.name);
        settable({c.item});
        mettiserie(0, serie(c.regola));
        for (const auto& [giorno, cambio] : c.varianti)
            mettivariante(0, cambio ? variante(giorno, cambio) : Variante{giorno, true, {}});
        const std::vector<std::pair<int, int>> tutte = occorrenzeallungo(c.item.inizio, T + 60, dal, al);
        for (int massimo : {1, 2, 3, 5, 100}) {
            SCOPED_TRACE(massimo);
            const std::vector<Occorrenza> v = occorrenzetra(0, dal, al, massimo);
            ASSERT_EQ(v.size(), std::min<std::size_t>(tutte.size(), static_cast<std::size_t>(massimo)));
            for (std::size_t k = 0; k < v.size(); k++) {
                EXPECT_EQ(v[k].e.giornoinizio, tutte[k].first);
                EXPECT_EQ(v[k].giorno, tutte[k].second);
                Occorrenza o;
                ASSERT_TRUE(occorrenza(0, v[k].giorno, o));
                EXPECT_EQ(v[k].e, o.e);
                EXPECT_EQ(v[k].variante, o.variante);
            }
        }
    }
}

TEST_F(Board, AnOccurrenceThatDiffersKeepsItsNameWhereverItGoes) {
    settable({box(T, T, 100, 1, "van")});
    mettiserie(0, serie("FREQ=WEEKLY"));
    mettivariante(0, variante(T, [](Elemento& e) { e.stato = 6; }));
    mettivariante(0, variante(T + 7, [](Elemento& e) { e.giornoinizio = e.giornofine = T + 30; }));
    mettivariante(0, Variante{T + 14, true, {}});
    EXPECT_EQ(inizi(0, T, T + 35), (std::vector<int>{T, T + 21, T + 28, T + 30, T + 35}));

    Occorrenza o;
    ASSERT_TRUE(occorrenza(0, T + 7, o));
    EXPECT_EQ(o.e.giornoinizio, T + 30);
    EXPECT_TRUE(o.variante);
    EXPECT_FALSE(occorrenza(0, T + 14, o));  // removed
    EXPECT_FALSE(occorrenza(0, T + 8, o));   // no day of the rule
    ASSERT_TRUE(occorrenza(0, T + 21, o));
    EXPECT_FALSE(o.variante);
    EXPECT_EQ(o.e.righe[0], "van");

    // Put back as the rule gives it, an occurrence differs no more.
    mettivariante(0, variante(T + 7, [](Elemento&) {}));
    EXPECT_EQ(seriedi(0).varianti.size(), 2u);

    ASSERT_TRUE(prossima(0, T + 1, o));
    EXPECT_EQ(o.giorno, T + 7);
    ASSERT_TRUE(prossima(0, T + 8, o));
    EXPECT_EQ(o.giorno, T + 21);  // past the removed one

    // Stopped from a day on: nothing from then, and what differed from then on goes.
    mettivariante(0, variante(T + 28, [](Elemento& e) { e.righe[0] = "late"; }));
    fermada(0, T + 21);
    EXPECT_EQ(inizi(0, T, T + 400), (std::vector<int>{T, T + 7}));
    EXPECT_FALSE(prossima(0, T + 8, o));
    EXPECT_EQ(seriedi(0).varianti.size(), 2u);
    // From its first day: the item no longer repeats.
    fermada(0, T);
    EXPECT_FALSE(ripete(0));
}

TEST_F(Board, AJobSeriesIsOverdueFromItsFirstOccurrenceLeftOpen) {
    settable({box(T - 21, T - 21)});
    mettiserie(0, serie("FREQ=WEEKLY"));
    Occorrenza o;
    ASSERT_TRUE(primaaperta(0, T, o));
    EXPECT_EQ(o.giorno, T - 21);
    mettivariante(0, variante(T - 21, [](Elemento& e) { e.stato = 6; }));
    ASSERT_TRUE(primaaperta(0, T, o));
    EXPECT_EQ(o.giorno, T - 14);
    // One moved past today is not overdue; the one after it is.
    mettivariante(0, variante(T - 14, [](Elemento& e) { e.giornoinizio = e.giornofine = T + 2; }));
    ASSERT_TRUE(primaaperta(0, T, o));
    EXPECT_EQ(o.giorno, T - 7);
    mettivariante(0, variante(T - 7, [](Elemento& e) { e.stato = 6; }));
    EXPECT_FALSE(primaaperta(0, T, o));  // today's own is not late yet
    // Notes are never overdue.
    settable({box(T - 21, T - 21, 100, 2)});
    mettiserie(0, serie("FREQ=WEEKLY"));
    EXPECT_FALSE(primaaperta(0, T, o));
}

// The first overdue occurrence of item 0 the long way: every day from `dal` to `al` asked for as it
// stands, and of the plain or stuff ones that ended before today the one that ended first.
bool primaapertaallungo(int dal, int al, Occorrenza& o) {
    bool trovata = false;
    Occorrenza x;
    for (int g = dal; g <= al; g++)
        if (occorrenza(0, g, x) && (x.e.stato == 1 || x.e.stato == 3) && x.e.giornofine < T &&
            (!trovata || x.e.giornofine < o.e.giornofine)) {
            o = x;
            trovata = true;
        }
    return trovata;
}

// Series begun long ago, with occurrences concluded, removed, moved and changed on either side of
// today: the overdue one found as on every refresh is the one found the long way.
TEST_F(Board, TheFirstOverdueOccurrenceIsTheOneThatEndedFirstWhereverItsVariantsLie) {
    using Cambio = void (*)(Elemento&);
    const Cambio tolta = nullptr;
    const Cambio chiusa = [](Elemento& e) { e.stato = 6; };
    const Cambio prima = [](Elemento& e) { e.giornoinizio = e.giornofine = T - 900; };
    const Cambio dopo = [](Elemento& e) { e.giornoinizio = e.giornofine = T + 3; };
    const Cambio lavoro = [](Elemento& e) { e.stato = 1; };
    const Cambio roba = [](Elemento& e) {
        e.stato = 3;
        e.giornofine = T - 1;
    };
    struct Caso {
        const char* name;
        const char* regola;
        Item item;
        std::vector<std::pair<int, Cambio>> varianti;  // by the day the rule gives
    };
    // T - 697 and T - 501 are Mondays, T - 308 the 6th of a month.
    const Caso casi[] = {
        {"daily for 800 days, none closed", "FREQ=DAILY", box(T - 800, T - 800), {}},
        {"daily, its first three closed",
         "FREQ=DAILY",
         box(T - 800, T - 800),
         {{T - 800, chiusa}, {T - 799, chiusa}, {T - 798, chiusa}}},
        {"weekly, the first removed and the second closed",
         "FREQ=WEEKLY",
         box(T - 700, T - 699),
         {{T - 700, tolta}, {T - 693, chiusa}}},
        {"weekly, a later one moved before the first",
         "FREQ=WEEKLY;BYDAY=MO,TH",
         box(T - 697, T - 697),
         {{T - 501, prima}}},
        {"every other day, the first moved past today", "FREQ=DAILY;INTERVAL=2", box(T - 40, T - 40), {{T - 40, dopo}}},
        {"weekly, one after today moved back before them all", "FREQ=WEEKLY", box(T - 14, T - 14), {{T + 7, prima}}},
        {"a note series, one occurrence made a job", "FREQ=DAILY", box(T - 30, T - 30, 100, 2), {{T - 9, lavoro}}},
        {"a note series, one made stuff ending yesterday",
         "FREQ=WEEKLY",
         box(T - 30, T - 30, 100, 2),
         {{T - 16, roba}}},
        {"twice, both closed", "FREQ=DAILY;COUNT=2", box(T - 5, T - 5), {{T - 5, chiusa}, {T - 4, chiusa}}},
        {"four days long, the last one runs into today", "FREQ=WEEKLY", box(T - 10, T - 7), {{T - 10, chiusa}}},
        {"concluded itself, one occurrence reopened",
         "FREQ=MONTHLY",
         box(T - 400, T - 400, 100, 6),
         {{T - 308, lavoro}}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.name);
        settable({c.item});
        mettiserie(0, serie(c.regola));
        for (const auto& [giorno, cambio] : c.varianti) {
            Occorrenza come;
            ASSERT_TRUE(occorrenza(0, giorno, come)) << giorno - T;
            mettivariante(0, cambio ? variante(giorno, cambio) : Variante{giorno, true, {}});
        }
        Occorrenza o, atteso;
        const bool trovata = primaaperta(0, T, o);
        ASSERT_EQ(trovata, primaapertaallungo(c.item.inizio, T + 30, atteso));
        if (!trovata) continue;
        EXPECT_EQ(o.giorno, atteso.giorno);
        EXPECT_EQ(o.e, atteso.e);
        EXPECT_EQ(o.variante, atteso.variante);
    }
}

// What a series gives about today: its first overdue occurrence and its occurrences in view.
struct Oggi {
    bool aperta = false;
    Occorrenza prima;
    std::vector<Occorrenza> inview;
};
Oggi oggi() {
    Oggi r;
    r.aperta = primaaperta(0, T, r.prima);
    r.inview = occorrenzetra(0, F, F + 12, 70);
    return r;
}
void expectsame(const Oggi& a, const Oggi& b) {
    ASSERT_EQ(a.aperta, b.aperta);
    if (a.aperta) {
        EXPECT_EQ(a.prima.giorno, b.prima.giorno);
        EXPECT_EQ(a.prima.e, b.prima.e);
    }
    ASSERT_EQ(a.inview.size(), b.inview.size());
    for (std::size_t k = 0; k < a.inview.size(); k++) {
        EXPECT_EQ(a.inview[k].giorno, b.inview[k].giorno);
        EXPECT_EQ(a.inview[k].e, b.inview[k].e);
    }
}

// Series begun decades ago are worked out only so far back, and what was worked out is kept: the
// board about today shows the same whatever days were shown or looked for before.
TEST_F(Board, WhatASeriesGivesAboutTodayDoesNotDependOnWhatWasAskedBefore) {
    struct Caso {
        const char* name;
        const char* regola;
        Item item;
        bool primachiusa;  // its first occurrence closed
    };
    const Caso casi[] = {
        {"monthly for 15 years, the first closed", "FREQ=MONTHLY", box(T - 5300, T - 5290), true},
        {"daily for 60 years", "FREQ=DAILY", box(T - 21900, T - 21900), false},
        {"daily for 60 years, the first closed", "FREQ=DAILY", box(T - 21900, T - 21900), true},
        {"weekly for 30 years, on weekdays", "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR", box(T - 10950, T - 10950), true},
        {"weekly, 2000 times from 30 years ago", "FREQ=WEEKLY;COUNT=2000", box(T - 10950, T - 10950), true},
        {"yearly for 80 years", "FREQ=YEARLY", box(T - 29220, T - 29220, 100, 3), true},
    };
    // Spans shown or looked for before: scrolled back 11 years, 50 years, to the series' start.
    const std::pair<int, int> prima[] = {{T - 4000, T - 3988}, {T - 18262, T - 18250}, {T - 29230, T - 29218}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.name);
        settable({c.item});
        mettiserie(0, serie(c.regola));
        if (c.primachiusa) mettivariante(0, variante(c.item.inizio, [](Elemento& e) { e.stato = 9; }));
        serii.sviluppi.clear();
        const Oggi fresco = oggi();
        EXPECT_FALSE(fresco.inview.empty());
        for (const auto& [dal, al] : prima) {
            SCOPED_TRACE(dal - T);
            serii.sviluppi.clear();
            occorrenzetra(0, dal, al, 70);
            expectsame(oggi(), fresco);
        }
    }
}

TEST_F(Board, EachOccurrenceInViewIsABoxAndTheFirstOpenOneGrowsTheExtension) {
    show({box(T - 1, T - 1, 100, 1, "van")});
    mettiserie(0, serie("FREQ=DAILY;COUNT=4"));
    mettivariante(0, variante(T + 1, [](Elemento& e) { e.righe[0] = "van, early"; }));
    refresh();
    struct Riga {
        int occorrenza, x, fx, classe;
    };
    const std::vector<Riga> attese = {
        {T - 1, 575, 625, 4}, {T - 1, 500, 550, 1}, {T, 600, 650, 1}, {T + 1, 700, 750, 1}, {T + 2, 800, 850, 1}};
    ASSERT_EQ(visu, static_cast<int>(attese.size()));
    for (int e = 0; e < visu; e++) {
        SCOPED_TRACE(e);
        EXPECT_EQ(visui[e], 0);
        EXPECT_EQ(visuo[e], attese[e].occorrenza);
        EXPECT_EQ(visux[e], attese[e].x);
        EXPECT_EQ(visufx[e], attese[e].fx);
        EXPECT_EQ(colore[e], attese[e].classe);
    }
    fake::clearcalls();
    disegnatabellone();
    EXPECT_EQ(texts("van, early").size(), 1u);
    EXPECT_EQ(texts("van").size(), 4u);  // three boxes and the extension
}

const std::vector<Item> foglio = {box(10, 10, 100, 1, "once"), box(20, 21, 200, 1, "weekly, 100%")};

Serie settimanale() {
    Variante v{27, false, {}};
    v.e = Elemento{27, 29, 300, 6, -1, 4, "tel|%\r\n", {"moved|", "%41", "", "\r\n", "five"}};
    return serie("FREQ=WEEKLY;BYDAY=SU,WE", {v, Variante{34, true, {}}});
}

TEST_F(Sheet, ASeriesIsKeptBesideItsSheetWhoseFilesStayAsTheyWere) {
    settable(foglio);
    salva();
    const std::string dati = readfile("data11.sch"), testi = readfile("datat11.sch");
    EXPECT_FALSE(exists("repeat11.sch"));
    mettiserie(1, settimanale());
    EXPECT_TRUE(tabellamodificata());
    ASSERT_EQ(salva().esito, Esito::salvato);
    EXPECT_EQ(readfile("data11.sch"), dati);
    EXPECT_EQ(readfile("datat11.sch"), testi);
    ASSERT_TRUE(exists("repeat11.sch"));
    reload();
    EXPECT_EQ(table(), foglio);
    EXPECT_FALSE(ripete(0));
    EXPECT_EQ(seriedi(1), settimanale());
    EXPECT_FALSE(tabellamodificata());
    // No longer repeating, it is saved as such.
    mettiserie(1, Serie{});
    salva();
    reload();
    EXPECT_FALSE(ripete(1));
}

TEST_F(Sheet, SeriesLandWithTheirSheetOrNotAtAll) {
    const auto primo = [] {
        settable({foglio[0]});
        mettiserie(0, serie("FREQ=DAILY"));
    };
    const auto secondo = [] {
        settable(foglio);
        mettiserie(1, settimanale());
    };
    primo();
    salva();
    secondo();
    fake::queuerandom({1});
    const int start = fake::filechanges();
    salva();
    const int steps = fake::filechanges() - start;
    for (int k = 0; k <= steps; k++) {
        SCOPED_TRACE("killed after change " + std::to_string(k));
        freshfolder();
        resetsheetfiles();
        primo();
        salva();
        secondo();
        fake::queuerandom({1});
        fake::killfilechangesafter(k);
        salva();
        fake::killfilechangesafter(-1);
        reload();
        if (indice == 1) {
            EXPECT_EQ(seriedi(0).regola, "FREQ=DAILY");
            EXPECT_FALSE(ripete(1));
        } else {
            ASSERT_EQ(table(), foglio);
            EXPECT_FALSE(ripete(0));
            EXPECT_EQ(seriedi(1), settimanale());
        }
        if (exists("datat11.sch.backup") && readfile("datat11.sch.backup") == "once||||\r\n") {
            EXPECT_NE(readfile("repeat11.sch.backup").find("FREQ=DAILY"), std::string::npos);
        }
    }
}

TEST_F(Sheet, ADamagedRepeatsFileKeepsTheItemsAndWhatCanBeRead) {
    settable(foglio);
    mettiserie(0, serie("FREQ=DAILY"));
    mettiserie(1, settimanale());
    salva();
    const std::string intero = readfile("repeat11.sch");
    const std::size_t secondo = intero.find("\r\n1|");
    ASSERT_NE(secondo, std::string::npos);
    const std::string primo = intero.substr(0, secondo + 2);
    struct Caso {
        const char* name;
        std::string testo;
        bool primaserie;  // the first series is read
    };
    const Caso casi[] = {
        {"garbage", "garbage\r\n", false},
        {"empty", "", false},
        {"cut in the second series", intero.substr(0, intero.size() - 7), true},
        {"a variant too few", primo + "1|0|FREQ=WEEKLY|2\r\n27|0|27|29|300|6|-1|4|t|a|b|c|d|e\r\n", true},
        {"a rule libical does not read", primo + "1|0|FREQ=SOMETIMES|0\r\n", true},
        {"a letter for a number", primo + "1|x|FREQ=DAILY|0\r\n", true},
        {"variants out of order",
         primo + "1|0|FREQ=DAILY|2\r\n" + "9|1|0|0|0|0|-1|0||||||\r\n" + "8|1|0|0|0|0|-1|0||||||\r\n", true},
        {"an item past the table", primo + "1000|0|FREQ=DAILY|0\r\n", true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.name);
        writefile("repeat11.sch", c.testo);
        reload();
        EXPECT_EQ(table(), foglio);
        EXPECT_TRUE(drew("ERROR 088"));
        EXPECT_EQ(ripete(0), c.primaserie);
        EXPECT_FALSE(ripete(1));
    }
}

}  // namespace
}  // namespace nubo
