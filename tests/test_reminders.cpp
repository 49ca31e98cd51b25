// The day's reminder: what a sheet's day tells (due, overdue since the last reminder, starting,
// repeating items at their occurrences), and when and how often the window and `--remind` show it.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>

#include "app/commandline.h"
#include "app/commands.h"
#include "app/loop.h"
#include "common/lingua.h"
#include "exchange/alarms.h"
#include "interaction/reminders.h"
#include "platform/notifications.h"
#include "schedule/reminders.h"
#include "tests/board_helpers.h"
#include "tests/fake_notes/fake_notes.h"
#include "tests/sheet_helpers.h"

namespace nubo {
namespace {

Elemento voce(int primo, int ultimo, int stato, const std::string& riga) {
    Elemento e;
    e.giornoinizio = primo;
    e.giornofine = ultimo;
    e.stato = static_cast<unsigned char>(stato);
    e.righe[0] = riga;
    return e;
}

TEST(SheetDay, CountsWhatIsDueOverdueAndStarting) {
    const std::vector<Elemento> items = {
        voce(T - 2, T, 1, "due"),
        voce(T - 5, T - 1, 3, "late stuff"),
        voce(T - 9, T - 3, 1, "older"),
        voce(T, T + 2, 2, "note"),
        voce(T, T + 3, 1, "starts"),
        voce(T - 3, T, 6, "closed"),
        voce(T - 3, T - 1, 9, "closed stuff"),
        voce(T - 4, T - 2, 7, "delay"),
        voce(T + 1, T + 1, 1, "tomorrow"),
    };
    struct Caso {
        int dal, scadono, scaduti, iniziano;
        std::vector<std::string> titoli;
    } casi[] = {
        {T - 1, 1, 1, 2, {"due", "late stuff", "note"}},   // reminded yesterday: what fell due since
        {T - 3, 1, 2, 2, {"due", "late stuff", "older"}},  // three days ago
        {T, 1, 0, 2, {"due", "note", "starts"}},           // earlier today: nothing new is overdue
        {T - 5000, 1, 2, 2, {"due", "late stuff", "older"}},
    };
    for (const Caso& c : casi) {
        const Giornata g = giornatadi(items, {}, T, c.dal);
        EXPECT_EQ(g.scadono, c.scadono) << c.dal - T;
        EXPECT_EQ(g.scaduti, c.scaduti) << c.dal - T;
        EXPECT_EQ(g.iniziano, c.iniziano) << c.dal - T;
        EXPECT_EQ(g.titoli, c.titoli) << c.dal - T;
    }
    EXPECT_TRUE(giornatadi({voce(T - 3, T, 6, "closed"), voce(T + 1, T + 2, 1, "later")}, {}, T, T - 1).vuota());
}

TEST(SheetDay, RepeatingItemsCountAtTheirOccurrences) {
    // A one-day weekly job from two weeks ago, and the same with today's occurrence closed.
    const Elemento settimanale = voce(T - 14, T - 14, 1, "weekly");
    const Serie ogni = {"FREQ=WEEKLY", 0, {}};
    Serie chiusa = ogni;
    Variante v;
    v.giorno = T;
    v.e = voce(T, T, 6, "weekly");
    chiusa.varianti.push_back(v);
    const Giornata ieri = giornatadi({settimanale}, {ogni}, T, T - 1);
    EXPECT_EQ(ieri.scadono, 1);
    EXPECT_EQ(ieri.scaduti, 0);
    const Giornata settimana = giornatadi({settimanale}, {ogni}, T, T - 8);
    EXPECT_EQ(settimana.scaduti, 1);  // last week's, still open
    const Giornata chiusaoggi = giornatadi({settimanale}, {chiusa}, T, T - 1);
    EXPECT_TRUE(chiusaoggi.vuota());
}

// 07:59:30 on Friday 11 December 2026 in Rome (UTC+1): day T.
constexpr int64_t primadelleotto = 1796943600 + 8 * 3600 - 30;

class Reminders : public Nubo {
protected:
    void SetUp() override {
        Nubo::SetUp();
        fakenotes::clear();
        fake::setutcoffset(3600);
        fake::runclock(primadelleotto);
        fake::letwaitsrun(true);
        sheetfiles(1, {box(T - 2, T, 100, 1, "pay the rent"), box(T, T + 1, 200, 2, "dentist")});
        sheetfiles(2, {box(T - 6, T - 1, 100, 3, "paint the fence")});
        sheetfiles(3, {box(T - 6, T - 2, 100, 6, "done")});
    }
    void TearDown() override {
        fakenotes::clear();
        Nubo::TearDown();
    }
    // Passes as the loop runs them, until a notification shows or `passi` have run.
    static void finoalricordo(int passi) {
        for (int k = 0; k < passi && fakenotes::shown().empty(); k++) frame();
    }
    // More passes, a new window and a --remind run: what was shown is not shown again.
    static void nothingnew() {
        for (int k = 0; k < 5; k++) frame();
        fake::newprocess();
        resetall();
        startup();
        frame();
        EXPECT_EQ(comando({"--remind"}), 0);
    }
    static int comando(const std::vector<std::string>& argomenti) {
        resetall();
        return eseguicomando(leggicomando(argomenti));
    }
};

TEST_F(Reminders, TheWindowRemindsAtTheHourOnceForEachSheetWithSomethingToTell) {
    startup();
    frame();
    EXPECT_TRUE(fakenotes::shown().empty());  // not eight yet
    finoalricordo(20);
    const auto& shown = fakenotes::shown();
    ASSERT_EQ(shown.size(), 2u);  // sheet 3 has nothing to tell
    // The wait ended at the hour: shown within a second of it.
    EXPECT_GE(shown[0].when, primadelleotto + 30);
    EXPECT_LE(shown[0].when, primadelleotto + 31);
    const bool it = linguascelta == italiano;
    EXPECT_EQ(shown[0].title, it ? "Nubo, foglio 1" : "Nubo, sheet 1");
    EXPECT_EQ(shown[0].body, it ? "1 scade oggi, 1 inizia oggi\npay the rent\ndentist"
                                : "1 due today, 1 starts today\npay the rent\ndentist");
    EXPECT_EQ(shown[1].title, it ? "Nubo, foglio 2" : "Nubo, sheet 2");
    EXPECT_EQ(shown[1].body, it ? "1 scaduto\npaint the fence" : "1 overdue\npaint the fence");

    // Once a day: not again in this window, nor in a new one, nor from the command line.
    nothingnew();
    EXPECT_EQ(fakenotes::shown().size(), 2u);
    EXPECT_EQ(fake::consolelines().back(), "the day's reminder was shown already");
}

TEST_F(Reminders, TheNextDayTellsWhatFellDueSinceTheLastReminder) {
    startup();
    finoalricordo(20);
    fakenotes::clear();
    // The next day at nine: the rent, due yesterday, is overdue now; the fence was told already.
    fake::runclock(primadelleotto + 86400 + 3600);
    finoalricordo(5);
    ASSERT_EQ(fakenotes::shown().size(), 1u);
    EXPECT_EQ(fakenotes::shown()[0].title, linguascelta == italiano ? "Nubo, foglio 1" : "Nubo, sheet 1");
    EXPECT_EQ(fakenotes::shown()[0].body,
              linguascelta == italiano ? "1 scaduto\npay the rent" : "1 overdue\npay the rent");
}

TEST_F(Reminders, TheHourAndItsAbsence) {
    // Off: nothing, ever. At ten: not at nine.
    for (auto [ora, adesso, mostrati] : {std::tuple{0, primadelleotto + 3 * 3600, 0u},
                                         {10, primadelleotto + 3600, 0u},
                                         {10, primadelleotto + 2 * 3600 + 30, 2u}}) {
        fake::reset();
        fakenotes::clear();
        SetUp();
        if (ora != 8) writefile("remind" + std::to_string(ora), "");
        fake::runclock(adesso);
        startup();
        EXPECT_EQ(ricordi.ora, ora);
        for (int k = 0; k < 3; k++) frame();
        EXPECT_EQ(fakenotes::shown().size(), mostrati) << ora;
    }
}

TEST_F(Reminders, WithoutTheServiceTheCommandFailsAndTheDayIsNotSpent) {
    fake::runclock(primadelleotto + 3600);
    fakenotes::setrunning(false);
    EXPECT_EQ(comando({"--remind"}), 1);
    EXPECT_NE(fake::errorlines().back().find("notification service cannot be reached"), std::string::npos);
    EXPECT_EQ(readfile("reminded").find("2026-12-11"), std::string::npos);
    fakenotes::setrunning(true);
    EXPECT_EQ(comando({"--remind"}), 0);
    EXPECT_EQ(fakenotes::shown().size(), 2u);
    EXPECT_EQ(readfile("reminded"), "2026-12-11\r\n" + std::to_string(primadelleotto + 3600) + "\r\n");
}

TEST_F(Reminders, TheCommandSaysWhatItDid) {
    struct Caso {
        int64_t adesso;
        const char* riga;
    } casi[] = {
        {primadelleotto, "the day's reminder is due at 8:00"},
        {primadelleotto + 3600, "the day's reminder is shown"},
        {primadelleotto + 7200, "the day's reminder was shown already"},
    };
    for (const Caso& c : casi) {
        fake::runclock(c.adesso);
        EXPECT_EQ(comando({"--remind"}), 0) << c.riga;
        EXPECT_EQ(fake::consolelines().back(), c.riga);
    }
    // A sheet that cannot be read: said, and the day stays to be reminded.
    std::filesystem::remove(file("reminded"));
    std::filesystem::remove(file(nomedati(2)));
    std::filesystem::create_directory(file(nomedati(2)));
    EXPECT_EQ(comando({"--remind"}), 1);
    EXPECT_NE(fake::errorlines().back().find("sheet 2 in"), std::string::npos) << fake::errorlines().back();
    EXPECT_FALSE(exists("reminded"));
    for (const auto& sbagliato : std::vector<std::vector<std::string>>{
             {"--remind", "--sync"}, {"--remind", "--sheet", "2"}, {"--remind=1"}, {"--remind", "--scale", "2"}})
        EXPECT_EQ(leggicomando(sbagliato).tipo, Comando::Tipo::sbagliato) << sbagliato[1];
}

// "reminded" as the reminders read it at 08:59:30 on day T: a day or a moment it cannot have kept
// by then is damage, said and left unsaid; one that a clock put back may find is not.
TEST_F(Reminders, RemindedIsReadWithAMarginForAClockPutBack) {
    const int64_t adesso = primadelleotto + 3600;
    const std::string prima = std::to_string(adesso - 60);
    constexpr int no = INT_MIN;
    struct Caso {
        const char* cosa;
        std::string testo;
        std::vector<int> giorni;
        int64_t allarmi;
        int almomento;
        std::string guasto;  // what the warning says; "" for none
    };
    // clang-format off
    const Caso casi[] = {
        {"today, and a moment past", "2026-12-11\r\n" + prima + "\r\n", {T, T, T}, adesso - 60, 0, ""},
        {"a day for each sheet, and two of a moment's alarms", "2026-12-11 - 2026-12-09\r\n" + prima + " 2\r\n",
         {T, no, T - 2}, adesso - 60, 2, ""},
        {"tomorrow: a clock put back over midnight", "2026-12-12\r\n-\r\n", {T + 1, T + 1, T + 1}, INT64_MIN, 0, ""},
        {"a moment an hour on: a clock put back", "2026-12-11\r\n" + std::to_string(adesso + 3600) + "\r\n",
         {T, T, T}, INT64_MIN, 0, ""},
        {"the day after tomorrow", "2026-12-13\r\n" + prima + "\r\n", {no, no, no}, adesso - 60, 0,
         "reminded names a day to come, 2026-12-13"},
        {"years on", "2030-01-01\r\n-\r\n", {no, no, no}, INT64_MIN, 0, "reminded names a day to come, 2030-01-01"},
        {"the calendar's last day", "9999-12-31\r\n-\r\n", {no, no, no}, INT64_MIN, 0,
         "reminded names a day to come, 9999-12-31"},
        {"one sheet's day years on", "2026-12-11 2030-01-01 2026-12-11\r\n-\r\n", {no, no, no}, INT64_MIN, 0,
         "reminded names a day to come, 2030-01-01"},
        {"a moment two days on", "2026-12-11\r\n" + std::to_string(adesso + 2 * 86400) + "\r\n", {T, T, T},
         INT64_MIN, 0, "reminded names a moment to come, " + std::to_string(adesso + 2 * 86400)},
        {"garbage", "yesterday\r\nsoon\r\n", {no, no, no}, INT64_MIN, 0, "reminded has a damaged first line"},
        {"no such day", "2026-02-31\r\n-\r\n", {no, no, no}, INT64_MIN, 0, "reminded has a damaged first line"},
        {"two days", "2026-12-11 2026-12-10\r\n-\r\n", {no, no, no}, INT64_MIN, 0, "reminded has a damaged first line"},
        {"a moment of garbage", "2026-12-11\r\n" + prima + " soon\r\n", {T, T, T}, INT64_MIN, 0,
         "reminded has a damaged second line"},
        {"nothing said", "-\r\n-\r\n", {no, no, no}, INT64_MIN, 0, ""},
        {"empty", "", {no, no, no}, INT64_MIN, 0, ""},
        {"an older Nubo's, without alarms", "2026-12-10\r\n", {T - 1, T - 1, T - 1}, INT64_MIN, 0, ""},
    };
    // clang-format on
    path = cartelladati();
    makefolder();
    fake::runclock(adesso);
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cosa);
        writefile("reminded", c.testo);
        std::string guasto;
        const Fatto f = leggifatto(adesso, guasto);
        EXPECT_EQ(std::vector<int>(f.giorni, f.giorni + 3), c.giorni);
        EXPECT_EQ(f.allarmi, c.allarmi);
        EXPECT_EQ(f.almomento, c.almomento);
        EXPECT_EQ(guasto, c.guasto);
        // Written back, it reads as it was read.
        ASSERT_TRUE(scrivifatto(f));
        const Fatto g = leggifatto(adesso, guasto);
        EXPECT_EQ(guasto, "");
        EXPECT_EQ(std::vector<int>(g.giorni, g.giorni + 3), c.giorni);
        EXPECT_EQ(g.allarmi, c.allarmi);
        EXPECT_EQ(g.almomento, c.almomento);
    }
    std::filesystem::remove(file("reminded"));
    std::string guasto;
    EXPECT_EQ(leggifatto(adesso, guasto).allarmi, INT64_MIN);
    EXPECT_EQ(guasto, "");
}

// A day to come in "reminded" (a clock once set years ahead, a hand edit) silences no day: it is
// said once, before the hour, and each day's jobs are told.
TEST_F(Reminders, ADayToComeInRemindedSilencesNoDay) {
    sheetfiles(1, {box(T - 2, T, 100, 1, "pay the rent"), box(T, T + 1, 200, 1, "report"),
                   box(T + 1, T + 2, 300, 1, "taxes")});
    writefile("reminded", "2030-01-01\r\n" + std::to_string(primadelleotto - 60) + "\r\n");
    fake::runclock(primadelleotto);
    EXPECT_EQ(comando({"--remind"}), 0);
    EXPECT_EQ(fake::consolelines().back(), "the day's reminder is due at 8:00");
    EXPECT_EQ(fake::errorlines(), std::vector<std::string>{"nubo: reminded names a day to come, 2030-01-01; the "
                                                           "reminders go on as if it said nothing of it"});
    for (int giorno = 0; giorno < 3; giorno++) {
        SCOPED_TRACE(giorno);
        fakenotes::clear();
        fake::errorlines().clear();
        fake::runclock(primadelleotto + 3600 + giorno * 86400);
        EXPECT_EQ(comando({"--remind"}), 0);
        EXPECT_EQ(fake::consolelines().back(), "the day's reminder is shown");
        ASSERT_FALSE(fakenotes::shown().empty());
        EXPECT_EQ(fakenotes::shown()[0].title, linguascelta == italiano ? "Nubo, foglio 1" : "Nubo, sheet 1");
        EXPECT_EQ(fake::errorlines(), std::vector<std::string>{});
    }
}

// The day's reminder of two sheets cut short after the first: the next run tells the second only.
TEST_F(Reminders, ADayCutShortTellsTheOtherSheetNextRun) {
    fake::runclock(primadelleotto + 3600);
    fakenotes::answeronly(1);
    EXPECT_EQ(comando({"--remind"}), 1);
    EXPECT_NE(fake::errorlines().back().find("cannot be reached; 1 of 2 notifications were shown"), std::string::npos)
        << fake::errorlines().back();
    ASSERT_EQ(fakenotes::shown().size(), 1u);
    // Sheet 1 told, sheet 2 not, sheet 3 with nothing to tell.
    EXPECT_EQ(readfile("reminded").substr(0, 25), "2026-12-11 - 2026-12-11\r\n");
    fakenotes::clear();
    fake::advance(15 * 60 * 1000);
    EXPECT_EQ(comando({"--remind"}), 0);
    ASSERT_EQ(fakenotes::shown().size(), 1u);
    EXPECT_EQ(fakenotes::shown()[0].title, linguascelta == italiano ? "Nubo, foglio 2" : "Nubo, sheet 2");
    EXPECT_EQ(readfile("reminded").substr(0, 12), "2026-12-11\r\n");
}

// Another Nubo's turn on "reminded.lock" (a --remind waiting on a slow service) holds no frame of
// the window, whose reminder comes once the other lets go; a --remind kept waiting all its time
// says so.
TEST_F(Reminders, AnotherNubosTurnHoldsNoFrame) {
    makefolder();
    const int altro = plat::holdlock(file("reminded.lock"), 0);
    ASSERT_GT(altro, 0);
    fake::runclock(primadelleotto + 3600);
    fake::letwaitsrun(false);
    const int64_t prima = fake::now();
    EXPECT_EQ(comando({"--remind"}), 1);
    EXPECT_EQ(fake::errorlines().back(), "nubo: another Nubo was showing reminders for all of 30 s; nothing was shown");
    EXPECT_LE(fake::now() - prima, 31000);
    startup();
    for (int k = 0; k < 50; k++) frame();
    EXPECT_TRUE(fakenotes::shown().empty());
    plat::releaselock(altro);
    for (int k = 0; k < 50 && fakenotes::shown().empty(); k++) frame();
    EXPECT_EQ(fakenotes::shown().size(), 2u);
}

TEST_F(Reminders, AClickBringsTheWindowForwardOnToday) {
    startup();
    finoalricordo(20);
    giorno = T - 30;
    frame();
    fakenotes::click();
    frame();
    EXPECT_EQ(fake::timesraised(), 1);
    EXPECT_EQ(giorno, T);
    frame();
    EXPECT_EQ(fake::timesraised(), 1);
}

}  // namespace
}  // namespace nubo

namespace nubo {
namespace {

// 11 December 2026 (day T) at 10:00 in Rome, 09:00 UTC.
constexpr int64_t dieci = 1796943600 + 10 * 3600;

std::string evento(const std::string& righe) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\nBEGIN:VEVENT\r\nUID:m1\r\n"
           "DTSTAMP:20261201T000000Z\r\nSUMMARY:meeting\r\n" +
           righe + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}
std::string allarme(const std::string& scatto) {
    return "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\n" + scatto + "\r\nEND:VALARM\r\n";
}

TEST(Alarms, GoOffWhereTheItemLiesHere) {
    const std::string dieciutc = "DTSTART:20261211T090000Z\r\nDTEND:20261211T100000Z\r\n";
    struct Caso {
        const char* cosa;
        std::string versione;
        int spostato, stato;
        std::vector<int64_t> attesi;
    } casi[] = {
        {"15 minutes before", evento(dieciutc + allarme("TRIGGER:-PT15M")), 0, 1, {dieci - 900}},
        {"at the end", evento(dieciutc + allarme("TRIGGER;RELATED=END:PT0S")), 0, 1, {dieci + 3600}},
        {"at a moment of its own",
         evento(dieciutc + allarme("TRIGGER;VALUE=DATE-TIME:20261211T070000Z")),
         2,
         1,
         {dieci - 7200}},
        {"two alarms",
         evento(dieciutc + allarme("TRIGGER:-PT15M") + allarme("TRIGGER:-P1D")),
         0,
         1,
         {dieci - 900, dieci - 86400}},
        {"moved here two days on", evento(dieciutc + allarme("TRIGGER:-PT15M")), 2, 1, {dieci + 2 * 86400 - 900}},
        {"a day's event, the evening before at 18:00",
         evento("DTSTART;VALUE=DATE:20261211\r\n" + allarme("TRIGGER:-PT6H")),
         0,
         2,
         {dieci - 10 * 3600 - 6 * 3600}},
        {"a to-do an hour before it is due",
         "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//"
         "EN\r\nBEGIN:VTODO\r\nUID:t1\r\nDTSTAMP:20261201T000000Z\r\n"
         "SUMMARY:report\r\nDUE:20261211T090000Z\r\n" +
             allarme("TRIGGER;RELATED=END:-PT1H") + "END:VTODO\r\nEND:VCALENDAR\r\n",
         0,
         1,
         {dieci - 3600}},
        {"closed", evento(dieciutc + allarme("TRIGGER:-PT15M")), 0, 6, {}},
        {"no alarm", evento(dieciutc), 0, 1, {}},
        {"a trigger that cannot be read", evento(dieciutc + allarme("TRIGGER:soon")), 0, 1, {}},
        {"not a calendar", "BEGIN:VALARM\r\nnonsense", 0, 1, {}},
    };
    fake::reset();
    fake::setutcoffset(3600);
    for (const Caso& c : casi) {
        Elemento e;
        e.giornoinizio = T + c.spostato;
        e.giornofine = T + c.spostato;
        e.stato = static_cast<unsigned char>(c.stato);
        std::vector<int64_t> quando;
        for (const Allarme& a : allarmidi(c.versione, e, {}, dieci - 3 * 86400, dieci + 4 * 86400))
            quando.push_back(a.quando);
        std::sort(quando.begin(), quando.end());
        std::vector<int64_t> attesi = c.attesi;
        std::sort(attesi.begin(), attesi.end());
        EXPECT_EQ(quando, attesi) << c.cosa;
    }
    // Only those after `dal` and up to `al`.
    Elemento e;
    e.giornoinizio = e.giornofine = T;
    e.stato = 1;
    const std::string v = evento(dieciutc + allarme("TRIGGER:-PT15M"));
    EXPECT_TRUE(allarmidi(v, e, {}, dieci - 900, dieci).empty());
    EXPECT_EQ(allarmidi(v, e, {}, dieci - 901, dieci - 900).size(), 1u);
    fake::reset();
}

TEST(Alarms, GoOffAtEveryOpenOccurrenceOfASeries) {
    fake::reset();
    fake::setutcoffset(3600);
    const std::string v = evento("DTSTART:20261211T090000Z\r\nDTEND:20261211T100000Z\r\nRRULE:FREQ=DAILY\r\n" +
                                 allarme("TRIGGER:-PT15M"));
    Elemento e;
    e.giornoinizio = e.giornofine = T;
    e.stato = 1;
    Serie s{"FREQ=DAILY", 0, {}};
    Variante chiusa;
    chiusa.giorno = T + 1;
    chiusa.e = e;
    chiusa.e.giornoinizio = chiusa.e.giornofine = T + 1;
    chiusa.e.stato = 6;
    s.varianti.push_back(chiusa);
    std::vector<int64_t> quando;
    for (const Allarme& a : allarmidi(v, e, s, dieci - 86400, dieci + 3 * 86400)) quando.push_back(a.quando);
    std::sort(quando.begin(), quando.end());
    EXPECT_EQ(quando, (std::vector<int64_t>{dieci - 900, dieci + 2 * 86400 - 900, dieci + 3 * 86400 - 900}));
    fake::reset();
}

// Sheet 1 saved with these items, the first standing for a resource kept as `versione`.
void salvaconorigine(const std::vector<Item>& items, const std::string& versione) {
    numerodatabase = 1;
    path = cartelladati();
    carica(1);
    settable(items);
    mettiorigine(0, Origine{"m1", "", versione});
    ASSERT_EQ(salva().esito, Esito::salvato);
    resetall();
}

TEST_F(Reminders, TheWindowShowsAnAlarmAtItsMomentAndOnlyOnce) {
    Item riunione = box(T, T, 100, 1, "meeting");
    riunione.r2 = "bring the slides";
    salvaconorigine({riunione, box(T, T + 1, 200, 2, "dentist")},
                    evento("DTSTART:20261211T090000Z\r\nDTEND:20261211T100000Z\r\nLOCATION:Sala 3\r\n" +
                           allarme("TRIGGER:-PT15M")));
    fake::runclock(dieci - 1800);  // 9:30: the day's reminder is due, the alarm not yet
    startup();
    frame();
    ASSERT_EQ(fakenotes::shown().size(), 2u);  // the day's reminder of sheets 1 and 2
    EXPECT_EQ(fakenotes::shown()[0].title.rfind("Nubo, ", 0), 0u);
    fakenotes::clear();
    finoalricordo(20);
    ASSERT_EQ(fakenotes::shown().size(), 1u);
    EXPECT_EQ(fakenotes::shown()[0].title, "Nubo: meeting");
    EXPECT_EQ(fakenotes::shown()[0].body, "10:00-11:00 \xB7 Sala 3\nbring the slides");
    EXPECT_GE(fakenotes::shown()[0].when, dieci - 900);
    EXPECT_LE(fakenotes::shown()[0].when, dieci - 899);
    // Not again: not in this window, nor in the next, nor from the command line.
    nothingnew();
    EXPECT_EQ(fakenotes::shown().size(), 1u);
}

// Sheet 1 saved with `quanti` meetings at 10:00 from another calendar program: the first ten with
// an alarm at 9:45, the others at 9:50.
void salvariunioni(int quanti) {
    numerodatabase = 1;
    path = cartelladati();
    carica(1);
    std::vector<Item> items;
    for (int i = 0; i < quanti; i++) items.push_back(box(T, T, 20 + 30 * (i % 20), 1, "meeting " + std::to_string(i)));
    settable(items);
    for (int i = 0; i < quanti; i++)
        mettiorigine(
            i, Origine{"m" + std::to_string(i), "",
                       evento("DTSTART:20261211T090000Z\r\n" + allarme(i < 10 ? "TRIGGER:-PT15M" : "TRIGGER:-PT10M"))});
    ASSERT_EQ(salva().esito, Esito::salvato);
    resetall();
}

std::vector<std::string> titoli(const std::vector<fakenotes::Shown>& visti) {
    std::vector<std::string> t;
    for (const fakenotes::Shown& v : visti) t.push_back(v.title);
    return t;
}

// What an earlier run showed, followed by what the service showed since.
std::vector<std::string> poi(std::vector<std::string> primi) {
    for (const std::string& t : titoli(fakenotes::shown())) primi.push_back(t);
    return primi;
}

std::vector<std::string> riunioni(int quante) {
    std::vector<std::string> t;
    for (int i = 0; i < quante; i++) t.push_back("Nubo: meeting " + std::to_string(i));
    return t;
}

// A service that takes half a second over each notification: the window's frames go on while
// twenty alarms are shown, in the order they went off, each once.
TEST_F(Reminders, ASlowServiceHoldsNoFrame) {
    salvariunioni(20);
    writefile("reminded", "2026-12-11\r\n" + std::to_string(dieci - 3600) + "\r\n");
    fake::runclock(dieci);
    fake::letwaitsrun(false);
    fakenotes::setslow(500);
    startup();
    const int64_t inizio = fake::now();
    frame();
    // Drawn and shown without waiting for one answer of the service.
    EXPECT_LT(fake::now() - inizio, 500);
    EXPECT_FALSE(fake::callsof("show").empty());
    EXPECT_TRUE(fakenotes::shown().empty());
    int passi = 0;
    while (fakenotes::shown().size() < 20 && passi < 2000) {
        frame();
        passi++;
    }
    EXPECT_GT(passi, 200) << "the frames waited for the service";
    EXPECT_EQ(titoli(fakenotes::shown()), riunioni(20));
    frame();
    EXPECT_EQ(readfile("reminded"), "2026-12-11\r\n" + std::to_string(dieci) + "\r\n");
    nothingnew();
    EXPECT_EQ(fakenotes::shown().size(), 20u);
}

// A turn cut short, by a service that stops answering or by --remind's time running out, leaves
// "reminded" saying which alarms were shown (the moment and how many of its own): the next run
// shows the others, and each alarm is shown once.
TEST_F(Reminders, ATurnCutShortShowsNoneTwice) {
    struct Caso {
        const char* cosa;
        int lento, risposte;  // the service: ms over each notification, how many it answers (-1 all)
        bool finestra;        // the window's turn, not --remind's
        std::string riga, fatto;
    };
    const std::string alle945 = std::to_string(dieci - 900), alle950 = std::to_string(dieci - 600);
    const Caso casi[] = {
        {"--remind, a service that hangs after 5", 0, 5, false,
         "nubo: the desktop's notification service cannot be reached; 5 of 20 notifications were shown, the "
         "others wait for the next run",
         "2026-12-11\r\n" + alle945 + " 5\r\n"},
        // The sixteenth, under way at 30 s, is waited for.
        {"--remind, a service too slow for 30 s", 2000, -1, false,
         "nubo: the desktop's notification service took longer than 30 s; 16 of 20 notifications were shown, the "
         "others wait for the next run",
         "2026-12-11\r\n" + alle950 + " 6\r\n"},
        {"the window, a service that hangs after 13", 0, 13, true,
         "nubo: the desktop's notification service cannot be reached", "2026-12-11\r\n" + alle950 + " 3\r\n"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cosa);
        fake::reset();
        fakenotes::clear();
        SetUp();
        salvariunioni(20);
        writefile("reminded", "2026-12-11\r\n" + std::to_string(dieci - 3600) + "\r\n");
        fake::runclock(dieci);
        fake::letwaitsrun(false);
        fakenotes::setslow(c.lento);
        if (c.risposte >= 0) fakenotes::answeronly(c.risposte);
        if (c.finestra) {
            startup();
            for (int k = 0; k < 1000 && fake::errorlines().empty(); k++) frame();
        } else {
            EXPECT_EQ(comando({"--remind"}), 1);
        }
        ASSERT_FALSE(fake::errorlines().empty());
        EXPECT_EQ(fake::errorlines().back(), c.riga);
        EXPECT_EQ(readfile("reminded"), c.fatto);
        const std::vector<std::string> primi = titoli(fakenotes::shown());
        // The next run, with the service answering again.
        fakenotes::clear();
        fake::newprocess();
        EXPECT_EQ(comando({"--remind"}), 0);
        EXPECT_EQ(poi(primi), riunioni(20));
    }
}

// A window closed while a slow service shows its alarms waits for the one under way, which the
// service shows all the same, and writes it: the next run shows it no more.
TEST_F(Reminders, AWindowClosedWritesTheAlarmUnderWay) {
    salvariunioni(20);
    writefile("reminded", "2026-12-11\r\n" + std::to_string(dieci - 3600) + "\r\n");
    fake::runclock(dieci);
    fake::letwaitsrun(false);
    fakenotes::setslow(500);
    startup();
    for (int k = 0; k < 40; k++) frame();
    ASSERT_EQ(fakenotes::shown().size(), 2u) << "the third is under way";
    shutdown();
    // The process ends: what it had not sent never is, what it had sent arrives.
    notes::drop();
    fake::advance(5000);
    const std::vector<std::string> primi = titoli(fakenotes::shown());
    EXPECT_EQ(primi, riunioni(3));
    fakenotes::clear();
    fake::newprocess();
    EXPECT_EQ(comando({"--remind"}), 0);
    EXPECT_EQ(poi(primi), riunioni(20));
}

TEST_F(Reminders, TheCommandShowsTheAlarmsMissedSinceItsLastRun) {
    salvaconorigine({box(T, T, 100, 1, "meeting")}, evento("DTSTART:20261211T090000Z\r\n" + allarme("TRIGGER:-PT15M")));
    fake::runclock(dieci - 3600);
    EXPECT_EQ(comando({"--remind"}), 0);
    fakenotes::clear();
    fake::runclock(dieci);  // the timer's next run, a quarter of an hour after the alarm
    EXPECT_EQ(comando({"--remind"}), 0);
    ASSERT_EQ(fakenotes::shown().size(), 1u);
    EXPECT_EQ(fakenotes::shown()[0].title, "Nubo: meeting");
    EXPECT_EQ(fake::consolelines()[fake::consolelines().size() - 2], "the alarms due are shown");

    // The clock put back an hour after that: the next alarm still goes off.
    fakenotes::clear();
    fake::runclock(dieci - 7200);
    EXPECT_EQ(comando({"--remind"}), 0);
    fake::runclock(dieci - 880);
    EXPECT_EQ(comando({"--remind"}), 0);
    EXPECT_EQ(fakenotes::shown().size(), 1u);
}

}  // namespace
}  // namespace nubo
