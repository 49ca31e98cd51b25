// Calendar files dropped on the window: imported into the sheet shown as --import-ics imports them,
// each file all or nothing, the whole drop one undo step, and the line over the board says what
// came in or why a file, or the whole drop, changed nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "common/lingua.h"
#include "exchange/calendar.h"
#include "interaction/undo.h"
#include "platform/printed_lines.h"
#include "schedule/days.h"
#include "schedule/history.h"
#include "schedule/series.h"
#include "tests/editor_helpers.h"

namespace nubo {
namespace {

// One all-day event on day `giorno` of December 2026, with a UID of its own.
std::string evento(const std::string& nome, int giorno) {
    // The day number is appended as written: giorno 14 gives DTSTART 20261214 and DTEND 20261215,
    // so the all-day event ends the day after it starts.
    const std::string d = "202612" + std::to_string(giorno);
    // Every content line ends in CRLF, as iCalendar lines do, and the UID is built from the name,
    // so two events with different names never share an item.
    return "BEGIN:VEVENT\r\nUID:drop-" + nome + "\r\nDTSTART;VALUE=DATE:" + d + "\r\nDTEND;VALUE=DATE:" + "202612" +
           std::to_string(giorno + 1) + "\r\nSUMMARY:" + nome + "\r\nEND:VEVENT\r\n";
}
// Wraps the given components in a VCALENDAR with VERSION and PRODID, so events built by evento
// make a whole calendar file.
std::string calendario(const std::string& componenti) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\n" + componenti + "END:VCALENDAR\r\n";
}

// The reason texts begin at testorifiuti and are indexed by the enum value minus one, so the
// enumerator with value 1 maps to testorifiuti itself.
std::string rifiuto(Rifiuto r) { return lingua[testorifiuti + static_cast<int>(r) - 1]; }
// Exactly one takes the singular text and any other count, zero included, the plural, followed by
// the count phrase from quantielementi.
std::string importati(int n) { return lingua[testoimportati + (n == 1 ? 0 : 1)] + quantielementi(n); }

class Drops : public Editor {
protected:
    // A file beside the data folder, as a user's calendar file is.
    std::string fuori(const std::string& nome) const { return fake::root() + "/" + nome; }
    // Written in binary so the CRLF endings reach the file as given; the path comes back for the
    // drop list.
    std::string scrivi(const std::string& nome, const std::string& bytes) const {
        std::ofstream(fuori(nome), std::ios::binary) << bytes;
        return fuori(nome);
    }
    // Both saved files of sheet 1 joined, so a comparison catches a change in either of them.
    std::string files() const { return readfile("data11.sch") + "/" + readfile("datat11.sch"); }
    // The drop is followed by one pass, in which the application handles it as it would in a
    // frame.
    static void lascia(const std::vector<std::string>& paths) {
        fake::drop(paths);
        pass();
    }
    // The first-line texts of all items up to indice, in sheet order, so a test can compare every
    // title at once.
    static std::vector<std::string> testi() {
        std::vector<std::string> out;
        for (int i = 0; i < indice; i++) out.push_back(riga1[i]);
        return out;
    }
    // The line drawn in the recorded passes, where the undo line goes.
    static bool disegnata(const std::string& riga) {
        // Matches the exact text drawn at height schermoy - 80; the same text drawn anywhere else
        // does not count.
        for (const fake::Call& c : fake::calls())
            if (c.op == "text" && c.what == riga && c.y == static_cast<float>(schermoy - 80)) return true;
        return false;
    }
};

TEST_F(Drops, AFileComesInSavedAndTheLineSaysHowManyItems) {
    // The sheet starts with one item, so the imported ones take indices 1 and 2 in file order.
    load({box(T, T + 1, 300, 1, "job")});
    const std::string plan = scrivi("plan.ics", calendario(evento("Meeting", 14) + evento("Trip", 18)));
    fake::clearcalls();
    lascia({plan});
    EXPECT_EQ(testi(), (std::vector<std::string>{"job", "Meeting", "Trip"}));
    EXPECT_EQ(giornoinizio[1], T + 3);
    // Two events give the plural text with a count of two.
    EXPECT_EQ(avviso, importati(2));
    EXPECT_TRUE(disegnata(avviso));
    // A file that comes in whole writes nothing to the error lines.
    EXPECT_TRUE(fake::errorlines().empty());
    const auto shown = table();
    // Memory is cleared and sheet 1 read back from disk, so an equal table shows the import was
    // saved and not only held in memory.
    resetmemoria();
    carica(1);
    EXPECT_EQ(table(), shown);  // saved as it came in

    // The line lasts longer than an undo line: a reason takes reading.
    fake::advance(durataavviso + 500);
    fake::clearcalls();
    pass();
    EXPECT_TRUE(disegnata(importati(2)));
    // Another 4000 ms and the line is gone.
    fake::advance(4000);
    pass();
    EXPECT_TRUE(avviso.empty());
}

TEST_F(Drops, TheExampleNoteOfAnEmptyBoardGivesWayToTheItemsDropped) {
    // The fixture's empty board starts in its example state, which the drop must end.
    ASSERT_EQ(onexample, 1);
    lascia({scrivi("plan.ics", calendario(evento("Meeting", 14)))});
    EXPECT_EQ(testi(), std::vector<std::string>{"Meeting"});
    EXPECT_EQ(onexample, 0);
    fake::clearcalls();
    pass();
    // With the example state left, no example picture is drawn.
    EXPECT_TRUE(images("example.png").empty());
}

TEST_F(Drops, ARefusedFileChangesNothingAndIsNamedWhileTheOthersComeIn) {
    const std::string buono = calendario(evento("Meeting", 14));
    // Each case sets up a sheet, makes one file that must be refused and drops it after a good
    // file.
    struct Case {
        const char* name;
        int items;                             // in the sheet before the drop
        std::function<std::string()> cattivo;  // makes the refused file, returns its path
        Rifiuto perche;
        std::string nome;  // as the line names it
    } cases[] = {
        {"not a calendar", 1, [this] { return scrivi("notes.txt", "just some notes\n"); }, Rifiuto::noncalendario,
         "notes.txt"},
        {"cut off", 1, [this] { return scrivi("cut.ics", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\n"); },
         Rifiuto::guasto, "cut.ics"},
        {"too large", 1,
         [this] {
             // A valid calendar grown to one byte past limiteics, so its size alone refuses it.
             const std::string p = scrivi("huge.ics", calendario(evento("Big", 20)));
             std::filesystem::resize_file(p, limiteics + 1);
             return p;
         },
         Rifiuto::troppogrande, "huge.ics"},
        {"gone, under a name of odd bytes", 1,
         [this] {
             // This path is never written, so reading it fails; the line shows its name in
             // printable form, cut short.
             return fuori(
                 "\x01"
                 "caf\xc3\xa9 plan of the whole long year.ics");
         },
         Rifiuto::illeggibile, "?caf\xe9 plan of the whole ..."},
        {"a folder", 1,
         [this] {
             // A directory with a calendar's extension exists but cannot be read as a file.
             std::filesystem::create_directory(fuori("folder.ics"));
             return fuori("folder.ics");
         },
         Rifiuto::illeggibile, "folder.ics"},
        {"more than the sheet has room for", capacita - 2,
         [this] { return scrivi("full.ics", calendario(evento("One", 20) + evento("Two", 21))); }, Rifiuto::pieno,
         "full.ics"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Item> items;
        for (int i = 0; i < c.items; i++) items.push_back(box(T, T + 1, 300, 1, "job"));
        load(items);
        const std::string cattivo = c.cattivo();
        // Cleared here so only this drop's error line is counted.
        fake::errorlines().clear();
        lascia({scrivi("good.ics", buono), cattivo});
        // The good file adds exactly its one item and the refused file none; in the full case
        // capacita - 2 items plus Meeting leave room for one more, so neither of full.ics's two
        // events comes in.
        ASSERT_EQ(indice, c.items + 1);
        EXPECT_EQ(riga1[c.items], "Meeting");
        // The import count, then "; ", then the refused file's name and its reason.
        EXPECT_EQ(avviso, importati(1) + "; " + c.nome + lingua[testononimportato] + rifiuto(c.perche));
        ASSERT_EQ(fake::errorlines().size(), 1u);  // with the whole reason, for whoever looks
        // The error line carries the whole path in printable form, not only the shortened name the
        // line over the board uses.
        EXPECT_NE(fake::errorlines()[0].find(printedlines::printable(cattivo, false)), std::string::npos);
        // One undo removes the good file's item, since the refused file added nothing to the step.
        ctrl('Z');
        EXPECT_EQ(indice, c.items);
    }
}

TEST_F(Drops, ADropOfRefusedFilesAloneChangesNothing) {
    load({box(T, T + 1, 300, 1, "job")});
    const auto before = table();
    const std::string saved = files();
    // Two files that are not calendars and one that does not exist: every file is refused.
    lascia({scrivi("a.txt", "notes"), scrivi("b.txt", "more notes"), fuori("gone.ics")});
    EXPECT_EQ(table(), before);
    EXPECT_EQ(files(), saved);
    // No backup appears, so the sheet was not written again.
    EXPECT_FALSE(exists("data11.sch.backup"));  // not saved again
    // Only the first refused file is named; the other two are counted in the " (+2" suffix.
    EXPECT_EQ(avviso,
              "a.txt" + lingua[testononimportato] + rifiuto(Rifiuto::noncalendario) + " (+2" + lingua[testoaltri]);
    // No history step was recorded, so undo has nothing to take back.
    EXPECT_EQ(storie.fogli[0].passi.size(), 0u);
}

TEST_F(Drops, OneUndoTakesTheWholeDropBack) {
    load({box(T, T + 1, 300, 1, "job")});
    const auto before = table();
    const std::string saved = files();
    const std::string a = scrivi("a.ics", calendario(evento("Meeting", 14) + evento("Trip", 18)));
    const std::string b = scrivi("b.ics", calendario(evento("Dentist", 16)));
    lascia({a, b});
    // One item before, two from a and one from b.
    ASSERT_EQ(indice, 4);
    const auto after = table();
    // The count covers both files together in one line.
    EXPECT_EQ(avviso, importati(3));

    // A single undo takes back both files, and the line names the import with its count of three.
    ctrl('Z');
    EXPECT_EQ(table(), before);
    EXPECT_EQ(files(), saved);
    EXPECT_EQ(avviso, lingua[testoannullato] + lingua[testoimportazione] + " " + quantielementi(3));
    // Redo brings back all three items and their saved files.
    ctrl('Y');
    EXPECT_EQ(table(), after);
    EXPECT_EQ(avviso, lingua[testoripristinato] + lingua[testoimportazione] + " " + quantielementi(3));

    // The same file again updates its items, as the command does: nothing new, no step of its own.
    lascia({b});
    // b's UID is already in the sheet, so its item is updated in place and the table is unchanged.
    EXPECT_EQ(table(), after);
    // The count is of the items the file held, one here, even though none was new.
    EXPECT_EQ(avviso, importati(1));
    // With no step of its own from the second drop, undo takes back the first drop.
    ctrl('Z');
    EXPECT_EQ(table(), before);
    // Nothing older is left in the history, so a further undo leaves the sheet as it is.
    ctrl('Z');
    EXPECT_EQ(table(), before);
}

TEST_F(Drops, ASeriesWithHundredsOfChangedOccurrencesComesInAsOneItemWithEachOfThem) {
    // Daily from 1 December, each of 200 days retitled, written from the last to the first.
    load({box(T, T + 1, 300, 1, "job")});
    // A daily series with no end, followed by 200 overrides that share its UID and each carry a
    // RECURRENCE-ID.
    std::string serie =
        "BEGIN:VEVENT\r\nUID:drop-standup\r\nDTSTART;VALUE=DATE:20261201\r\nRRULE:FREQ=DAILY\r\n"
        "SUMMARY:Standup\r\nEND:VEVENT\r\n";
    const int primo = numerodadata(2026, 12, 1);
    // Written from n = 199 down to 0, so the import must order the variants by day.
    for (int n = 199; n >= 0; n--) {
        int a = 0, m = 0, g = 0;
        datadanumero(primo + n, a, m, g);
        // The date as a YYYYMMDD number: 2026, 12, 1 gives 20261201.
        const std::string d = std::to_string(a * 10000 + m * 100 + g);
        serie += "BEGIN:VEVENT\r\nUID:drop-standup\r\nRECURRENCE-ID;VALUE=DATE:" + d + "\r\nDTSTART;VALUE=DATE:" + d +
                 "\r\nSUMMARY:Standup " + std::to_string(n) + "\r\nEND:VEVENT\r\n";
    }
    lascia({scrivi("standup.ics", calendario(serie))});
    // Every override shares the series UID, so all of them join one item after "job".
    EXPECT_EQ(testi(), (std::vector<std::string>{"job", "Standup"}));
    EXPECT_EQ(avviso, importati(1));
    const Serie& s = seriedi(1);
    EXPECT_EQ(s.regola, "FREQ=DAILY");
    ASSERT_EQ(s.varianti.size(), 200u);
    // Variant n falls on primo + n and keeps its own title "Standup n", so order and text both
    // survived.
    for (int n = 0; n < 200; n++) {
        SCOPED_TRACE(n);
        EXPECT_EQ(s.varianti[n].giorno, primo + n);
        EXPECT_EQ(s.varianti[n].e.righe[0], "Standup " + std::to_string(n));
    }
    // The series and its variants go back in one undo.
    ctrl('Z');
    EXPECT_EQ(testi(), (std::vector<std::string>{"job"}));
}

TEST_F(Drops, NothingComesInWhileTheSheetCannotTakeIt) {
    const std::string plan = scrivi("plan.ics", calendario(evento("Meeting", 14)));
    struct Case {
        const char* name;
        std::function<void()> prima;
        int perche;
    } cases[] = {
        {"the editor is open", [this] { openfrom(650, 320, 0); }, testoconeditor},
        {"the data folder is not locked", [] { solalettura = true; }, testosolalettura},
        {"the sheet could not be read",
         [this] {
             // A directory where sheet 2's file belongs, so switching to it with F2 leaves a sheet
             // that cannot be read.
             std::filesystem::create_directory(file("data12.sch"));
             fake::hitkey(plat::kf2);
             pass();
             ASSERT_FALSE(foglioleggibile());
         },
         testononletto},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load({box(T, T + 1, 300, 1, "job")});
        // Each case puts the application into its blocking state after the sheet is loaded.
        c.prima();
        const auto before = table();
        // The write count before the drop, so any file written during it would show.
        const int writes = fake::filechanges();
        fake::clearcalls();
        lascia({plan});
        EXPECT_EQ(table(), before);
        EXPECT_EQ(fake::filechanges(), writes);
        // The "nothing" text followed by this case's reason.
        EXPECT_EQ(avviso, lingua[testoniente] + lingua[c.perche]);
        EXPECT_TRUE(disegnata(avviso));
        // Only the editor case leaves the editor open; closing it and running three passes shows
        // the drop did not wait to be applied afterwards.
        if (finestrainserimento) {
            cancel();
            pass(3);  // the drop is not kept for later
            EXPECT_EQ(table(), before);
        }
        // Read-only cleared, sheet 1 shown again with F1 and the directory removed, so the next
        // case starts from the same state.
        solalettura = false;
        fake::hitkey(plat::kf1);
        pass();
        std::filesystem::remove(file("data12.sch"));
    }
}

}  // namespace
}  // namespace nubo
