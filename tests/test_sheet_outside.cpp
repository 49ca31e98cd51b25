// Sheet files are shared with the rest of the system: edited by hand, changed by sync tools, linked
// into other folders, read by other users. A save respects all of it.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "schedule/days.h"
#include "tests/sheet_helpers.h"

namespace nubo {
namespace {

// The item starts and ends on the same day, so at(5, "theirs") matches the data line
// "5|5|100|1|-1|0|".
Item at(int first, const std::string& text) { return Item{first, first, 100, 1, -1, 0, "", text, "", "", "", ""}; }

const std::string theirsdata = "5|5|100|1|-1|0|\r\n";
const std::string theirstext = "theirs||||\r\n";

// Each case starts from a sheet that Nubo saved and then loaded, so the files on disk are the ones
// Nubo last saw, and the current day is fixed so that conflict file names can be checked.
class Outside : public Sheet {
protected:
    void SetUp() override {
        Sheet::SetUp();
        giornoattuale = numerodadata(2026, 12, 12);
        settable({at(1, "ours")});
        salva();
        reload();
    }
    // Stands for another program rewriting both files while Nubo runs.
    void changeoutside() {
        writefile("data11.sch", theirsdata);
        writefile("datat11.sch", theirstext);
    }
    // Only conflict copies are listed, sorted so the comparison does not depend on directory
    // order.
    std::vector<std::string> kept() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(datafolder())) {
            const std::string n = e.path().filename().string();
            if (n.find(".conflict") != std::string::npos) names.push_back(n);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Nothing changed in Nubo since the load, so the save reads the outside pair instead: the files
// stay theirs, nothing is kept aside, and the next save is an ordinary one.
TEST_F(Outside, UnchangedHereTheOutsideVersionIsReadInsteadOfSavedOver) {
    changeoutside();
    EXPECT_EQ(salva().esito, Esito::ricaricato);
    EXPECT_EQ(table(), std::vector<Item>{at(5, "theirs")});
    EXPECT_EQ(readfile("data11.sch"), theirsdata);
    EXPECT_EQ(readfile("datat11.sch"), theirstext);
    EXPECT_TRUE(kept().empty());
    EXPECT_EQ(salva().esito, Esito::salvato);  // in step again
}

TEST_F(Outside, ChangedOnBothSidesTheOutsideVersionIsKeptAsADatedPair) {
    changeoutside();
    // A change on Nubo's side too, so neither version may simply win.
    verticale[0] = 300;
    fake::clearcalls();
    EXPECT_EQ(salva().esito, Esito::salvato);
    EXPECT_TRUE(drew("ERROR 085"));
    // Both outside files are kept under the same dated conflict suffix, and Nubo's own version is
    // then written in their place.
    EXPECT_EQ(kept(), (std::vector<std::string>{"data11.sch.conflict-2026-12-12", "datat11.sch.conflict-2026-12-12"}));
    EXPECT_EQ(readfile("data11.sch.conflict-2026-12-12"), theirsdata);
    EXPECT_EQ(readfile("datat11.sch.conflict-2026-12-12"), theirstext);
    EXPECT_EQ(readfile("data11.sch"), "1|1|300|1|-1|0|\r\n");
    ASSERT_FALSE(fake::errorlines().empty());
    const std::string& said = fake::errorlines().back();
    EXPECT_NE(said.find("data11.sch.conflict-2026-12-12"), std::string::npos) << said;
    // The error line gives the full path in the data folder, not just the file name.
    EXPECT_NE(said.find(datafolder()), std::string::npos) << said;

    // A second conflict on the same day keeps both.
    changeoutside();
    verticale[0] = 350;
    salva();
    EXPECT_EQ(kept().size(), 4u);
    EXPECT_EQ(readfile("datat11.sch.conflict-2026-12-12-2"), theirstext);
}

// The files are rewritten with their own bytes; the save must not take that for an outside change
// and must keep no conflict copy.
TEST_F(Outside, TheSameBytesWrittenAgainAreNoChange) {
    const std::string data = readfile("data11.sch"), text = readfile("datat11.sch");
    writefile("data11.sch", data);
    writefile("datat11.sch", text);
    verticale[0] = 300;
    EXPECT_EQ(salva().esito, Esito::salvato);
    EXPECT_TRUE(kept().empty());
}

TEST_F(Outside, AConflictPairThatCannotBeKeptStopsTheSave) {
    changeoutside();
    verticale[0] = 300;
    // The conflict copies cannot be written, so keeping the outside version fails.
    fake::failwritesto(".conflict");
    fake::clearcalls();
    // Without the copy the save does not go on: writing Nubo's pair would lose the outside one.
    EXPECT_EQ(salva().esito, Esito::nonsalvato);
    EXPECT_TRUE(drew("ERROR 086"));
    EXPECT_EQ(readfile("datat11.sch"), theirstext);
    EXPECT_EQ(verticale[0], 300);  // Nubo's change waits for the next save
}

TEST_F(Outside, ClosingNuboDoesNotWriteOverAnOutsideChange) {
    // A new start in a new folder, so shutdown below is the closing save under test.
    fake::reset();
    makefolder();
    startup();
    settable({at(1, "ours")});
    salva();
    changeoutside();
    shutdown();
    EXPECT_EQ(readfile("data11.sch"), theirsdata);
    EXPECT_EQ(readfile("datat11.sch"), theirstext);
}

// The data file is an absolute link and the text file a relative one, both into another folder;
// the save must write through them and leave them as links.
TEST_F(Sheet, ALinkedSheetFileStaysALinkAndItsTargetIsSaved) {
    const std::filesystem::path synced = fake::root() + "/Synced";
    std::filesystem::create_directories(synced);
    std::ofstream(synced / "plan.sch", std::ios::binary) << "1|1|100|1|-1|0|\r\n";
    std::ofstream(synced / "plantext.sch", std::ios::binary) << "old||||\r\n";
    std::filesystem::create_symlink(synced / "plan.sch", file("data11.sch"));
    std::filesystem::create_symlink("../Synced/plantext.sch", file("datat11.sch"));  // relative
    reload();
    ASSERT_EQ(indice, 1);
    riga1[0] = "new";
    ASSERT_EQ(salva().esito, Esito::salvato);
    EXPECT_TRUE(std::filesystem::is_symlink(file("data11.sch")));
    EXPECT_TRUE(std::filesystem::is_symlink(file("datat11.sch")));
    std::ifstream in(synced / "plantext.sch", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new||||\r\n");
    // The backup is made beside the link in the data folder, from the old content of its target.
    EXPECT_EQ(readfile("datat11.sch.backup"), "old||||\r\n");
    // No temporary ".new" file may be left in the target folder.
    for (const auto& e : std::filesystem::directory_iterator(synced))
        EXPECT_EQ(e.path().filename().string().find(".new"), std::string::npos);
}

// The data folder is made 0700 and Nubo's files get no group or other bits, but a file the user
// opened to 0644 keeps that mode through a save.
TEST_F(Nubo, PlansArePrivateAndExistingFilesKeepTheirMode) {
    startup();
    struct stat st {};
    ASSERT_EQ(stat(datafolder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    shutdown();
    for (const char* name : {"data11.sch", "datat11.sch", "nubo.lock"}) {
        ASSERT_EQ(stat(file(name).c_str(), &st), 0) << name;
        EXPECT_EQ(st.st_mode & 0077, 0u) << name;
    }
    chmod(file("data11.sch").c_str(), 0644);
    salva();
    ASSERT_EQ(stat(file("data11.sch").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// Sheets 2 and 3 are each left with a finished ".new" pair and a commit mark; the start must
// complete both saves, moving the old pair to the backups and removing the mark.
TEST_F(Nubo, StartFinishesTheInterruptedSavesOfEverySheet) {
    makefolder();
    for (const char* n : {"2", "3"}) {
        const std::string d = std::string("data1") + n + ".sch", t = std::string("datat1") + n + ".sch";
        writefile(d, "1|1|1|1|-1|0|\r\n");
        writefile(t, "old||||\r\n");
        writefile(d + ".new", "2|2|2|1|-1|0|\r\n");
        writefile(t + ".new", "new||||\r\n");
        writefile(d + ".commit", "");
    }
    startup();
    for (const char* n : {"2", "3"}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(readfile(std::string("datat1") + n + ".sch"), "new||||\r\n");
        EXPECT_EQ(readfile(std::string("datat1") + n + ".sch.backup"), "old||||\r\n");
        EXPECT_FALSE(exists(std::string("data1") + n + ".sch.commit"));
    }
}

}  // namespace
}  // namespace nubo
