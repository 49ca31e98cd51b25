// Calendar files as calendar and to-do programs write them, imported into a sheet: time zones,
// folded lines, repeating items, to-dos without dates, text outside Latin-1, and what Nubo skips.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "schedule/origins.h"
#include "schedule/series.h"
#include "tests/ics_helpers.h"

namespace nubo {
namespace {

// The fields an import sets, the row apart (rows are chosen by the board's room, tested below).
struct Atteso {
    int inizio, fine, stato;
    std::string r1, r2 = "", r3 = "", r4 = "", r5 = "", tel = "";
};

std::vector<Atteso> senzarighe(const std::vector<Item>& items) {
    std::vector<Atteso> out;
    for (const Item& i : items) out.push_back({i.inizio, i.fine, i.stato, i.r1, i.r2, i.r3, i.r4, i.r5, i.tel});
    return out;
}
bool operator==(const Atteso& a, const Atteso& b) {
    return a.inizio == b.inizio && a.fine == b.fine && a.stato == b.stato && a.r1 == b.r1 && a.r2 == b.r2 &&
           a.r3 == b.r3 && a.r4 == b.r4 && a.r5 == b.r5 && a.tel == b.tel;
}
void PrintTo(const Atteso& a, std::ostream* os) {
    *os << a.inizio << ".." << a.fine << " state " << a.stato << " [" << a.r1 << "|" << a.r2 << "|" << a.r3 << "|"
        << a.r4 << "|" << a.r5 << "] tel [" << a.tel << "]";
}

// Day numbers of December 2026 and January 2027 (today is 11 December 2026, day 3267).
constexpr int dic(int g) { return 3256 + g; }
constexpr int gen(int g) { return 3287 + g; }

const char* const roma =
    "BEGIN:VTIMEZONE\r\nTZID:Europe/Rome\r\n"
    "BEGIN:DAYLIGHT\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nTZNAME:CEST\r\nDTSTART:19700329T020000\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nEND:DAYLIGHT\r\n"
    "BEGIN:STANDARD\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nTZNAME:CET\r\nDTSTART:19701025T030000\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";

std::string evento(const std::string& corpo) {
    // A UID of its own for each: one already imported would update its item.
    return "BEGIN:VEVENT\r\nUID:e-" + std::to_string(std::hash<std::string>{}(corpo)) + "\r\n" + corpo +
           "END:VEVENT\r\n";
}

struct Campione {
    const char* nome;
    int fuso;  // the user's offset from UTC, seconds
    std::string ics;
    std::vector<Atteso> items;
    std::string detto;
};

TEST_F(Ics, CalendarFilesOfOtherProgramsImport) {
    const std::string lunga =
        "A long description written in a calendar program, which runs on well past what one row of the "
        "editor holds, and then on and on: it has a second sentence, and a third one that makes it longer "
        "still, and a fourth, and a fifth, and a sixth that surely no longer fits in the five rows.";
    // clang-format off
    const Campione casi[] = {
        {"a timed event in a VTIMEZONE, seen from UTC", 0,
         calendario(std::string(roma) + evento("DTSTART;TZID=Europe/Rome:20261215T233000\r\n"
                                               "DTEND;TZID=Europe/Rome:20261216T003000\r\nSUMMARY:Late call\r\n")),
         {{dic(15), dic(15), 2, "Late call"}}, "sheet 1: 1 added, 0 updated, 0 skipped\n"},
        {"the same, seen from Tokyo", 9 * 3600,
         calendario(std::string(roma) + evento("DTSTART;TZID=Europe/Rome:20261215T233000\r\n"
                                               "DTEND;TZID=Europe/Rome:20261216T003000\r\nSUMMARY:Late call\r\n")),
         {{dic(16), dic(16), 2, "Late call"}}, ""},
        {"UTC times across midnight, and from New York", -5 * 3600,
         calendario(evento("DTSTART:20261215T230000Z\r\nDTEND:20261216T040000Z\r\nSUMMARY:Flight\r\n") +
                    evento("DTSTART:20261216T230000Z\r\nDTEND:20261217T060000Z\r\nSUMMARY:Night\r\n")),
         {{dic(15), dic(15), 2, "Flight"}, {dic(16), dic(17), 2, "Night"}}, ""},
        {"an event ending at midnight ends the day before", 0,
         calendario(evento("DTSTART:20261220T220000\r\nDTEND:20261221T000000\r\nSUMMARY:Party\r\n")),
         {{dic(20), dic(20), 2, "Party"}}, ""},
        {"all-day events: the end is exclusive, a DURATION counts too", 0,
         calendario(evento("DTSTART;VALUE=DATE:20261220\r\nDTEND;VALUE=DATE:20261223\r\nSUMMARY:Holiday\r\n") +
                    evento("DTSTART;VALUE=DATE:20261228\r\nDURATION:P2D\r\nSUMMARY:Trip\r\n") +
                    evento("DTSTART;VALUE=DATE:20270102\r\nSUMMARY:One day\r\n")),
         {{dic(20), dic(22), 2, "Holiday"}, {dic(28), dic(29), 2, "Trip"}, {gen(2), gen(2), 2, "One day"}}, ""},
        {"folded lines, LF alone, lower-case names", 0,
         "begin:vcalendar\nversion:2.0\nbegin:vevent\nuid:x\ndtstart;value=date:20261220\nsummary:Folded over\n"
         "  two lines\ndescription:Folded over two lines\\nand a seco\n nd row\\, with a comma\ncontact:Mario\n"
         "  Rossi\nend:vevent\nend:vcalendar\n",
         {{dic(20), dic(20), 2, "Folded over two lines", "and a second row, with a comma", "", "", "", "Mario Rossi"}},
         ""},
        {"a long description is wrapped into rows and cut with a mark", 0,
         calendario(evento("DTSTART;VALUE=DATE:20261220\r\nSUMMARY:Long\r\nDESCRIPTION:" + lunga + "\r\n")),
         {{dic(20), dic(20), 2, "Long", "A long description written in a calendar program, which",
           "runs on well past what one row of the editor holds, and", "then on and on: it has a second sentence, and a third",
           "one that makes it longer still, and a fourth, and a..."}},
         "sheet 1: 1 added, 0 updated, 0 skipped\n  1 longer than five rows of description: the fifth row ends in \"...\"\n"},
        {"characters outside Latin-1 become ?", 0,
         calendario(evento("DTSTART;VALUE=DATE:20261220\r\nSUMMARY:Caf\xc3\xa9 \xe4\xbc\x9a\xe8\xad\xb0 \xe2\x82\xac" "5 \xf0\x9f\x8e\x89\r\n")),
         {{dic(20), dic(20), 2, "Caf\xe9 ?? ?5 ?"}}, ""},
        {"to-dos: undated on today, due, started, completed", 0,
         calendario("BEGIN:VTODO\r\nUID:t1\r\nSUMMARY:Someday\r\nEND:VTODO\r\n"
                    "BEGIN:VTODO\r\nUID:t2\r\nDUE;VALUE=DATE:20261218\r\nSUMMARY:Due\r\nEND:VTODO\r\n"
                    "BEGIN:VTODO\r\nUID:t3\r\nDTSTART:20261214T090000Z\r\nDUE:20261219T170000Z\r\nSUMMARY:Span\r\nEND:VTODO\r\n"
                    "BEGIN:VTODO\r\nUID:t4\r\nDUE;VALUE=DATE:20261201\r\nSTATUS:COMPLETED\r\nSUMMARY:Done\r\nEND:VTODO\r\n"
                    "BEGIN:VTODO\r\nUID:t5\r\nDTSTART;VALUE=DATE:20261202\r\nCOMPLETED:20261203T100000Z\r\n"
                    "SUMMARY:Done too\r\nEND:VTODO\r\n"),
         {{oggi, oggi, 1, "Someday"}, {dic(18), dic(18), 1, "Due"}, {dic(14), dic(19), 1, "Span"},
          {dic(1), dic(1), 6, "Done"}, {dic(2), dic(2), 6, "Done too"}}, ""},
        {"links between items of the file", 0,
         calendario("BEGIN:VEVENT\r\nUID:parent\r\nDTSTART;VALUE=DATE:20261220\r\nSUMMARY:Parent\r\nEND:VEVENT\r\n"
                    "BEGIN:VEVENT\r\nUID:child\r\nDTSTART;VALUE=DATE:20261221\r\nRELATED-TO:parent\r\n"
                    "SUMMARY:Child\r\nEND:VEVENT\r\n"),
         {{dic(20), dic(20), 2, "Parent"}, {dic(21), dic(21), 2, "Child"}}, ""},
        {"what Nubo does not hold is skipped, and says why", 0,
         calendario(evento("DTSTART;VALUE=DATE:20261220\r\nSUMMARY:Kept\r\nATTENDEE:mailto:a@example.com\r\n"
                           "X-SOMETHING;X-PARAM=1:anything\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\n"
                           "END:VALARM\r\n") +
                    evento("DTSTART;VALUE=DATE:20261221\r\nSTATUS:CANCELLED\r\nSUMMARY:Off\r\n") +
                    evento("SUMMARY:No date\r\n") +
                    "BEGIN:VJOURNAL\r\nUID:j\r\nDTSTART;VALUE=DATE:20261220\r\nSUMMARY:Diary\r\nEND:VJOURNAL\r\n"
                    "BEGIN:X-CUSTOM\r\nFOO:bar\r\nEND:X-CUSTOM\r\nBEGIN:VOTDO\r\nUID:typo\r\nEND:VTODO\r\n"),
         {{dic(20), dic(20), 2, "Kept"}},
         "sheet 1: 1 added, 0 updated, 5 skipped\n"
         "  1 skipped: a component of a kind iCalendar does not name\n"
         "  1 skipped: a component of another program's own (X-), which Nubo does not hold\n"
         "  1 skipped: a journal entry (VJOURNAL), which Nubo does not hold\n  1 skipped: an event without a date\n"
         "  1 skipped: cancelled\n"},
    };
    // clang-format on
    for (const Campione& c : casi) {
        SCOPED_TRACE(c.nome);
        freshfolder();
        fake::setutcoffset(c.fuso);
        ASSERT_EQ(importa(c.ics), 0) << errore();
        if (!c.detto.empty()) {
            EXPECT_EQ(detto(), c.detto);
        }
        const std::vector<Item> t = letto(1);
        EXPECT_EQ(senzarighe(t), c.items);
        if (std::string(c.nome).rfind("links", 0) == 0) {
            ASSERT_EQ(t.size(), 2u);
            EXPECT_EQ(t[0].link, -1);
            EXPECT_EQ(t[1].link, 0);
        }
    }
}

TEST_F(Ics, ASeriesComesInAsOneItemAndOtherRepeatsAsCopiesForAYear) {
    // Weekly on Mondays since January 2026, one Monday taken out and one moved to the Tuesday by a
    // component of its own: one item with its rule. A rule with an extra date Nubo's series cannot
    // hold comes as before, a copy per occurrence from today to a year ahead.
    const std::string ics = calendario(
        "BEGIN:VEVENT\r\nUID:weekly\r\nDTSTART;VALUE=DATE:20260105\r\nDTEND;VALUE=DATE:20260107\r\n"
        "RRULE:FREQ=WEEKLY;BYDAY=MO\r\nEXDATE;VALUE=DATE:20261221\r\nSUMMARY:Standup\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:weekly\r\nRECURRENCE-ID;VALUE=DATE:20261228\r\nDTSTART;VALUE=DATE:20261229\r\n"
        "SUMMARY:Standup, moved\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:old\r\nDTSTART:20200101T100000Z\r\nRRULE:FREQ=DAILY;COUNT=3\r\nSUMMARY:Past\r\nEND:"
        "VEVENT\r\n"
        "BEGIN:VTODO\r\nUID:monthly\r\nDUE;VALUE=DATE:20261231\r\nDTSTART;VALUE=DATE:20261230\r\n"
        "RRULE:FREQ=MONTHLY;UNTIL=20270401\r\nRDATE;VALUE=DATE:20270615\r\nSUMMARY:Pay rent\r\nEND:VTODO\r\n"
        "BEGIN:VEVENT\r\nUID:wild\r\nDTSTART:19900101T000000Z\r\nRRULE:FREQ=SECONDLY;COUNT=900000000\r\n"
        "SUMMARY:Wild\r\nEND:VEVENT\r\n");
    ASSERT_EQ(importa(ics), 0) << errore();
    EXPECT_EQ(detto(),
              "sheet 1: 6 added, 0 updated, 1 skipped\n  1 skipped: its repetition takes too many steps to work out\n");
    const std::vector<Item> t = letto(1);
    std::vector<int> affitto, standup, passato;
    for (int i = 0; i < static_cast<int>(t.size()); i++) {
        if (t[i].r1 == "Standup") standup.push_back(i);
        if (t[i].r1 == "Past") passato.push_back(i);
        if (t[i].r1 == "Pay rent") affitto.push_back(t[i].inizio);
    }
    ASSERT_EQ(standup.size(), 1u);
    const int i = standup.front();
    EXPECT_EQ(t[i].inizio, numerodadata(2026, 1, 5));
    EXPECT_EQ(t[i].fine, numerodadata(2026, 1, 6));
    const Serie& s = seriedi(i);
    EXPECT_EQ(s.regola, "FREQ=WEEKLY;BYDAY=MO");
    EXPECT_EQ(s.scarto, 0);
    ASSERT_EQ(s.varianti.size(), 2u);
    EXPECT_EQ(s.varianti[0].giorno, dic(21));
    EXPECT_TRUE(s.varianti[0].tolta);
    EXPECT_EQ(s.varianti[1].giorno, dic(28));
    EXPECT_FALSE(s.varianti[1].tolta);
    EXPECT_EQ(s.varianti[1].e.giornoinizio, dic(29));
    EXPECT_EQ(s.varianti[1].e.righe[0], "Standup, moved");
    // On the board: the Mondays, less the one taken out, and the moved one on its Tuesday.
    std::vector<int> giorni;
    for (const Occorrenza& o : occorrenzetra(i, dic(14), gen(4), 10)) giorni.push_back(o.e.giornoinizio);
    EXPECT_EQ(giorni, (std::vector<int>{dic(14), dic(29), gen(4)}));
    ASSERT_EQ(passato.size(), 1u);
    EXPECT_EQ(seriedi(passato.front()).regola, "FREQ=DAILY;COUNT=3");
    // The 30th of each month up to April (February has none), and the extra date in June.
    EXPECT_EQ(affitto, (std::vector<int>{dic(30), gen(30), numerodadata(2027, 3, 30), numerodadata(2027, 6, 15)}));
}

TEST_F(Ics, ASeriesWithHundredsOfChangedOccurrencesComesInAsOneItemWithEachOfThem) {
    // Daily from 1 December, every other day of 600 moved to the next and retitled, in an order of
    // the file's own. The 3rd is changed again later in the file (the last change stands), the 5th
    // is changed and removed (removed), the 8th only removed.
    constexpr int cambiate = 300;
    const auto cambiata = [](int giorno, const std::string& titolo) {
        return "BEGIN:VEVENT\r\nUID:standup\r\nRECURRENCE-ID;VALUE=DATE:" + data(giorno) +
               "\r\nDTSTART;VALUE=DATE:" + data(giorno + 1) + "\r\nSUMMARY:" + titolo + "\r\nEND:VEVENT\r\n";
    };
    std::string ics =
        "BEGIN:VEVENT\r\nUID:standup\r\nDTSTART;VALUE=DATE:20261201\r\nRRULE:FREQ=DAILY;COUNT=1000\r\n"
        "EXDATE;VALUE=DATE:20261205,20261208\r\nSUMMARY:Standup\r\nEND:VEVENT\r\n";
    for (int k = 0; k < cambiate; k++) {
        const int n = k * 7 % cambiate;  // 7 and 300 have no factor in common: each n once
        ics += cambiata(dic(1) + 2 * n, "Standup " + std::to_string(n));
    }
    ics += cambiata(dic(3), "Standup, changed again");
    ASSERT_EQ(importa(calendario(ics)), 0) << errore();
    EXPECT_EQ(detto(), "sheet 1: 1 added, 0 updated, 0 skipped\n");
    ASSERT_EQ(letto(1).size(), 1u);
    const Serie s = seriedi(0);
    EXPECT_EQ(s.regola, "FREQ=DAILY;COUNT=1000");
    using Attesa = std::tuple<int, bool, int, std::string>;  // day, removed, its first day, its title
    std::vector<Attesa> attese, varianti;
    for (int n = 0; n < cambiate; n++) {
        const int giorno = dic(1) + 2 * n;
        if (giorno == dic(9)) attese.push_back({dic(8), true, 0, ""});
        if (giorno == dic(5))
            attese.push_back({giorno, true, 0, ""});
        else
            attese.push_back({giorno, false, giorno + 1,
                              giorno == dic(3) ? "Standup, changed again" : "Standup " + std::to_string(n)});
    }
    for (const Variante& v : s.varianti)
        varianti.push_back({v.giorno, v.tolta, v.tolta ? 0 : v.e.giornoinizio, v.e.righe[0]});
    EXPECT_EQ(varianti, attese);
    // The series is kept whole, once, with its item: the same file again finds it and changes nothing.
    size_t cambi = 0;
    for (size_t p = originedi(0).versione.find("RECURRENCE-ID"); p != std::string::npos;
         p = originedi(0).versione.find("RECURRENCE-ID", p + 1))
        cambi++;
    EXPECT_EQ(cambi, cambiate + 1u);
    ASSERT_EQ(importa(calendario(ics)), 0) << errore();
    EXPECT_EQ(detto(), "sheet 1: 0 added, 1 updated, 0 skipped\n");
    ASSERT_EQ(letto(1).size(), 1u);
    EXPECT_EQ(seriedi(0), s);
}

TEST_F(Ics, CopiesOfASeriesNuboCannotHoldLeaveOutTheTimesItsChangesAndRemovalsName) {
    // Daily at 9:00 in Rome from 14 December, ten times, and once more on 10 January: an extra
    // date, so each occurrence comes as a copy of its own. Changes and removals name occurrences by
    // their time in Rome or in UTC, or by their day; a change naming 10:00 names none of them.
    fake::setutcoffset(3600);
    const auto cambiata = [](const std::string& id, const std::string& inizio, const std::string& titolo) {
        return "BEGIN:VEVENT\r\nUID:daily\r\nRECURRENCE-ID" + id + "\r\nDTSTART" + inizio + "\r\nSUMMARY:" + titolo +
               "\r\nEND:VEVENT\r\n";
    };
    const std::string ics = calendario(
        std::string(roma) +
        "BEGIN:VEVENT\r\nUID:daily\r\nDTSTART;TZID=Europe/Rome:20261214T090000\r\nRRULE:FREQ=DAILY;COUNT=10\r\n"
        "RDATE;TZID=Europe/Rome:20270110T090000\r\nEXDATE;TZID=Europe/Rome:20261219T090000\r\n"
        "EXDATE;VALUE=DATE:20261220\r\nEXDATE:20261221T080000Z\r\nSUMMARY:Daily\r\nEND:VEVENT\r\n" +
        cambiata(";TZID=Europe/Rome:20261215T090000", ";TZID=Europe/Rome:20261230T090000", "in Rome") +
        cambiata(":20261216T080000Z", ";TZID=Europe/Rome:20261231T090000", "in UTC") +
        cambiata(";VALUE=DATE:20261217", ";VALUE=DATE:20270101", "by day") +
        cambiata(";TZID=Europe/Rome:20261218T100000", ";TZID=Europe/Rome:20270102T100000", "at no occurrence"));
    ASSERT_EQ(importa(ics), 0) << errore();
    std::vector<std::pair<int, std::string>> giorni;
    for (const Item& i : letto(1)) giorni.push_back({i.inizio, i.r1});
    EXPECT_EQ(giorni, (std::vector<std::pair<int, std::string>>{{dic(14), "Daily"},
                                                                {dic(18), "Daily"},
                                                                {dic(22), "Daily"},
                                                                {dic(23), "Daily"},
                                                                {gen(10), "Daily"},
                                                                {dic(30), "in Rome"},
                                                                {dic(31), "in UTC"},
                                                                {gen(1), "by day"},
                                                                {gen(2), "at no occurrence"}}));
}

// A zone of hundreds of rules, each from a year of its own: libical works out every change of every
// rule up to the time it converts, some 200,000 here, whenever a time is read in it.
std::string fusodiregole(const std::string& tzid, int regole) {
    std::string z = "BEGIN:VTIMEZONE\r\nTZID:" + tzid + "\r\n";
    for (int k = 0; k < regole; k++)
        z += "BEGIN:STANDARD\r\nDTSTART:" + std::to_string(1400 + k) +
             "1025T030000\r\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10\r\nTZOFFSETFROM:+0100\r\n"
             "TZOFFSETTO:+0100\r\nEND:STANDARD\r\n";
    return z + "END:VTIMEZONE\r\n";
}

TEST_F(Ics, AZoneOfTooManyRulesGivesWayToTheSystemsOfItsNameOrToNone) {
    struct Caso {
        std::string tzid;
        int giorno;  // 23:30 on 15 December there, seen from Tokyo
        std::string detto;
    };
    const Caso casi[] = {
        {"Europe/Rome", dic(16),
         "  the time zone \"Europe/Rome\" has too many rules to work out (600): the system's zone of that name "
         "was used\n"},
        {"Nowhere/Custom", dic(15),
         "  the time zone \"Nowhere/Custom\" has too many rules to work out (600): the system has no zone of that "
         "name, so its times were read as written\n"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.tzid);
        freshfolder();
        fake::setutcoffset(9 * 3600);
        const std::string zona = fusodiregole(c.tzid, 600);
        ASSERT_EQ(importa(calendario(zona + evento("DTSTART;TZID=" + c.tzid + ":20261215T233000\r\nSUMMARY:Late\r\n"))),
                  0)
            << errore();
        EXPECT_EQ(detto(), "sheet 1: 1 added, 0 updated, 0 skipped\n" + c.detto);
        EXPECT_EQ(senzarighe(letto(1)), (std::vector<Atteso>{{c.giorno, c.giorno, 2, "Late"}}));
        // The zone goes back out as it came, every rule of it.
        ASSERT_EQ(comando({"--export-ics", fuori("out.ics"), "--sheet", "1"}), 0) << errore();
        const std::string fuorifile = leggifuori("out.ics");
        EXPECT_NE(fuorifile.find(zona), std::string::npos);
    }
}

TEST_F(Ics, RepeatRulesAreWorkedOutByTheDayWithBoundedWork) {
    std::string ogniora, ogniminuto, ognisecondo;
    for (int k = 0; k < 24; k++) ogniora += (k ? "," : "") + std::to_string(k);
    for (int k = 0; k < 60; k++) ogniminuto += (k ? "," : "") + std::to_string(k);
    for (int k = 0; k <= 60; k++) ognisecondo += (k ? "," : "") + std::to_string(k);
    const std::string ognigiorno =
        "BYMONTH=1,2,3,4,5,6,7,8,9,10,11,12;BYMONTHDAY=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,"
        "16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31";
    std::string mai;  // 30 February, asked for by the hour: libical looks for it for centuries
    for (int k = 0; k < 10; k++)
        mai += evento("DTSTART:2026011" + std::to_string(k) +
                      "T100000Z\r\nRRULE:FREQ=HOURLY;BYMONTH=2;BYMONTHDAY=30\r\n"
                      "SUMMARY:Never\r\n");
    struct Caso {
        const char* nome;
        int fuso;
        std::string ics;
        std::string detto;
        std::vector<int> giorni;
    };
    std::vector<int> anno;
    for (int g = oggi; g <= oggi + 365; g++) anno.push_back(g);
    // clang-format off
    const Caso casi[] = {
        {"every second of every day, each listed", 0,
         calendario(evento("DTSTART:20260110T100000Z\r\nRRULE:FREQ=YEARLY;" + ognigiorno + ";BYHOUR=" + ogniora +
                           ";BYMINUTE=" + ogniminuto + ";BYSECOND=" + ognisecondo + "\r\nSUMMARY:Always\r\n")),
         "sheet 1: 366 added, 0 updated, 0 skipped\n", anno},
        {"a day that never comes, looked for by the hour", 0, calendario(mai),
         "sheet 1: 0 added, 0 updated, 10 skipped\n  10 skipped: it repeats, but not from today to a year ahead\n", {}},
        {"half hours of Tuesdays in Rome fall on Tuesdays and Wednesdays in Tokyo", 9 * 3600,
         calendario(std::string(roma) + evento("DTSTART;TZID=Europe/Rome:20261215T000000\r\n"
                                               "RRULE:FREQ=WEEKLY;UNTIL=20261231T000000Z;BYDAY=TU;BYHOUR=" + ogniora +
                                               ";BYMINUTE=0,30\r\nSUMMARY:Shift\r\n")),
         "sheet 1: 6 added, 0 updated, 0 skipped\n", {dic(15), dic(16), dic(22), dic(23), dic(29), dic(30)}},
    };
    // clang-format on
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        freshfolder();
        fake::setutcoffset(c.fuso);
        ASSERT_EQ(importa(c.ics), 0) << errore();
        EXPECT_EQ(detto(), c.detto);
        std::vector<int> giorni;
        for (const Item& i : letto(1)) giorni.push_back(i.inizio);
        EXPECT_EQ(giorni, c.giorni);
    }
}

TEST_F(Ics, NewBoxesTakeRowsWhereTheyLieOnNoOtherBox) {
    // Rows 20, 70 and 120 are taken on 21 December; an open job past its last day reaches today
    // in row 170.
    foglio(1, {{dic(20), dic(22), 20, 2, -1, 0, "", "a", "", "", "", ""},
               {dic(21), dic(21), 75, 2, -1, 0, "", "b", "", "", "", ""},
               {dic(19), dic(21), 120, 2, -1, 0, "", "c", "", "", "", ""},
               {dic(1), dic(2), 170, 1, -1, 0, "", "late", "", "", "", ""}});
    const std::string ics =
        calendario(evento("DTSTART;VALUE=DATE:20261221\r\nSUMMARY:first\r\n") +
                   evento("DTSTART;VALUE=DATE:20261209\r\nDTEND;VALUE=DATE:20261220\r\nSUMMARY:across today\r\n") +
                   evento("DTSTART;VALUE=DATE:20261221\r\nSUMMARY:second\r\n") +
                   evento("DTSTART;VALUE=DATE:20261225\r\nSUMMARY:free day\r\n"));
    ASSERT_EQ(importa(ics), 0) << errore();
    const std::vector<Item> t = letto(1);
    ASSERT_EQ(t.size(), 8u);
    EXPECT_EQ(t[4].vert, 170);  // rows 20, 70 (b reaches into it) and 120 are taken on the 21st
    EXPECT_EQ(t[5].vert, 20);   // the 9th to the 19th: row 20 is free then, 170 holds the late job
    EXPECT_EQ(t[6].vert, 220);  // the first new box took 170
    EXPECT_EQ(t[7].vert, 20);

    // Boxes Nubo exported keep their rows where nothing was there before them, and only there.
    const std::string nubo = calendario(
        evento("DTSTART;VALUE=DATE:20261221\r\nSUMMARY:on b\r\nX-NUBO-STATE:2\r\nX-NUBO-ROW:90\r\n") +
        evento("DTSTART;VALUE=DATE:20261221\r\nSUMMARY:beside b\r\nX-NUBO-STATE:2\r\nX-NUBO-ROW:500\r\n") +
        evento("DTSTART;VALUE=DATE:20261221\r\nSUMMARY:on beside b\r\nX-NUBO-STATE:2\r\nX-NUBO-ROW:510\r\n"));
    ASSERT_EQ(importa(nubo), 0) << errore();
    const std::vector<Item> u = letto(1);
    ASSERT_EQ(u.size(), 11u);
    EXPECT_EQ(u[8].vert, 270);  // moved off b: rows 20 to 220 are taken on the 21st
    EXPECT_EQ(u[9].vert, 500);
    EXPECT_EQ(u[10].vert, 510) << "new boxes of one file may lie on each other, as they did where they came from";
}

}  // namespace
}  // namespace nubo
