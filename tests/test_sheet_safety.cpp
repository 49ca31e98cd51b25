// Saves never lose what was saved last: backups, crashes at any step, files that cannot be
// written or read, sheets larger than the table.
#include <gtest/gtest.h>

#include "tests/sheet_helpers.h"

namespace nubo {
namespace {

Item item(int day, const std::string& text) { return Item{day, day + 1, 100, 1, -1, 0, "", text, "", "", "", ""}; }

const std::vector<Item> first = {item(10, "first")};
const std::vector<Item> second = {item(10, "second"), item(20, "second b")};
const std::vector<Item> third = {item(30, "third")};

// After three saves the files hold the third and the backup the second; the first is not kept, and
// no older backup is made.
TEST_F(Sheet, ThreeSavesLeaveTheSecondAsBackup) {
    for (const auto* items : {&first, &second, &third}) {
        settable(*items);
        salva();
    }
    EXPECT_EQ(readfile("datat11.sch"), "third||||\r\n");
    EXPECT_EQ(readfile("datat11.sch.backup"), "second||||\r\nsecond b||||\r\n");
    EXPECT_EQ(readfile("data11.sch.backup"), "10|11|100|1|-1|0|\r\n20|21|100|1|-1|0|\r\n");
    EXPECT_FALSE(exists("data11.sch.oldbackup"));
    EXPECT_TRUE(std::filesystem::is_empty(datafolder()) == false);
}

// The queued draw of 1 makes this save also copy the previous pair, the first, into the older
// backups; a draw of 2 leaves them untouched.
TEST_F(Sheet, OneSaveInSixRefreshesTheOlderBackupsFromThePreviousPair) {
    settable(first);
    salva();
    settable(second);
    fake::queuerandom({1});
    salva();
    EXPECT_EQ(readfile("datat11.sch.oldbackup"), "first||||\r\n");
    EXPECT_EQ(readfile("data11.sch.oldbackup"), "10|11|100|1|-1|0|\r\n");
    settable(third);
    fake::queuerandom({2});
    salva();
    EXPECT_EQ(readfile("datat11.sch.oldbackup"), "first||||\r\n");
    EXPECT_EQ(readfile("datat11.sch.backup"), "second||||\r\nsecond b||||\r\n");
}

TEST_F(Sheet, NoTemporaryFilesStayAfterASave) {
    settable(first);
    // Two draws of 1, so both saves take the older-backup path as well.
    fake::queuerandom({1, 1});
    salva();
    salva();
    // Every ".new" and ".commit" file made on the way must be gone once the save returns.
    for (const auto& entry : std::filesystem::directory_iterator(datafolder())) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(name.find(".new"), std::string::npos) << name;
        EXPECT_EQ(name.find(".commit"), std::string::npos) << name;
    }
}

// Kills the save of `next` after each of its file changes in turn; a restart must then show either
// the last completed save or the new one, whole, and the following saves must go on as usual.
TEST_F(Sheet, AKillAtAnyStepOfASaveLosesNothing) {
    // A first measured save, with the older-backup path on, gives the number of file changes a
    // full save makes; more than 8 are expected.
    settable(first);
    salva();
    settable(second);
    fake::queuerandom({1});
    const int start = fake::filechanges();
    salva();
    const int steps = fake::filechanges() - start;
    ASSERT_GT(steps, 8);

    // k runs from 0, a kill before any change, to steps, where the save completes; each run starts
    // over in a fresh folder.
    for (int k = 0; k <= steps; k++) {
        SCOPED_TRACE("killed after change " + std::to_string(k));
        freshfolder();
        settable(first);
        salva();
        settable(second);
        fake::queuerandom({1});
        fake::killfilechangesafter(k);
        salva();
        // -1 turns the kill off, so the load and later saves run in full.
        fake::killfilechangesafter(-1);

        reload();
        const std::vector<Item> got = table();
        // Whatever step was cut, the load gives one of the two saves whole, never a mix.
        EXPECT_TRUE(got == first || got == second) << "items lost";
        settable(third);
        salva();
        reload();
        EXPECT_EQ(table(), third);
        // The next full save leaves as backup one of the two versions, never a damaged one.
        const std::string backup = readfile("datat11.sch.backup");
        EXPECT_TRUE(backup == "first||||\r\n" || backup == "second||||\r\nsecond b||||\r\n") << backup;
    }
}

// With no earlier pair to fall back on, a cut first save may leave no items, but never a part of
// the new ones.
TEST_F(Sheet, AKillDuringTheFirstSaveOfASheetLeavesItLoadable) {
    settable(second);
    const int start = fake::filechanges();
    salva();
    const int steps = fake::filechanges() - start;
    for (int k = 0; k <= steps; k++) {
        SCOPED_TRACE(k);
        freshfolder();
        settable(second);
        fake::killfilechangesafter(k);
        salva();
        fake::killfilechangesafter(-1);
        reload();
        EXPECT_TRUE(indice == 0 || table() == second);
    }
}

struct WriteFault {
    const char* name;
    void (*fault)();
    const char* code;
};

// Two saves first, so the files hold the second and the backup the first; the third save then
// fails, and the files and backup must still read as before.
TEST_F(Sheet, AFileThatCannotBeWrittenIsReportedAndTheSavedPairStays) {
    // A refused data file or commit mark draws ERROR 081 and a refused text file ERROR 082,
    // whether the write fails outright or the disk is full.
    const WriteFault cases[] = {
        {"data file refused", [] { fake::failwritesto("data11.sch.new"); }, "ERROR 081"},
        {"text file refused", [] { fake::failwritesto("datat11.sch.new"); }, "ERROR 082"},
        {"disk full on the data file", [] { fake::fillthedisk("data11.sch.new"); }, "ERROR 081"},
        {"disk full on the text file", [] { fake::fillthedisk("datat11.sch.new"); }, "ERROR 082"},
        {"no room for the commit mark", [] { fake::failwritesto(".commit"); }, "ERROR 081"},
    };
    for (const WriteFault& c : cases) {
        SCOPED_TRACE(c.name);
        freshfolder();
        settable(first);
        salva();
        settable(second);
        salva();
        const std::string data = readfile("data11.sch"), text = readfile("datat11.sch");
        const std::string backup = readfile("datat11.sch.backup");
        settable(third);
        c.fault();
        fake::clearcalls();
        salva();
        EXPECT_TRUE(drew(c.code));
        ASSERT_FALSE(fake::errorlines().empty());
        EXPECT_NE(fake::errorlines().back().find(c.code), std::string::npos);
        EXPECT_EQ(readfile("data11.sch"), data);
        EXPECT_EQ(readfile("datat11.sch"), text);
        EXPECT_EQ(readfile("datat11.sch.backup"), backup);
        // Empty names clear both faults, so the reload and the next case are not affected.
        fake::failwritesto("");
        fake::fillthedisk("");
        reload();
        EXPECT_EQ(table(), second);
    }
}

// A folder where the data file should be cannot be read; the load draws ERROR 083 and the save
// must then leave the folder, the text file and the backups as they are.
TEST_F(Sheet, ASheetFileThatCannotBeReadIsNeverSavedOver) {
    std::filesystem::create_directory(file("data11.sch"));  // there, but no file to read
    writefile("datat11.sch", "");
    fake::clearcalls();
    reload();
    EXPECT_TRUE(drew("ERROR 083"));
    settable(first);
    salva();
    EXPECT_TRUE(std::filesystem::is_directory(file("data11.sch")));
    EXPECT_EQ(readfile("datat11.sch"), "");
    EXPECT_FALSE(exists("datat11.sch.backup"));
}

// Builds one line per number: lines(0, 2, "|x") gives "0|x\r\n1|x\r\n".
std::string lines(int from, int to, const std::string& tail) {
    std::string out;
    for (int i = from; i < to; i++) out += std::to_string(i) + tail + "\r\n";
    return out;
}

// The sheet has 1005 lines, more than the table's capacita; the load keeps the first capacita,
// draws ERROR 078, and the save must write back every line, the extra ones unchanged.
TEST_F(Sheet, LinesPastTheTableAreReportedKeptAndWrittenBack) {
    const std::string data = lines(0, 1005, "|1|100|1|-1|0|p");
    const std::string text = lines(0, 1005, "||||");
    writefile("data11.sch", data);
    writefile("datat11.sch", text);
    fake::clearcalls();
    reload();
    EXPECT_TRUE(drew("ERROR 078"));
    EXPECT_EQ(indice, capacita);
    // Line i starts on day i, so the last item kept starts on day capacita - 1.
    EXPECT_EQ(giornoinizio[capacita - 1], capacita - 1);
    EXPECT_TRUE(righeinpiu());
    fake::clearcalls();
    // With lines past the table kept aside, no item may be added.
    EXPECT_FALSE(spazioperitem());
    verticale[3] = 555;
    salva();
    std::string want = data;
    want.replace(want.find("3|1|100|"), 8, "3|1|555|");
    EXPECT_EQ(readfile("data11.sch"), want);
    EXPECT_EQ(readfile("datat11.sch"), text);
}

// capacita - 1 items leave room for one more; a table filled to capacita has none, and
// tabellapiena gives ERROR 044.
TEST_F(Sheet, AFullTableRefusesAnAppendAndSaysSo) {
    settable(std::vector<Item>(capacita - 1, first[0]));
    EXPECT_TRUE(spazioperitem());
    indice = capacita;
    fake::clearcalls();
    EXPECT_FALSE(spazioperitem());
    EXPECT_EQ(tabellapiena().codice, "ERROR 044");
    salva();
    reload();
    EXPECT_EQ(indice, capacita);
    // A full table from Nubo is not the same as a file with extra lines: nothing is left past the
    // table.
    EXPECT_FALSE(righeinpiu());
}

// Each backup is refused in turn; the two backups must both keep the earlier save's pair.
TEST_F(Sheet, BackupsAreMadeInPairsOrNotAtAll) {
    // A disk that fills between the two copies must not leave a data backup beside a text backup
    // of another save.
    for (const char* refused : {"data11.sch.backup", "datat11.sch.backup"}) {
        SCOPED_TRACE(refused);
        freshfolder();
        settable(first);
        salva();
        settable(second);
        salva();
        settable(third);
        fake::failwritesto(refused);
        fake::clearcalls();
        salva();
        fake::failwritesto("");
        // The drawn code keeps its old spelling, while standard error gets the English line.
        EXPECT_TRUE(drew("ERRORE 001"));
        // Drawn as it always was; said in English on standard error.
        ASSERT_FALSE(fake::errorlines().empty());
        // rfind with position 0 checks only that the line starts with this text.
        EXPECT_EQ(fake::errorlines().back().rfind("nubo: ERROR 001: no backup of data11.sch", 0), 0u)
            << fake::errorlines().back();
        EXPECT_EQ(readfile("data11.sch.backup"), "10|11|100|1|-1|0|\r\n");
        EXPECT_EQ(readfile("datat11.sch.backup"), "first||||\r\n");
        reload();
        // A failed backup does not stop the save: the third version is on disk.
        EXPECT_EQ(table(), third);  // the save itself went on
    }
}

}  // namespace
}  // namespace nubo
