// The command line: what each combination of arguments asks for, and what a wrong one says.
#include <gtest/gtest.h>

#include "app/language.h"
#include "common/lingua.h"
#include "tests/ics_helpers.h"

namespace nubo {
namespace {

using Tipo = Comando::Tipo;

struct Riga {
    std::vector<std::string> argomenti;
    Tipo tipo;
    std::string file = "", cartella = "";
    int foglio = 0;
    std::string errore = "";
    int lingua = 0;
};

TEST(CommandLine, ArgumentsAskForTheWindowOrACommand) {
    // Never the address itself: what stands before its '@' may be a password.
    const std::string credenziali =
        "--sync-setup takes the address without a user name or password in it: give the user with --user, and the "
        "password in the keyring, NUBO_SYNC_PASSWORD or the sync-password file";
    // clang-format off
    const Riga righe[] = {
        {{}, Tipo::finestra},
        {{"--data-dir", "/tmp/d"}, Tipo::finestra, "", "/tmp/d"},
        {{"--data-dir=/tmp/d"}, Tipo::finestra, "", "/tmp/d"},
        {{"--help"}, Tipo::aiuto},
        {{"-h", "--sheet", "9"}, Tipo::aiuto},
        {{"--version"}, Tipo::versione},
        {{"--export-ics", "-"}, Tipo::esporta, "-"},
        {{"--sheet", "2", "--export-ics", "out.ics", "--data-dir", "d"}, Tipo::esporta, "out.ics", "d", 2},
        {{"--import-ics=in.ics", "--sheet=3"}, Tipo::importa, "in.ics", "", 3},
        {{"--frobnicate"}, Tipo::sbagliato, "", "", 0, "unknown option --frobnicate"},
        {{"-x"}, Tipo::sbagliato, "", "", 0, "unknown option -x"},
        {{"calendar.ics"}, Tipo::sbagliato, "", "", 0, "unexpected argument \"calendar.ics\""},
        {{"--export-ics"}, Tipo::sbagliato, "", "", 0, "--export-ics needs a value"},
        {{"--export-ics", "--sheet", "1"}, Tipo::sbagliato, "", "", 0, "--export-ics needs a value"},
        {{"--data-dir="}, Tipo::sbagliato, "", "", 0, "--data-dir needs a value"},
        {{"--version=2"}, Tipo::sbagliato, "", "", 0, "--version takes no value"},
        {{"--import-ics", "in.ics"}, Tipo::sbagliato, "", "", 0,
         "--import-ics needs --sheet N, the sheet (1, 2 or 3) to add to"},
        {{"--import-ics", "in.ics", "--sheet", "4"}, Tipo::sbagliato, "", "", 0, "--sheet takes 1, 2 or 3, not 4"},
        {{"--export-ics", "o", "--sheet", "01"}, Tipo::sbagliato, "", "", 0, "--sheet takes 1, 2 or 3, not 01"},
        {{"--sheet", "1"}, Tipo::sbagliato, "", "", 0, "--sheet goes with --export-ics, --import-ics or --sync-setup"},
        {{"--export-ics", "a", "--export-ics", "b"}, Tipo::sbagliato, "", "", 0, "--export-ics is given twice"},
        {{"--export-ics", "a", "--import-ics", "b", "--sheet", "1"}, Tipo::sbagliato, "", "", 0,
         "--export-ics, --import-ics, --sync-setup and --sync cannot be given together"},
        {{"--sync"}, Tipo::sincronizza},
        {{"--sync-setup", "https://h/u/work", "--user", "me", "--sheet", "2"}, Tipo::impostasync, "", "", 2},
        {{"--sync-setup", "--off"}, Tipo::impostasync, "", "", 1},
        {{"--sync-setup", "--off", "--sheet", "3"}, Tipo::impostasync, "", "", 3},
        {{"--sync-setup", "https://h/c/"}, Tipo::sbagliato, "", "", 0, "--sync-setup URL needs --user NAME"},
        {{"--sync-setup"}, Tipo::sbagliato, "", "", 0, "--sync-setup needs the collection's address, or --off"},
        {{"--sync-setup", "ftp://h/c/", "--user", "me"}, Tipo::sbagliato, "", "", 0,
         "--sync-setup takes an http:// or https:// address, not ftp://h/c/"},
        {{"--sync-setup", "http://me:SECRET@127.0.0.1/c/", "--user", "me"}, Tipo::sbagliato, "", "", 0, credenziali},
        {{"--sync-setup", "https://SECRET@h/c/"}, Tipo::sbagliato, "", "", 0, credenziali},
        {{"--sync-setup", "http:///c/", "--user", "me"}, Tipo::sbagliato, "", "", 0,
         "--sync-setup takes an http:// or https:// address, not http:///c/"},
        {{"--sync-setup", "https://h/dav/me@example.org/", "--user", "me"}, Tipo::impostasync, "", "", 1},
        {{"--sync-setup", "https://h/c|d/", "--user", "me"}, Tipo::sbagliato, "", "", 0,
         "--sync-setup, --user and --ca-file cannot hold | or control characters"},
        {{"--user", "me"}, Tipo::sbagliato, "", "", 0, "--user and --ca-file go with --sync-setup URL"},
        {{"--off"}, Tipo::sbagliato, "", "", 0, "--off goes with --sync-setup alone: --sync-setup --off"},
        {{"--sync", "--export-ics", "-"}, Tipo::sbagliato, "", "", 0,
         "--export-ics, --import-ics, --sync-setup and --sync cannot be given together"},
        {{"--language", "it"}, Tipo::finestra, "", "", 0, "", italiano},
        {{"--language=en", "--data-dir", "d"}, Tipo::finestra, "", "d", 0, "", inglese},
        {{"--export-ics", "-", "--language", "it"}, Tipo::esporta, "-", "", 0, "", italiano},
        {{"--language", "fr"}, Tipo::sbagliato, "", "", 0, "--language takes en or it, not fr"},
        {{"--language=EN"}, Tipo::sbagliato, "", "", 0, "--language takes en or it, not EN"},
        {{"--language"}, Tipo::sbagliato, "", "", 0, "--language needs a value"},
        {{"--language", "it", "--language", "en"}, Tipo::sbagliato, "", "", 0, "--language is given twice"},
    };
    // clang-format on
    for (const Riga& r : righe) {
        std::string detta;
        for (const std::string& a : r.argomenti) detta += a + " ";
        SCOPED_TRACE(detta);
        const Comando c = leggicomando(r.argomenti);
        EXPECT_EQ(c.tipo, r.tipo);
        EXPECT_EQ(c.file, r.file);
        EXPECT_EQ(c.cartella, r.cartella);
        EXPECT_EQ(c.foglio, r.foglio);
        EXPECT_EQ(c.errore, r.errore);
        EXPECT_EQ(c.lingua, r.lingua);
    }
}

struct Ambiente {
    int dariga;                             // --language, 0 when not given
    const char *lcall, *lcmessages, *lang;  // nullptr: not set
    int lingua;                             // 0: the build's default
};

TEST(CommandLine, TheLanguageIsTheOptionsElseTheLocalesElseTheBuilds) {
    // clang-format off
    const Ambiente casi[] = {
        {0, nullptr, nullptr, nullptr, 0},
        {0, nullptr, nullptr, "it_IT.UTF-8", italiano},
        {0, nullptr, nullptr, "it_CH", italiano},
        {0, nullptr, nullptr, "italian", italiano},
        {0, nullptr, nullptr, "en_US.UTF-8", inglese},
        {0, nullptr, nullptr, "de_DE.UTF-8", inglese},
        {0, nullptr, nullptr, "", 0},
        {0, nullptr, nullptr, "C", 0},
        {0, nullptr, nullptr, "C.UTF-8", 0},
        {0, nullptr, nullptr, "POSIX", 0},
        {0, "en_GB.UTF-8", "it_IT.UTF-8", "it_IT.UTF-8", inglese},  // LC_ALL first
        {0, "", "it_IT.UTF-8", "en_US.UTF-8", italiano},              // an empty one says nothing
        {0, nullptr, "en_US.UTF-8", "it_IT.UTF-8", inglese},
        {0, "C", nullptr, "it_IT.UTF-8", 0},                          // C decides, and names no language
        {0, nullptr, "POSIX", "it_IT.UTF-8", 0},
        {inglese, "it_IT.UTF-8", "it_IT.UTF-8", "it_IT.UTF-8", inglese},
        {italiano, "C", nullptr, "en_US.UTF-8", italiano},
    };
    // clang-format on
    for (const Ambiente& c : casi) {
        SCOPED_TRACE(std::to_string(c.dariga) + " " + (c.lcall ? c.lcall : "-") + " " +
                     (c.lcmessages ? c.lcmessages : "-") + " " + (c.lang ? c.lang : "-"));
        EXPECT_EQ(linguadiavvio(c.dariga, c.lcall, c.lcmessages, c.lang), c.lingua ? c.lingua : linguacompilazione);
    }
}

TEST(CommandLine, ScaleIsOneOfTheAllowedForTheWindowAlone) {
    struct Scala {
        std::vector<std::string> argomenti;
        float scala;
        std::string errore = "";
    };
    const std::string fuori = "--scale takes 1, 1.25, 1.5, 1.75, 2, 2.5 or 3, not ";
    // clang-format off
    const Scala righe[] = {
        {{}, 0},
        {{"--scale", "2"}, 2},
        {{"--scale=1.25"}, 1.25f},
        {{"--scale", "1.50", "--data-dir", "d"}, 1.5f},
        {{"--scale", "1"}, 1},
        {{"--scale", "3.0"}, 3},
        {{"--scale", "1.3"}, 0, fuori + "1.3"},
        {{"--scale", "4"}, 0, fuori + "4"},
        {{"--scale", "0"}, 0, fuori + "0"},
        {{"--scale", "-2"}, 0, fuori + "-2"},
        {{"--scale", "2x"}, 0, fuori + "2x"},
        {{"--scale", "1,5"}, 0, fuori + "1,5"},
        {{"--scale", "inf"}, 0, fuori + "inf"},
        {{"--scale"}, 0, "--scale needs a value"},
        {{"--scale", "2", "--scale", "2"}, 0, "--scale is given twice"},
        {{"--scale", "2", "--export-ics", "-"}, 0,
         "--scale goes with the window, not with --export-ics, --import-ics, --sync-setup or --sync"},
        {{"--sync", "--scale", "2"}, 0,
         "--scale goes with the window, not with --export-ics, --import-ics, --sync-setup or --sync"},
    };
    // clang-format on
    for (const Scala& r : righe) {
        std::string detta;
        for (const std::string& a : r.argomenti) detta += a + " ";
        SCOPED_TRACE(detta);
        const Comando c = leggicomando(r.argomenti);
        EXPECT_EQ(c.tipo, r.errore.empty() ? Tipo::finestra : Tipo::sbagliato);
        EXPECT_EQ(c.scala, r.scala);
        EXPECT_EQ(c.errore, r.errore);
    }
}

TEST_F(Ics, HelpVersionAndAWrongCommandLineSayWhatTheyMustWhereTheyMust) {
    EXPECT_EQ(comando({"--version"}), 0);
    EXPECT_EQ(detto(), "Nubo build 308\n");
    EXPECT_EQ(errore(), "");
    EXPECT_EQ(comando({"--help"}), 0);
    EXPECT_EQ(detto().rfind("Usage: nubo [--data-dir DIR] [--language en|it] [--scale F]\n", 0), 0u);
    for (const char* opzione : {"--data-dir DIR", "--language en|it", "--scale F", "--export-ics FILE",
                                "--import-ics FILE", "--sheet N", "--version"})
        EXPECT_NE(detto().find(opzione), std::string::npos) << opzione;
    EXPECT_EQ(comando({"--sheet", "7", "--export-ics", "-"}), 2);
    EXPECT_EQ(detto(), "");
    EXPECT_EQ(errore(), "nubo: --sheet takes 1, 2 or 3, not 7\nTry 'nubo --help' for the commands.\n");
    EXPECT_EQ(fake::windowopens(), 0);
}

TEST_F(Ics, TheDataFolderGivenIsTheOneUsedByTheWindowAndByTheCommands) {
    const std::string altra = fuori("elsewhere");
    std::filesystem::create_directories(altra);
    std::ofstream(altra + "/data11.sch") << "3266|3266|20|2|-1|0|\r\n";
    std::ofstream(altra + "/datat11.sch") << "from elsewhere||||\r\n";
    ASSERT_EQ(comando({"--data-dir", altra, "--export-ics", "-"}), 0) << errore();
    EXPECT_NE(detto().find("SUMMARY:from elsewhere"), std::string::npos);
    EXPECT_FALSE(exists("nubo.identity")) << "the default folder is left alone";
    EXPECT_TRUE(std::filesystem::exists(altra + "/nubo.identity"));
    EXPECT_EQ(comando({"--data-dir", fuori("nowhere"), "--export-ics", "-"}), 1);
    EXPECT_EQ(errore(), "nubo: there is no data folder " + fuori("nowhere") + "\n");

    fake::reset();
    resetall();
    std::filesystem::create_directories(altra);
    std::ofstream(altra + "/data11.sch") << "3266|3266|20|2|-1|0|\r\n";
    std::ofstream(altra + "/datat11.sch") << "from elsewhere||||\r\n";
    cartellaindicata = altra;
    startup();
    EXPECT_EQ(path, altra);
    ASSERT_EQ(indice, 1);
    EXPECT_EQ(riga1[0], "from elsewhere");
}

}  // namespace
}  // namespace nubo
