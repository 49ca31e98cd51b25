// Series going out to other calendars and coming back: the rule, the removed days and the changed
// occurrences as iCalendar writes them, and a series another program keeps changed here in one
// occurrence without touching the rest of what it wrote.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "exchange/calendar.h"
#include "exchange/patch.h"
#include "exchange/seriesics.h"
#include "schedule/cadence.h"
#include "schedule/days.h"
#include "schedule/series.h"
#include "tests/fake_platform/fake.h"
#include "tests/fixture.h"

namespace nubo {
namespace {

constexpr std::int64_t adesso = 1797163200;

std::string calendario(const std::string& corpo) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//Calendar 1.0//EN\r\n" + corpo + "END:VCALENDAR\r\n";
}

int quante(const std::string& testo, const std::string& cosa) {
    int n = 0;
    for (size_t p = testo.find(cosa); p != std::string::npos; p = testo.find(cosa, p + 1)) n++;
    return n;
}

class SeriesExchange : public Nubo {
protected:
    const int oggi = 3267;  // 11 December 2026
    const int lunedi = numerodadata(2026, 12, 14);

    // A job on Mondays and Thursdays from 14 December: the 17th concluded, the 21st moved to the
    // 22nd and retitled, the 24th removed.
    Serie settimanale() const {
        Serie s;
        s.regola = "FREQ=WEEKLY;BYDAY=MO,TH";
        Elemento fatto = lavoro(lunedi + 3);
        fatto.stato = 6;
        Elemento spostato = lavoro(lunedi + 8);
        spostato.righe[0] = "Van check, late";
        s.varianti = {{lunedi + 3, false, fatto}, {lunedi + 7, false, spostato}, {lunedi + 10, true, {}}};
        return s;
    }
    Elemento lavoro(int giorno) const {
        Elemento e;
        e.giornoinizio = e.giornofine = giorno;
        e.stato = 1;
        e.verticale = 120;
        e.righe[0] = "Van check";
        e.righe[1] = "tyres and oil";
        return e;
    }
};

TEST_F(SeriesExchange, ASeriesMadeHereGoesOutAsOneRuleAndComesBackWhole) {
    const Elemento e = lavoro(lunedi);
    const Serie s = settimanale();
    const std::string testo = iniziocalendario() + componentiitem(e, s, "van@nubo", "", oggi) + finecalendario();
    // One series: the rule once, the removed day, and a component for each changed occurrence.
    EXPECT_EQ(quante(testo, "RRULE:FREQ=WEEKLY;BYDAY=MO,TH\r\n"), 1) << testo;
    EXPECT_EQ(quante(testo, "EXDATE;VALUE=DATE:20261224\r\n"), 1) << testo;
    EXPECT_EQ(quante(testo, "RECURRENCE-ID;VALUE=DATE:20261217\r\n"), 1) << testo;
    EXPECT_EQ(quante(testo, "RECURRENCE-ID;VALUE=DATE:20261221\r\n"), 1) << testo;
    EXPECT_EQ(quante(testo, "BEGIN:VTODO"), 3) << testo;
    // A one-day job's rule counts from its day: it starts on it too.
    EXPECT_EQ(quante(testo, "DTSTART;VALUE=DATE:20261214\r\n"), 1) << testo;

    const Lettura l = leggiversione(testo, nullptr, oggi);
    ASSERT_TRUE(l.letto) << l.perche;
    EXPECT_EQ(l.e.giornoinizio, lunedi);
    EXPECT_EQ(l.e.giornofine, lunedi);
    EXPECT_EQ(l.serie.regola, s.regola);
    ASSERT_EQ(l.serie.varianti.size(), 3u);
    for (size_t k = 0; k < 3; k++) {
        SCOPED_TRACE(k);
        EXPECT_EQ(l.serie.varianti[k].giorno, s.varianti[k].giorno);
        EXPECT_EQ(l.serie.varianti[k].tolta, s.varianti[k].tolta);
        if (!s.varianti[k].tolta) {
            EXPECT_EQ(l.serie.varianti[k].e, s.varianti[k].e);
        }
    }
}

TEST_F(SeriesExchange, UntilAndCountComeBackAsTheControlMadeThem) {
    Cadenza c;
    c.passo = Cadenza::mesi;
    c.settimanadelmese = true;
    for (int fine : {Cadenza::finoal, Cadenza::volte}) {
        c.fine = fine;
        c.ultimo = fine == Cadenza::finoal ? numerodadata(2027, 6, 30) : Cadenza{}.ultimo;
        c.quante = fine == Cadenza::volte ? 5 : Cadenza{}.quante;
        Serie s;
        s.regola = regoladi(c, lunedi);
        const std::string testo =
            iniziocalendario() + componentiitem(lavoro(lunedi), s, "m@nubo", "", oggi) + finecalendario();
        const Lettura l = leggiversione(testo, nullptr, oggi);
        ASSERT_TRUE(l.letto);
        EXPECT_EQ(l.serie.regola, s.regola) << testo;
        Cadenza x;
        EXPECT_TRUE(cadenzadi(l.serie.regola, lunedi, x));
        EXPECT_EQ(x, c);
    }
}

TEST_F(SeriesExchange, RulesTheControlCannotMakeShowEveryOccurrenceAndGoBackAsTheyCame) {
    struct Caso {
        const char* regola;
        int a, m, g;                // the first occurrence
        std::vector<int> seguenti;  // the next three, as day numbers
        bool controllo;             // the repeat control makes the same days
    };
    const Caso casi[] = {
        {"FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1",
         2026,
         12,
         31,
         {numerodadata(2027, 1, 29), numerodadata(2027, 2, 26), numerodadata(2027, 3, 31)},
         false},
        {"FREQ=MONTHLY;BYMONTHDAY=1,15",
         2026,
         12,
         15,
         {numerodadata(2027, 1, 1), numerodadata(2027, 1, 15), numerodadata(2027, 2, 1)},
         false},
        {"FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29",
         2028,
         2,
         29,
         {numerodadata(2032, 2, 29), numerodadata(2036, 2, 29), numerodadata(2040, 2, 29)},
         true},
        {"FREQ=WEEKLY;INTERVAL=2;WKST=SU;BYDAY=TU,SU",
         2026,
         12,
         15,
         {numerodadata(2026, 12, 27), numerodadata(2026, 12, 29), numerodadata(2027, 1, 10)},
         false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.regola);
        char data[9];
        std::snprintf(data, sizeof data, "%04d%02d%02d", c.a, c.m, c.g);
        const std::string v =
            calendario(std::string("BEGIN:VEVENT\r\nUID:r@other\r\nDTSTAMP:20261201T000000Z\r\n") +
                       "DTSTART;VALUE=DATE:" + data + "\r\nRRULE:" + c.regola + "\r\nSUMMARY:Rule\r\nEND:VEVENT\r\n");
        const Lettura l = leggiversione(v, nullptr, oggi);
        ASSERT_TRUE(l.letto) << l.perche;
        ASSERT_FALSE(l.serie.vuota());
        Cadenza x;
        EXPECT_EQ(cadenzadi(l.serie.regola, l.e.giornoinizio, x), c.controllo);
        mettielemento(0, l.e);
        indice = 1;
        mettiserie(0, l.serie);
        std::vector<int> giorni;
        for (const Occorrenza& o : occorrenzetra(0, l.e.giornoinizio, l.e.giornoinizio + 5000, 4))
            giorni.push_back(o.e.giornoinizio);
        std::vector<int> attesi{numerodadata(c.a, c.m, c.g)};
        attesi.insert(attesi.end(), c.seguenti.begin(), c.seguenti.end());
        EXPECT_EQ(giorni, attesi);
        Elemento e = l.e;
        e.righe[0] = "Renamed here";
        const Rattoppo r = rattoppa(v, e, l.serie, "", oggi, adesso);
        ASSERT_FALSE(r.testo.empty()) << r.perche;
        EXPECT_EQ(quante(r.testo, std::string("RRULE:") + c.regola + "\r\n"), 1) << r.testo;
    }
}

// Another program's weekly meeting at 9:00 in Rome, ending with a time, with an alarm, a property of
// its own and one occurrence it changed itself.
const std::string riunione = calendario(
    "BEGIN:VTIMEZONE\r\nTZID:Europe/Rome\r\nBEGIN:STANDARD\r\nDTSTART:19701025T030000\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\n"
    "BEGIN:DAYLIGHT\r\nDTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\n"
    "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n"
    "BEGIN:VEVENT\r\nUID:weekly@other\r\nDTSTAMP:20261201T090000Z\r\nSEQUENCE:1\r\n"
    "DTSTART;TZID=Europe/Rome:20261214T090000\r\nDTEND;TZID=Europe/Rome:20261214T100000\r\n"
    "RRULE:FREQ=WEEKLY;UNTIL=20270301T080000Z;BYDAY=MO\r\nSUMMARY:Planning\r\nX-OTHER-COLOUR:teal\r\n"
    "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Soon\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:weekly@other\r\nDTSTAMP:20261201T090000Z\r\nRECURRENCE-ID;TZID=Europe/Rome:20261221T090000\r\n"
    "DTSTART;TZID=Europe/Rome:20261221T140000\r\nDTEND;TZID=Europe/Rome:20261221T150000\r\n"
    "SUMMARY:Planning (afternoon)\r\nLOCATION:Room 2\r\nEND:VEVENT\r\n");

TEST_F(SeriesExchange, AnotherProgramsSeriesComesInWithItsRuleOnItsDays) {
    struct Caso {
        const char* nome;
        int fuso;
        int scarto;
    };
    // 9:00 in Rome is Monday everywhere from UTC-8 to UTC+14.
    for (const Caso& c : {Caso{"from Rome", 3600, 0}, Caso{"from Los Angeles", -8 * 3600, 0}}) {
        SCOPED_TRACE(c.nome);
        fake::setutcoffset(c.fuso);
        const Lettura l = leggiversione(riunione, nullptr, oggi);
        ASSERT_TRUE(l.letto) << l.perche;
        EXPECT_EQ(l.e.giornoinizio, lunedi);
        // Until 9:00 in Rome on 1 March: 1 March is the last.
        EXPECT_EQ(l.serie.regola, "FREQ=WEEKLY;UNTIL=20270301;BYDAY=MO");
        EXPECT_EQ(l.serie.scarto, c.scarto);
        ASSERT_EQ(l.serie.varianti.size(), 1u);
        EXPECT_EQ(l.serie.varianti[0].giorno, lunedi + 7);
        EXPECT_EQ(l.serie.varianti[0].e.righe[0], "Planning (afternoon)");
    }
    // Late at night in Rome is the next day in Tokyo: the whole series lies a day later.
    fake::setutcoffset(9 * 3600);
    std::string tardi = riunione;
    for (const auto& [prima, dopo] :
         {std::pair{"20261214T090000", "20261214T230000"}, std::pair{"20261214T100000", "20261214T233000"},
          std::pair{"20261221T090000", "20261221T230000"}}) {
        const std::string o = prima;
        tardi.replace(tardi.find(o), o.size(), dopo);
    }
    const Lettura l = leggiversione(tardi, nullptr, oggi);
    ASSERT_TRUE(l.letto) << l.perche;
    EXPECT_EQ(l.e.giornoinizio, lunedi + 1);
    EXPECT_EQ(l.serie.scarto, 1);
    // Until 9:00 on 1 March: the last one at 23:00 is on Monday 22 February.
    EXPECT_EQ(l.serie.regola, "FREQ=WEEKLY;UNTIL=20270228;BYDAY=MO");
    ASSERT_EQ(l.serie.varianti.size(), 1u);
    EXPECT_EQ(l.serie.varianti[0].giorno, lunedi + 8);
}

TEST_F(SeriesExchange, AnOccurrenceChangedHereGoesBackInsideTheSameResource) {
    fake::setutcoffset(3600);
    const Lettura l = leggiversione(riunione, nullptr, oggi);
    ASSERT_TRUE(l.letto);
    Serie s = l.serie;
    // The 28th's meeting is titled anew here, and the one of 4 January is removed.
    Elemento nuova = l.e;
    nuova.giornoinizio = nuova.giornofine = lunedi + 14;
    nuova.righe[0] = "Planning, short";
    s.varianti.push_back({lunedi + 14, false, nuova});
    s.varianti.push_back({lunedi + 21, true, {}});
    const Rattoppo r = rattoppa(riunione, l.e, s, "", oggi, adesso);
    ASSERT_FALSE(r.testo.empty()) << r.perche;
    // What the other program wrote stays: the rule as it wrote it, and the occurrence it changed,
    // with its place. A new occurrence is made of the series' component, its alarm and colour too.
    for (const char* riga :
         {"RRULE:FREQ=WEEKLY;UNTIL=20270301T080000Z;BYDAY=MO\r\n", "RECURRENCE-ID;TZID=Europe/Rome:20261221T090000\r\n",
          "LOCATION:Room 2\r\n", "SUMMARY:Planning (afternoon)\r\n"})
        EXPECT_EQ(quante(r.testo, riga), 1) << riga << "\n" << r.testo;
    EXPECT_EQ(quante(r.testo, "X-OTHER-COLOUR:teal\r\n"), 2) << r.testo;
    EXPECT_EQ(quante(r.testo, "TRIGGER:-PT15M\r\n"), 2) << r.testo;
    // The new ones name their occurrence at the series' own time.
    EXPECT_EQ(quante(r.testo, "RECURRENCE-ID;TZID=Europe/Rome:20261228T090000\r\n"), 1) << r.testo;
    EXPECT_EQ(quante(r.testo, "EXDATE;TZID=Europe/Rome:20270104T090000\r\n"), 1) << r.testo;
    EXPECT_EQ(quante(r.testo, "DTSTART;TZID=Europe/Rome:20261228T090000\r\n"), 1) << r.testo;
    EXPECT_EQ(quante(r.testo, "UID:weekly@other\r\n"), 3) << r.testo;
    const Lettura dopo = leggiversione(r.testo, nullptr, oggi);
    ASSERT_TRUE(dopo.letto);
    EXPECT_EQ(dopo.serie.varianti.size(), 3u);
    EXPECT_EQ(dopo.serie.regola, s.regola);

    // The series' days changed here (it stops earlier): the rule is written anew, ending at the
    // series' time in UTC; the occurrences past its end go.
    Serie corta = s;
    corta.regola = "FREQ=WEEKLY;UNTIL=20261228;BYDAY=MO";
    std::erase_if(corta.varianti, [&](const Variante& v) { return v.giorno > lunedi + 14; });
    const Rattoppo f = rattoppa(riunione, l.e, corta, "", oggi, adesso);
    ASSERT_FALSE(f.testo.empty()) << f.perche;
    EXPECT_EQ(quante(f.testo, "RRULE:FREQ=WEEKLY;UNTIL=20261228T080000Z;BYDAY=MO\r\n"), 1) << f.testo;
    EXPECT_EQ(quante(f.testo, "EXDATE"), 0) << f.testo;
    EXPECT_EQ(quante(f.testo, "SEQUENCE:2\r\n"), 1) << f.testo;
}

TEST_F(SeriesExchange, ASeriesMovedWholeTakesItsChangedOccurrencesAlong) {
    fake::setutcoffset(3600);
    const Lettura l = leggiversione(riunione, nullptr, oggi);
    ASSERT_TRUE(l.letto);
    // A week later, as MOVE ALL moves a series: its first day and each changed occurrence.
    Elemento e = l.e;
    e.giornoinizio += 7, e.giornofine += 7;
    Serie s = l.serie;
    for (Variante& v : s.varianti) {
        v.giorno += 7;
        v.e.giornoinizio += 7, v.e.giornofine += 7;
    }
    const Rattoppo r = rattoppa(riunione, e, s, "", oggi, adesso);
    ASSERT_FALSE(r.testo.empty()) << r.perche;
    // The other program's changed occurrence keeps what it said, on its new day.
    for (const char* riga :
         {"RECURRENCE-ID;TZID=Europe/Rome:20261228T090000\r\n", "LOCATION:Room 2\r\n",
          "DTSTART;TZID=Europe/Rome:20261228T140000\r\n", "DTSTART;TZID=Europe/Rome:20261221T090000\r\n",
          "RRULE:FREQ=WEEKLY;UNTIL=20270301T080000Z;BYDAY=MO\r\n"})
        EXPECT_EQ(quante(r.testo, riga), 1) << riga << r.testo;
    EXPECT_EQ(quante(r.testo, "BEGIN:VEVENT"), 2) << r.testo;
}

TEST_F(SeriesExchange, AnOccurrenceOfASeriesFromBeforeIsNotSentAsTheSeries) {
    fake::setutcoffset(3600);
    const Lettura l = leggiversione(riunione, nullptr, oggi);
    ASSERT_TRUE(l.letto);
    Elemento e = l.e;
    e.righe[0] = "Changed here";
    const Rattoppo r = rattoppa(riunione, e, Serie{}, "", oggi, adesso);
    EXPECT_TRUE(r.serie);
    EXPECT_TRUE(r.testo.empty());
}

}  // namespace
}  // namespace nubo
