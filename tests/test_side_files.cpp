// The files kept beside a sheet's pair (its repeats and its items' origins) follow the pair's
// rules: one that is there but cannot be read is never written over, one read damaged is kept
// aside whole before a save writes what of it could be read, a sheet that did not change writes
// nothing, and one that is a symbolic link stays one.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "app/loop.h"
#include "tests/sheet_helpers.h"

namespace nubo {
namespace {

const std::vector<Item> foglio = {Item{10, 11, 100, 1, -1, 0, "", "daily", "", "", "", ""},
                                  Item{20, 21, 140, 1, -1, 0, "", "from a calendar", "", "", "", ""}};

class SideFiles : public Sheet {
protected:
    // A sheet whose first item repeats and whose second came from another program, saved.
    void salvato() {
        settable(foglio);
        mettiserie(0, Serie{"FREQ=DAILY;COUNT=5", 0, {}});
        mettiorigine(1, Origine{"uid-1", "/c/1.ics", "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n"});
        ASSERT_EQ(salva().esito, Esito::salvato);
        ASSERT_TRUE(exists("repeat11.sch"));
        ASSERT_TRUE(exists("origin11.sch"));
    }
    std::vector<std::string> damaged() const {
        std::vector<std::string> nomi;
        for (const auto& f : std::filesystem::directory_iterator(datafolder()))
            if (f.path().filename().string().find(".damaged-") != std::string::npos)
                nomi.push_back(f.path().filename().string());
        return nomi;
    }
};

struct Lato {
    const char* nome;
    const char* codice;
};
const Lato lati[] = {{"repeat11.sch", "ERROR 088"}, {"origin11.sch", "ERROR 087"}};

TEST_F(SideFiles, OneThatCannotBeReadIsLeftAsItIsAndTheSheetIsNotSaved) {
    struct Modo {
        const char* nome;
        void (*fai)(const std::string& at);
    };
    // clang-format off
    const Modo modi[] = {
        {"no permission to read it", [](const std::string& at) {
             fake::failreadsof(std::filesystem::path(at).filename().string());
         }},
        {"folder", [](const std::string& at) {
             std::filesystem::remove(at);
             std::filesystem::create_directory(at);
         }},
        {"larger than any sheet", [](const std::string& at) { std::filesystem::resize_file(at, 100u << 20); }},
        {"FIFO", [](const std::string& at) {
             std::filesystem::remove(at);
             ASSERT_EQ(mkfifo(at.c_str(), 0600), 0);
         }},
    };
    // clang-format on
    for (const Lato& l : lati)
        for (const Modo& m : modi) {
            SCOPED_TRACE(std::string(l.nome) + ": " + m.nome);
            freshfolder();
            resetsheetfiles();
            salvato();
            const std::string dati = readfile("data11.sch"), testi = readfile("datat11.sch");
            m.fai(file(l.nome));
            const auto tipo = std::filesystem::status(file(l.nome)).type();
            const auto misura =
                tipo == std::filesystem::file_type::regular ? std::filesystem::file_size(file(l.nome)) : 0;
            fake::clearcalls();
            reload();
            EXPECT_TRUE(drew(l.codice));
            EXPECT_EQ(table(), foglio);  // the items are shown
            EXPECT_FALSE(foglioleggibile());
            riga1[0] = "changed";
            fake::clearcalls();
            EXPECT_EQ(salva().esito, Esito::nonsalvato);
            EXPECT_TRUE(drew("ERROR 083"));
            ASSERT_FALSE(fake::errorlines().empty());
            EXPECT_NE(fake::errorlines().back().find(l.nome), std::string::npos) << fake::errorlines().back();
            fake::failreadsof("");
            EXPECT_EQ(std::filesystem::status(file(l.nome)).type(), tipo);
            if (tipo == std::filesystem::file_type::regular) {
                EXPECT_EQ(std::filesystem::file_size(file(l.nome)), misura);
            }
            EXPECT_EQ(readfile("data11.sch"), dati);
            EXPECT_EQ(readfile("datat11.sch"), testi);
            EXPECT_TRUE(damaged().empty());
        }
}

TEST_F(SideFiles, OneReadDamagedIsKeptAsItWasBeforeASaveWritesItWhole) {
    for (const Lato& l : lati) {
        freshfolder();
        resetsheetfiles();
        salvato();
        const std::string intero = readfile(l.nome);
        const std::string nul = intero.substr(0, intero.size() - 5) + std::string(5, '\0');
        for (const std::string& guasto : {intero.substr(0, intero.size() - 5), nul, std::string("garbage\r\n")}) {
            SCOPED_TRACE(std::string(l.nome) + ": " + guasto);
            freshfolder();
            resetsheetfiles();
            salvato();
            writefile(l.nome, guasto);
            fake::clearcalls();
            reload();
            EXPECT_TRUE(drew(l.codice));
            EXPECT_EQ(table(), foglio);
            // Closed with nothing changed: nothing is written, the damaged file stays whole.
            const int prima = fake::filechanges();
            EXPECT_EQ(salva().esito, Esito::salvato);
            EXPECT_EQ(fake::filechanges(), prima);
            EXPECT_EQ(readfile(l.nome), guasto);
            // A change is saved, and the damaged file is kept beside the sheet as it was.
            riga2[0] = "changed";
            EXPECT_EQ(salva().esito, Esito::salvato);
            const std::vector<std::string> copie = damaged();
            ASSERT_EQ(copie.size(), 1u);
            EXPECT_EQ(copie[0].rfind(std::string(l.nome) + ".damaged-", 0), 0u) << copie[0];
            EXPECT_EQ(readfile(copie[0]), guasto);
            fake::clearcalls();
            reload();
            EXPECT_FALSE(drew(l.codice)) << "the file written is whole";
            EXPECT_EQ(riga2[0], "changed");
            riga2[0] = "again";
            salva();
            EXPECT_EQ(damaged().size(), 1u) << "kept once";
        }
    }
}

TEST_F(SideFiles, TheWindowClosedOverOneThatCannotBeReadLeavesItWhole) {
    salvato();
    const std::string serie = readfile("repeat11.sch"), dati = readfile("data11.sch");
    fake::failreadsof("repeat11.sch");
    startup();
    for (int i = 0; i < 3; i++) frame();
    giornofine[0] += 2;  // a change made while it was shown cannot be saved
    shutdown();
    fake::failreadsof("");
    EXPECT_EQ(readfile("repeat11.sch"), serie);
    EXPECT_EQ(readfile("data11.sch"), dati);
}

TEST_F(SideFiles, ASheetThatDidNotChangeIsNotWrittenAndKeepsItsBackups) {
    salvato();
    riga1[1] = "second save";
    salva();
    const std::string backup = readfile("datat11.sch.backup");
    reload();
    const int prima = fake::filechanges();
    for (int i = 0; i < 3; i++) EXPECT_EQ(salva().esito, Esito::salvato);
    EXPECT_EQ(fake::filechanges(), prima);
    EXPECT_EQ(readfile("datat11.sch.backup"), backup);
}

TEST_F(SideFiles, OneThatIsALinkStaysALinkAndItsTargetTakesTheSave) {
    const std::string altrove = fake::root() + "/synced";
    std::filesystem::create_directories(altrove);
    salvato();
    writefile("sync-state1", "state one\r\n");
    for (const char* nome : {"repeat11.sch", "origin11.sch", "sync-state1"}) {
        std::filesystem::rename(file(nome), altrove + "/" + nome);
        std::filesystem::create_symlink(altrove + "/" + nome, file(nome));
    }
    reload();
    ASSERT_TRUE(ripete(0));
    mettiorigine(1, Origine{"uid-1", "/c/1.ics", "BEGIN:VCALENDAR\r\nX-NEW:1\r\nEND:VCALENDAR\r\n"});
    mettiserie(0, Serie{"FREQ=DAILY;COUNT=9", 0, {}});
    allegaalsalvataggio("sync-state1", "state two\r\n");
    ASSERT_EQ(salva().esito, Esito::salvato);
    for (const char* nome : {"repeat11.sch", "origin11.sch", "sync-state1"}) {
        SCOPED_TRACE(nome);
        EXPECT_TRUE(std::filesystem::is_symlink(file(nome)));
        EXPECT_FALSE(std::filesystem::exists(altrove + "/" + std::string(nome) + ".new"));
    }
    EXPECT_NE(readfile("repeat11.sch").find("COUNT=9"), std::string::npos);
    EXPECT_NE(readfile("origin11.sch").find("X-NEW"), std::string::npos);
    EXPECT_EQ(readfile("sync-state1"), "state two\r\n");
    reload();
    EXPECT_EQ(seriedi(0).regola, "FREQ=DAILY;COUNT=9");
}

}  // namespace
}  // namespace nubo
