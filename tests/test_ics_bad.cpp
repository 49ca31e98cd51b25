// What must not go in: damaged, cut-off, hostile or huge calendar files, items that do not fit,
// sheets that cannot be read, and a data folder a Nubo window holds. Each ends with status 1 and
// one line that says why, and the sheet's files stay as they were.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "schedule/series.h"
#include "tests/ics_helpers.h"

namespace nubo {
namespace {

// One item already in sheet 1, written before each case so that both sheet files can be read back
// and compared byte for byte after the refused import.
const std::vector<Item> presenti = {{3266, 3268, 20, 1, -1, 0, "", "already here", "", "", "", ""}};

// One refused input: a name for the trace, the bytes handed to the import, and a fragment that the
// single line on standard error must contain.
struct Guasto {
    const char* nome;
    std::string bytes;
    const char* perche;  // a part of the line on standard error
};

// Each case starts from a fresh folder holding the one-item sheet. It expects exit status 1, one
// error line that names the cause and says sheet 1 is unchanged, nothing on standard output,
// identical sheet files and no backup of the data file.
TEST_F(Ics, BadFilesAreRefusedAndTheSheetStaysAsItWas) {
    // A well-formed two-event calendar. The cut-off and zero-byte cases are slices of it, so the
    // damage alone decides the refusal.
    const std::string buono = calendario(
        "BEGIN:VEVENT\r\nUID:a\r\nDTSTART;VALUE=DATE:20261220\r\nSUMMARY:fine\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:b\r\nDTSTART;VALUE=DATE:20261221\r\nSUMMARY:fine too\r\nEND:VEVENT\r\n");
    // The first event is valid and the second gets its date lines only from riga. A file whose
    // first part is good must still add nothing when a later event is bad.
    auto rotto = [](const std::string& riga) {
        return calendario(
            "BEGIN:VEVENT\r\nUID:a\r\nDTSTART;VALUE=DATE:20261220\r\nSUMMARY:fine\r\nEND:VEVENT\r\n"
            "BEGIN:VEVENT\r\nUID:b\r\nSUMMARY:broken\r\n" +
            riga + "END:VEVENT\r\n");
    };
    // clang-format off
    const Guasto casi[] = {
        {"an empty file", "", "not an iCalendar file"},
        {"plain text", "Dear Mario,\nsee you on Monday.\n", "not an iCalendar file"},
        {"bytes", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "not an iCalendar file"},
        {"an event without its calendar", "BEGIN:VEVENT\r\nUID:a\r\nDTSTART:20261220\r\nEND:VEVENT\r\n",
         "not an iCalendar file"},
        {"a zero byte inside", buono.substr(0, 40) + std::string(1, '\0') + buono.substr(40), "not an iCalendar file"},
        {"cut off", buono.substr(0, buono.size() / 2), "cut off"},
        {"cut off inside a line", buono.substr(0, buono.size() - 6), "cut off"},
        {"a component never closed", calendario("BEGIN:VEVENT\r\nUID:a\r\nDTSTART;VALUE=DATE:20261220\r\n"),
         "not closed"},
        {"a month 13", rotto("DTSTART;VALUE=DATE:20261320\r\n"), "its DTSTART is not a valid date"},
        {"a 31 February", rotto("DTSTART;VALUE=DATE:20270231\r\n"), "its DTSTART is not a valid date"},
        {"a 25th hour", rotto("DTSTART:20261220T250000Z\r\n"), "its DTSTART is not a valid date"},
        {"words for a date", rotto("DTSTART;VALUE=DATE:20261220\r\nDTEND:next Tuesday\r\n"), "its DTEND is not a valid date"},
        {"a short date", rotto("DTSTART;VALUE=DATE:2026\r\n"), "its DTSTART is not a valid date"},
        {"a broken rule", rotto("DTSTART;VALUE=DATE:20261220\r\nRRULE:FREQ=SOMETIMES\r\n"), "its RRULE is not a valid rule"},
        {"a broken exception", rotto("DTSTART;VALUE=DATE:20261220\r\nEXDATE:2026122\r\n"), "its EXDATE is not a valid date"},
        {"an end before the start",
         rotto("DTSTART;VALUE=DATE:20261220\r\nDTEND;VALUE=DATE:20261210\r\n"), "ends before it starts"},
        {"a to-do due before it starts",
         "BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nUID:t\r\nDTSTART;VALUE=DATE:20261220\r\nDUE;VALUE=DATE:20261210\r\n"
         "SUMMARY:backwards\r\nEND:VTODO\r\nEND:VCALENDAR\r\n", "due before it starts"},
    };
    // clang-format on
    for (const Guasto& c : casi) {
        SCOPED_TRACE(c.nome);
        // A new folder for each case, so that no case sees files or items left by the one before.
        freshfolder();
        foglio(1, presenti);
        const std::string dati = readfile("data11.sch"), testi = readfile("datat11.sch");
        EXPECT_EQ(importa(c.bytes), 1);
        EXPECT_NE(errore().find(c.perche), std::string::npos) << errore();
        EXPECT_NE(errore().find("nothing was imported from " + fuori("in.ics") + " (sheet 1 is unchanged)"),
                  std::string::npos)
            << errore();
        // The cause and the unchanged-sheet note must come together on one line, not as two
        // messages.
        EXPECT_EQ(fake::errorlines().size(), 1u) << "one clear line";
        EXPECT_EQ(detto(), "");
        EXPECT_EQ(readfile("data11.sch"), dati);
        EXPECT_EQ(readfile("datat11.sch"), testi);
        // A refused import must not start writing: no backup of data11.sch may appear.
        EXPECT_FALSE(exists("data11.sch.backup"));
    }
}

// Repeating items of more than a sheet keeps: a series of more occurrences of its own than its file
// reads back, or copies of what another calendar wrote past what the file of them reads back.
TEST_F(Ics, RepeatingItemsPastWhatASheetKeepsAreRefusedAndTheSheetStaysAsItWas) {
    // The first day of every series below. Each removed or changed occurrence counts on from it,
    // one day per k.
    const int inizio = numerodadata(1990, 1, 1);
    // A daily series with no end, with altro inserted before its SUMMARY. The removal lines or the
    // extra date go there.
    const auto serie = [&](const std::string& uid, const std::string& altro) {
        return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTART;VALUE=DATE:" + data(inizio) + "\r\nRRULE:FREQ=DAILY\r\n" +
               altro + "SUMMARY:Daily\r\nEND:VEVENT\r\n";
    };
    // An override for the occurrence on giorno that keeps it on that day and only retitles it, so
    // that each one counts as a change.
    const auto cambiata = [](const std::string& uid, int giorno) {
        return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nRECURRENCE-ID;VALUE=DATE:" + data(giorno) +
               "\r\nDTSTART;VALUE=DATE:" + data(giorno) + "\r\nSUMMARY:Daily, changed on day " +
               std::to_string(giorno) + "\r\nEND:VEVENT\r\n";
    };
    // One day more removed than a series keeps, a hundred to a line (libical reads 500 at most).
    std::string tolte;
    // k runs from 0 to variantimassime inclusive, one date more than a series keeps. Each k that
    // is a multiple of 100 opens an EXDATE line, and k % 100 == 99 or the last k closes it. For
    // example, k = 0..99 make one line of 100 dates.
    for (std::size_t k = 0; k <= variantimassime; k++)
        tolte += (k % 100 ? "," : "EXDATE;VALUE=DATE:") + data(inizio + static_cast<int>(k)) +
                 (k % 100 == 99 || k == variantimassime ? "\r\n" : "");
    // 400 copies of a series with 300 changed occurrences: 120,000 to read, for one series' worth.
    std::string copie;
    // All 400 copies share the UID "copied", and each of the 300 changes applies to each copy: 400
    // × 300 gives the 120000 of the expected message.
    for (int k = 0; k < 400; k++) copie += serie("copied", "");
    for (int k = 0; k < 300; k++) copie += cambiata("copied", inizio + k);
    // An extra date: each of its 366 copies from today on keeps the series whole, 1,500 changes.
    std::string intera = serie("whole", "RDATE;VALUE=DATE:20300101\r\n");
    // 1500 changes stay under the count the first case hits. The extra date makes this a
    // copy-per-occurrence item, and the refusal comes from the size of the sheet instead.
    for (int k = 0; k < 1500; k++) intera += cambiata("whole", inizio + k);
    const Guasto casi[] = {
        {"more days removed than a series keeps", calendario(serie("removed", tolte)),
         "its repeating items change or remove 100001 of their occurrences between them, more than one file may "
         "(100000, as many as a repeating item keeps)"},
        {"a series copied with all its changes", calendario(copie),
         "its repeating items change or remove 120000 of their occurrences between them"},
        {"a series that is not held as one, kept whole with each copy", calendario(intera),
         "more than a sheet keeps (64 MB): each occurrence of a repeating item that is not held as one series "
         "keeps all of it"},
    };
    for (const Guasto& c : casi) {
        SCOPED_TRACE(c.nome);
        freshfolder();
        foglio(1, presenti);
        const std::string dati = readfile("data11.sch"), testi = readfile("datat11.sch");
        EXPECT_EQ(importa(c.bytes), 1);
        EXPECT_NE(errore().find(c.perche), std::string::npos) << errore();
        EXPECT_EQ(fake::errorlines().size(), 1u) << "one clear line";
        EXPECT_EQ(readfile("data11.sch"), dati);
        EXPECT_EQ(readfile("datat11.sch"), testi);
        // A refused import writes no series or origin file either, not only the two sheet files.
        EXPECT_FALSE(exists("repeat11.sch"));
        EXPECT_FALSE(exists("origin11.sch"));
    }

    // As many removed days as a series keeps come in, and read back whole.
    tolte.erase(tolte.rfind("EXDATE"));
    // Erasing from the last "EXDATE" drops the final line. As the expected message has
    // variantimassime at 100000, that line holds only k = 100000, which opened a line of its own.
    // This leaves exactly as many removed days as a series keeps.
    ASSERT_EQ(importa(calendario(serie("removed", tolte))), 0) << errore();
    // The item already present plus the series as one item.
    ASSERT_EQ(letto(1).size(), 2u);
    EXPECT_EQ(seriedi(1).varianti.size(), variantimassime);
}

// The command names a data folder that does not exist yet. After each refusal it must still not
// exist, so the input file is checked before the folder is made.
TEST_F(Ics, FilesThatCannotBeReadAreRefusedBeforeTheDataFolderIsTouched) {
    std::filesystem::create_directory(fuori("folder.ics"));
    scrivifuori("huge.ics", "BEGIN:VCALENDAR\r\n");
    // 100 << 20 is 104,857,600 bytes, far past the 16 MB cap, so the size check must refuse it
    // before reading.
    std::filesystem::resize_file(fuori("huge.ics"), 100u << 20);  // 100 MB, sparse
    struct Caso {
        const char* file;
        const char* perche;
    };
    const Caso casi[] = {{"missing.ics", "there is no such file"},
                         {"folder.ics", "it is not a regular file"},
                         {"huge.ics", "it is larger than 16 MB"}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(comando({"--data-dir", fuori("new-folder"), "--import-ics", fuori(c.file), "--sheet", "2"}), 1);
        // The whole error output is compared exactly. Only the huge file gets the extra clause
        // about a sheet of 1000 items.
        EXPECT_EQ(errore(),
                  "nubo: cannot import " + fuori(c.file) + ": " + c.perche +
                      (std::string(c.file) == "huge.ics" ? ", far more than a sheet of 1000 items needs" : "") + "\n");
        EXPECT_FALSE(std::filesystem::exists(fuori("new-folder")));
    }
}

TEST_F(Ics, AnImportThatDoesNotFitAddsNothing) {
    // 998 items leave room for 2. The three new UIDs would make 1001, so all three are refused.
    std::vector<Item> quasi(998, presenti[0]);
    foglio(1, quasi);
    const std::string dati = readfile("data11.sch");
    const std::string tre = calendario(
        "BEGIN:VEVENT\r\nUID:a\r\nDTSTART;VALUE=DATE:20261220\r\nSUMMARY:one\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:b\r\nDTSTART;VALUE=DATE:20261221\r\nSUMMARY:two\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:c\r\nDTSTART;VALUE=DATE:20261221\r\nSUMMARY:three\r\nEND:VEVENT\r\n");
    EXPECT_EQ(importa(tre), 1);
    EXPECT_NE(errore().find("the sheet is full: the file adds 3 items, the sheet has room for 2 more"),
              std::string::npos)
        << errore();
    EXPECT_EQ(readfile("data11.sch"), dati);

    // Two fit exactly; then an update still goes in, where nothing can be added.
    const std::string due = calendario(
        "BEGIN:VEVENT\r\nUID:a\r\nDTSTART;VALUE=DATE:20261220\r\nSUMMARY:one\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:b\r\nDTSTART;VALUE=DATE:20261221\r\nSUMMARY:two\r\nEND:VEVENT\r\n");
    // Two new items fill the sheet to exactly 1000.
    EXPECT_EQ(importa(due), 0) << errore();
    EXPECT_EQ(letto(1).size(), 1000u);
    // Exporting and reimporting the full sheet matches every UID to an item already there. All
    // 1000 count as updates, so a full sheet still takes a file that adds nothing.
    ASSERT_EQ(comando({"--export-ics", fuori("all.ics"), "--sheet", "1"}), 0);
    EXPECT_EQ(comando({"--import-ics", fuori("all.ics"), "--sheet", "1"}), 0) << errore();
    EXPECT_EQ(detto(), "sheet 1: 0 added, 1000 updated, 0 skipped\n");
    // Now a and b would only update, but c is new and the sheet has no room, so the whole file is
    // still refused.
    EXPECT_EQ(importa(tre), 1);
}

// When the sheet's files fail to load, export and import both stop with the loader's error code,
// and neither leaves a finished or partial output file behind.
TEST_F(Ics, ASheetThatCannotBeReadIsNeitherExportedNorWritten) {
    struct Caso {
        const char* nome;
        void (*rompi)(const std::string& cartella);
        const char* perche;
    };
    // clang-format off
    const Caso casi[] = {
        {"a folder in the data file's place",
         [](const std::string& d) {
             // A directory where the data file should be, so reading it fails.
             std::filesystem::remove(d + "/data11.sch");
             std::filesystem::create_directory(d + "/data11.sch");
         }, "ERROR 083"},
        {"two files that disagree",
         [](const std::string& d) { std::ofstream(d + "/datat11.sch") << "a||||\r\nb||||\r\n"; }, "ERROR 077"},
    };
    // clang-format on
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        freshfolder();
        foglio(1, presenti);
        // The damage comes after the good sheet is written, so only the broken file differs
        // between cases.
        c.rompi(datafolder());
        EXPECT_EQ(comando({"--export-ics", fuori("out.ics")}), 1);
        EXPECT_NE(errore().find(std::string("nothing was exported: ") + c.perche), std::string::npos) << errore();
        EXPECT_FALSE(std::filesystem::exists(fuori("out.ics")));
        EXPECT_FALSE(std::filesystem::exists(fuori("out.ics.new")));
        // Even an empty calendar is refused: the sheet is read before the file's contents matter.
        EXPECT_EQ(importa(calendario("")), 1);
        EXPECT_NE(errore().find(std::string("nothing was imported: ") + c.perche), std::string::npos) << errore();
        EXPECT_FALSE(exists("data11.sch.backup"));
        EXPECT_FALSE(exists("data11.sch.new"));
    }
}

TEST_F(Ics, NoCommandRunsWhileANuboWindowHoldsTheDataFolder) {
    foglio(1, presenti);
    const std::string dati = readfile("data11.sch");
    // The window, another process as far as the lock is concerned.
    const int finestra = open(file("nubo.lock").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(finestra, 0);
    ASSERT_EQ(flock(finestra, LOCK_EX | LOCK_NB), 0);
    const std::string atteso =
        "nubo: Nubo is running on the data folder " + datafolder() + "; close it and try again\n";
    EXPECT_EQ(comando({"--export-ics", fuori("out.ics")}), 1);
    EXPECT_EQ(errore(), atteso);
    EXPECT_FALSE(std::filesystem::exists(fuori("out.ics")));
    // No identity file is created in the folder: the refusal comes before anything is written
    // there.
    EXPECT_FALSE(exists("nubo.identity"));
    EXPECT_EQ(importa(calendario("BEGIN:VTODO\r\nUID:t\r\nSUMMARY:x\r\nEND:VTODO\r\n")), 1);
    EXPECT_EQ(errore(), atteso);
    EXPECT_EQ(readfile("data11.sch"), dati);
    // Closing the descriptor releases the lock, so the same export now succeeds.
    close(finestra);
    EXPECT_EQ(comando({"--export-ics", fuori("out.ics")}), 0) << "the window is gone";
}

}  // namespace
}  // namespace nubo
