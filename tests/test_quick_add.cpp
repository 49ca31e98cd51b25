// The quick-add line read into a kind, days and text: English and Italian words, dates across the
// year's end and 29 February, and the words that must stay text.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "schedule/days.h"
#include "schedule/quickadd.h"

namespace nubo {
namespace {

std::string iso(int d) {
    int a, m, g;
    datadanumero(d, a, m, g);
    char s[16];
    std::snprintf(s, sizeof s, "%04d-%02d-%02d", a, m, g);
    return s;
}

int giorno(const char* iso) {
    int a = 0, m = 0, g = 0;
    EXPECT_EQ(std::sscanf(iso, "%d-%d-%d", &a, &m, &g), 3) << iso;
    return numerodadata(a, m, g);
}

struct Caso {
    const char* riga;
    unsigned char stato;
    const char* primo;
    const char* ultimo;  // nullptr: the first day, a one-day item
    const char* testo;
};

void verifica(const Caso& c, int oggi) {
    SCOPED_TRACE(std::string("\"") + c.riga + "\" typed on " + iso(oggi));
    const Aggiunta a = leggiaggiunta(c.riga, oggi);
    EXPECT_EQ(a.stato, c.stato);
    EXPECT_EQ(iso(a.primo), c.primo);
    EXPECT_EQ(iso(a.ultimo), c.ultimo ? c.ultimo : c.primo);
    EXPECT_EQ(a.testo, c.testo);
}

// Sunday 13 December 2026. The next days: Mon 14, Tue 15, Wed 16, Thu 17, Fri 18, Sat 19.
const char* const tredici = "2026-12-13";

TEST(QuickAdd, LinesTypedOnSunday13December2026) {
    // clang-format off
    const Caso casi[] = {
        {"Fix the boiler tomorrow for 3 days", 1, "2026-12-14", "2026-12-16", "Fix the boiler"},
        {"Riparare la caldaia domani per 3 giorni", 1, "2026-12-14", "2026-12-16", "Riparare la caldaia"},
        {"call Rossi fri", 1, "2026-12-18", nullptr, "call Rossi"},
        {"note: shop closed 24/12", 2, "2026-12-24", nullptr, "shop closed"},
        {"stuff 12 dic", 3, "2027-12-12", nullptr, ""},  // 12 December was yesterday
        {"", 1, tredici, nullptr, ""},
        {"  buy\tmilk   tomorrow  ", 1, "2026-12-14", nullptr, "buy milk"},

        // The kind, from the first word only.
        {"Nota: negozio chiuso 24/12", 2, "2026-12-24", nullptr, "negozio chiuso"},
        {"materiale: viti 3/1", 3, "2027-01-03", nullptr, "viti"},
        {"LAVORO pagare l'affitto", 1, tredici, nullptr, "pagare l'affitto"},
        {"job: call Rossi", 1, tredici, nullptr, "call Rossi"},
        {"Note take the stuff", 2, tredici, nullptr, "take the stuff"},
        {"buy stuff: screws", 1, tredici, nullptr, "buy stuff: screws"},
        {"Ask: is it done?", 1, tredici, nullptr, "Ask: is it done?"},

        {"pay rent today", 1, tredici, nullptr, "pay rent"},
        {"pagare oggi l'affitto", 1, tredici, nullptr, "pagare l'affitto"},
        {"dentist day after tomorrow", 1, "2026-12-15", nullptr, "dentist"},
        {"the day after tomorrow dentist", 1, "2026-12-15", nullptr, "the dentist"},
        {"dentista dopodomani", 1, "2026-12-15", nullptr, "dentista"},
        {"dentista dopo domani", 1, "2026-12-15", nullptr, "dentista"},

        // A weekday is the first such day on or after today: typed on a Sunday, Sunday is today,
        // as the user means "call Rossi sun" written on Sunday morning.
        {"call Rossi sun", 1, tredici, nullptr, "call Rossi"},
        {"chiamare Rossi domenica", 1, tredici, nullptr, "chiamare Rossi"},
        {"meeting monday", 1, "2026-12-14", nullptr, "meeting"},
        {"riunione luned\xec", 1, "2026-12-14", nullptr, "riunione"},
        {"riunione LUNED\xcc", 1, "2026-12-14", nullptr, "riunione"},
        {"riunione lunedi", 1, "2026-12-14", nullptr, "riunione"},
        {"riunione Lun.", 1, "2026-12-14", nullptr, "riunione"},
        {"team Wed", 1, "2026-12-16", nullptr, "team"},
        {"squadra MERCOLED\xcc", 1, "2026-12-16", nullptr, "squadra"},
        {"giovedi pizza", 1, "2026-12-17", nullptr, "pizza"},
        {"THURSDAY pizza", 1, "2026-12-17", nullptr, "pizza"},
        {"cena venerd\xec", 1, "2026-12-18", nullptr, "cena"},
        {"palestra sab", 1, "2026-12-19", nullptr, "palestra"},
        {"Saturday", 1, "2026-12-19", nullptr, ""},

        // "mar": Tuesday alone, March next to a day number.
        {"dentista mar", 1, "2026-12-15", nullptr, "dentista"},
        {"dentista 12 mar", 1, "2027-03-12", nullptr, "dentista"},
        {"dentista mar 12", 1, "2027-03-12", nullptr, "dentista"},
        {"dentista mar 15 dic", 1, "2026-12-15", nullptr, "dentista"},  // Tuesday 15 December
        // 16 December is a Wednesday: which word was meant is not guessed.
        {"dentista mar 16 dic", 1, tredici, nullptr, "dentista mar 16 dic"},
        {"ven 18/12 cena", 1, "2026-12-18", nullptr, "cena"},
        {"Fri, 18/12 dinner", 1, "2026-12-18", nullptr, "dinner"},

        // A month name only next to a day number.
        {"picnic may", 1, tredici, nullptr, "picnic may"},
        {"picnic 1 may", 1, "2027-05-01", nullptr, "picnic"},
        {"May 1 picnic", 1, "2027-05-01", nullptr, "picnic"},
        {"gita 1 maggio", 1, "2027-05-01", nullptr, "gita"},
        {"concert 12 dec.", 1, "2027-12-12", nullptr, "concert"},
        {"concert dec 20", 1, "2026-12-20", nullptr, "concert"},
        {"concerto 20 Dicembre", 1, "2026-12-20", nullptr, "concerto"},
        {"concert 5 sept", 1, "2027-09-05", nullptr, "concert"},
        {"concerto 5 set", 1, "2027-09-05", nullptr, "concerto"},
        {"exam January 7", 1, "2027-01-07", nullptr, "exam"},
        {"esame 7 gen. ore 9", 1, "2027-01-07", nullptr, "esame ore 9"},
        {"fair 3 oct 2027", 1, "2027-10-03", nullptr, "fair"},
        {"fair Oct 3, 2027 hall B", 1, "2027-10-03", nullptr, "fair hall B"},

        // Dates without a year: on or after today, so into next year past the year's end.
        {"party 3/1", 1, "2027-01-03", nullptr, "party"},
        {"party 31/12", 1, "2026-12-31", nullptr, "party"},
        {"party 13/12", 1, tredici, nullptr, "party"},
        {"party 12/12", 1, "2027-12-12", nullptr, "party"},
        {"party 24/12/2027", 1, "2027-12-24", nullptr, "party"},
        {"party 24/12/27", 1, "2027-12-24", nullptr, "party"},
        {"party 2026-12-24", 1, "2026-12-24", nullptr, "party"},
        {"party 03/01/2020", 1, "2020-01-03", nullptr, "party"},
        {"leap 29/2", 1, "2028-02-29", nullptr, "leap"},  // 2027 has none
        {"leap 28/2", 1, "2027-02-28", nullptr, "leap"},
        {"leap 29/2/2028", 1, "2028-02-29", nullptr, "leap"},

        // Impossible dates stay text.
        {"leap 29/2/2027", 1, tredici, nullptr, "leap 29/2/2027"},
        {"leap 29 feb 2027", 1, tredici, nullptr, "leap 29 feb 2027"},
        {"review 31/2", 1, tredici, nullptr, "review 31/2"},
        {"review 0/5", 1, tredici, nullptr, "review 0/5"},
        {"review 32/1", 1, tredici, nullptr, "review 32/1"},
        {"review 5/13", 1, tredici, nullptr, "review 5/13"},
        {"review 31 apr", 1, tredici, nullptr, "review 31 apr"},
        {"revisione 31 aprile", 1, tredici, nullptr, "revisione 31 aprile"},
        {"review 2026-02-30", 1, tredici, nullptr, "review 2026-02-30"},
        {"review 1/2/3", 1, tredici, nullptr, "review 1/2/3"},
        {"review 12/", 1, tredici, nullptr, "review 12/"},

        // One first day: a second day word stays text.
        {"meeting 24/12 or 28/12", 1, "2026-12-24", nullptr, "meeting or 28/12"},
        {"meeting tomorrow fri", 1, "2026-12-14", nullptr, "meeting fri"},
        {"riunione venerd\xec domani", 1, "2026-12-18", nullptr, "riunione domani"},
        {"review 31/2 tomorrow", 1, "2026-12-14", nullptr, "review 31/2"},

        // Length.
        {"for 3 days", 1, tredici, "2026-12-15", ""},
        {"trip for 1 day", 1, tredici, nullptr, "trip"},
        {"viaggio per 1 giorno", 1, tredici, nullptr, "viaggio"},
        {"trip for 366 days", 1, tredici, "2027-12-13", "trip"},
        {"trip for 0 days", 1, tredici, nullptr, "trip for 0 days"},
        {"trip for 367 days", 1, tredici, nullptr, "trip for 367 days"},
        {"trip for 3 giorni", 1, tredici, nullptr, "trip for 3 giorni"},
        {"gifts for 3 kids", 1, tredici, nullptr, "gifts for 3 kids"},
        {"fix tomorrow for 2 days for 3 days", 1, "2026-12-14", "2026-12-15", "fix for 3 days"},
        {"holiday 21/12 until 3/1", 1, "2026-12-21", "2027-01-03", "holiday"},
        {"ferie 21/12 fino al 3/1", 1, "2026-12-21", "2027-01-03", "ferie"},
        {"ferie fino a venerd\xec", 1, tredici, "2026-12-18", "ferie"},
        {"ferie domani fino all'8/1", 1, "2026-12-14", "2027-01-08", "ferie"},
        {"fino all'11 gennaio corso", 1, tredici, "2027-01-11", "corso"},
        {"until the end", 1, tredici, nullptr, "until the end"},
        // A weekday or a date without a year after "until" counts from the first day: the
        // Tuesday after Friday 18, not the one before it.
        {"trip fri until tue", 1, "2026-12-18", "2026-12-22", "trip"},
        {"trip 20/12/2027 until 3/1", 1, "2027-12-20", "2028-01-03", "trip"},
        // A last day before the first is not understood.
        {"trip fri until tomorrow", 1, "2026-12-18", nullptr, "trip until tomorrow"},
        {"trip 20/12 until 19/12/2026", 1, "2026-12-20", nullptr, "trip until 19/12/2026"},
        {"trip until 24/12 for 3 days", 1, tredici, "2026-12-24", "trip for 3 days"},

        // A comma after a recognized word goes; any other punctuation stays.
        {"call Rossi tomorrow, then the bank", 1, "2026-12-14", nullptr, "call Rossi then the bank"},
        {"boiler, tomorrow", 1, "2026-12-14", nullptr, "boiler,"},
        {"call Rossi tomorrow.", 1, tredici, nullptr, "call Rossi tomorrow."},
    };
    // clang-format on
    for (const Caso& c : casi) verifica(c, giorno(tredici));
}

TEST(QuickAdd, LinesTypedAtTheEndOfAYearOrOfFebruary) {
    // clang-format off
    const struct {
        const char* oggi;
        Caso caso;
    } casi[] = {
        // Thursday 31 December 2026.
        {"2026-12-31", {"party 1/1", 1, "2027-01-01", nullptr, "party"}},
        {"2026-12-31", {"party tomorrow", 1, "2027-01-01", nullptr, "party"}},
        {"2026-12-31", {"party 31/12", 1, "2026-12-31", nullptr, "party"}},
        {"2026-12-31", {"party 30/12", 1, "2027-12-30", nullptr, "party"}},
        {"2026-12-31", {"party thu", 1, "2026-12-31", nullptr, "party"}},  // Thursday is today
        {"2026-12-31", {"party ven", 1, "2027-01-01", nullptr, "party"}},
        {"2026-12-31", {"ferie per 3 giorni", 1, "2026-12-31", "2027-01-02", "ferie"}},
        {"2026-12-31", {"ferie fino al 6 gennaio", 1, "2026-12-31", "2027-01-06", "ferie"}},
        {"2026-12-31", {"giro 2/1/27", 1, "2027-01-02", nullptr, "giro"}},
        // Monday 28 February 2028, a leap year.
        {"2028-02-28", {"tomorrow", 1, "2028-02-29", nullptr, ""}},
        {"2028-02-28", {"dopodomani", 1, "2028-03-01", nullptr, ""}},
        {"2028-02-28", {"29/2", 1, "2028-02-29", nullptr, ""}},
        {"2028-02-28", {"28/2", 1, "2028-02-28", nullptr, ""}},
        {"2028-02-28", {"27/2", 1, "2029-02-27", nullptr, ""}},
        {"2028-02-28", {"1 mar", 1, "2028-03-01", nullptr, ""}},
        {"2028-02-28", {"mar", 1, "2028-02-29", nullptr, ""}},
        {"2028-02-28", {"sun", 1, "2028-03-05", nullptr, ""}},
        {"2028-02-28", {"for 3 days", 1, "2028-02-28", "2028-03-01", ""}},
        {"2028-02-28", {"until 1/3", 1, "2028-02-28", "2028-03-01", ""}},
        // Sunday 28 February 2027: the next 29 February is a year on.
        {"2027-02-28", {"domani", 1, "2027-03-01", nullptr, ""}},
        {"2027-02-28", {"29 feb", 1, "2028-02-29", nullptr, ""}},
        {"2027-02-28", {"29/2", 1, "2028-02-29", nullptr, ""}},
        {"2027-02-28", {"28/2", 1, "2027-02-28", nullptr, ""}},
        {"2027-02-28", {"per 2 giorni", 1, "2027-02-28", "2027-03-01", ""}},
        // Just past a 29 February, the next is four years on; eight across 2100.
        {"2028-03-01", {"29/2", 1, "2032-02-29", nullptr, ""}},
        {"2096-03-01", {"29/2", 1, "2104-02-29", nullptr, ""}},
        // Monday 25 December 2017, before day 0.
        {"2017-12-25", {"mon", 1, "2017-12-25", nullptr, ""}},
        {"2017-12-25", {"fri", 1, "2017-12-29", nullptr, ""}},
        {"2017-12-25", {"domenica", 1, "2017-12-31", nullptr, ""}},
        {"2017-12-25", {"2/1", 1, "2018-01-02", nullptr, ""}},
        {"2017-12-25", {"ven 29/12", 1, "2017-12-29", nullptr, ""}},
        {"2017-12-25", {"gio 29/12", 1, "2017-12-25", nullptr, "gio 29/12"}},
    };
    // clang-format on
    for (const auto& c : casi) verifica(c.caso, giorno(c.oggi));
}

TEST(QuickAdd, EveryWeekdayNameIsTheFirstSuchDayOnOrAfterTodayWhateverToday) {
    // clang-format off
    const char* const nomi[7][5] = {
        {"sunday", "sun", "domenica", "dom", "Dom."},
        {"monday", "mon", "luned\xec", "lun", "LUNED\xcc"},
        {"tuesday", "tue", "marted\xec", "mar", "martedi"},
        {"wednesday", "wed", "mercoled\xec", "mer", "Wed,"},
        {"thursday", "thu", "gioved\xec", "gio", "thurs"},
        {"friday", "fri", "venerd\xec", "ven", "VENERDI"},
        {"saturday", "sat", "sabato", "sab", "Sat."},
    };
    // clang-format on
    // A week of todays in 2026, and one before day 0, where day numbers are negative.
    for (const int inizio : {numerodadata(2026, 12, 13), numerodadata(2017, 12, 25)}) {
        for (int oggi = inizio; oggi < inizio + 7; oggi++) {
            for (int settimana = 0; settimana < 7; settimana++) {
                for (const char* nome : nomi[settimana]) {
                    SCOPED_TRACE(std::string(nome) + " typed on " + iso(oggi));
                    const Aggiunta a = leggiaggiunta(nome, oggi);
                    EXPECT_GE(a.primo, oggi);
                    EXPECT_LT(a.primo, oggi + 7);
                    EXPECT_EQ(((a.primo % 7) + 7) % 7, settimana);
                    EXPECT_EQ(a.ultimo, a.primo);
                    EXPECT_EQ(a.testo, "");
                }
            }
        }
    }
}

}  // namespace
}  // namespace nubo
