// Items out to an .ics file and back in: nothing of an item is lost, identities stay, and what
// another program changed in a calendar comes back changed.
#include <gtest/gtest.h>

#include "tests/ics_helpers.h"

namespace nubo {
namespace {

// Every field and every kind of item, with the bytes a hand-edited sheet may hold.
std::vector<Item> ognicampo() {
    const std::string nul("a\0b", 3);
    return {
        {3266, 3266, 20, 1, -1, 0, "+39 055 123", "Fix the boiler", "call the plumber", "", "", ""},
        {3260, 3270, 70, 3, 0, 4, "a|b", "Bring the valves", "", "third row", "", "fifth|with|bars"},
        {3250, 3252, 120, 2, 1, 10, "", "Caf\xe9 cr\xe8me br\xfbl\xe9\x65", "\xa0\xff\xd7", "", "", "\xe9|\xe8"},
        {3200, 3210, 170, 6, -1, 1, "mario@example.com", "Done job", "", "", "", ""},
        {3100, 3101, 220, 9, 2, 0, "", "Done stuff", "", "", "", ""},
        {3211, 3230, 170, 7, 3, 1, "", "Done job", "", "", "", ""},
        {3102, 3105, 220, 8, 4, 0, "", "Done stuff", "", "", "", ""},
        {3240, 3239, -35, 0, 57, 255, nul, "ends before it starts", "100% sure, or; not\\", nul, "\t\x01\x7f\x85", ""},
        {-5000000, 2000000000, 2147483647, 255, -9, 11, "", "beyond any calendar", "", "", "", ""},
        {3267, 3267, 320, 2, -1, 0, "", "", "", "", "", ""},
    };
}

TEST_F(Ics, ASheetExportedAndImportedIntoAnEmptySheetIsTheSameByteForByte) {
    foglio(2, ognicampo());
    // Both files of sheet 2 are read before any export runs, so the later comparison is against
    // what the sheet held beforehand.
    const std::string dati = readfile("data12.sch"), testi = readfile("datat12.sch");
    ASSERT_EQ(comando({"--export-ics", fuori("out.ics"), "--sheet", "2"}), 0) << errore();
    EXPECT_EQ(detto(), "10 items of sheet 2 exported to " + fuori("out.ics") + "\n");

    const std::string altra = fuori("other-folder");
    // The data folder given with --data-dir is new, so sheet 3 there starts empty and all ten
    // items must count as added rather than updated.
    ASSERT_EQ(comando({"--data-dir", altra, "--import-ics", fuori("out.ics"), "--sheet", "3"}), 0) << errore();
    EXPECT_EQ(detto(), "sheet 3: 10 added, 0 updated, 0 skipped\n");
    // Files in the other folder are read in binary mode, so line ends and every other byte are
    // compared exactly as written.
    auto leggi = [&](const std::string& nome) {
        std::ifstream in(altra + "/" + nome, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    // Importing into an empty sheet must rebuild both files of the sheet byte for byte, so any
    // field lost or altered in the calendar shows here as a difference.
    EXPECT_EQ(leggi("data13.sch"), dati);
    EXPECT_EQ(leggi("datat13.sch"), testi);
}

TEST_F(Ics, ExportingAgainGivesTheSameFileAndImportingItBackUpdatesInsteadOfAdding) {
    foglio(1, ognicampo());
    foglio(3, {{3300, 3301, 20, 2, -1, 0, "", "on sheet III", "", "", "", ""}});
    const std::string dati = readfile("data11.sch"), testi = readfile("datat11.sch");
    // With no --sheet, export takes sheets 1 to 3 together: the ten items of sheet 1 and the one
    // of sheet 3 make the eleven in the message.
    ASSERT_EQ(comando({"--export-ics", fuori("a.ics")}), 0) << errore();
    EXPECT_EQ(detto(), "11 items of sheets 1 to 3 exported to " + fuori("a.ics") + "\n");
    // A second export of the unchanged sheets must match the first exactly, so nothing in the
    // file, the UIDs included, may change between runs.
    ASSERT_EQ(comando({"--export-ics", fuori("b.ics")}), 0);
    EXPECT_EQ(leggifuori("a.ics"), leggifuori("b.ics")) << "the UIDs, and all else, stay";
    // The UID of the single sheet 3 item ends in "-3-0@nubo", while the single sheet 1 item
    // elsewhere gets "-1-0@nubo".
    EXPECT_NE(leggifuori("a.ics").find("-3-0@nubo"), std::string::npos);

    ASSERT_EQ(comando({"--import-ics", fuori("a.ics"), "--sheet", "1"}), 0) << errore();
    // The sheet III item is no item of sheet 1: it comes as a new one.
    EXPECT_EQ(detto(), "sheet 1: 1 added, 10 updated, 0 skipped\n");
    // The ten updated items keep their places at the front, and the one added item is appended
    // after them.
    const std::vector<Item> dopo = letto(1);
    ASSERT_EQ(dopo.size(), 11u);
    EXPECT_EQ(std::vector<Item>(dopo.begin(), dopo.begin() + 10), ognicampo());
    EXPECT_EQ(dopo[10].r1, "on sheet III");

    // Sheet 1 is reset to the ten items, dropping the appended one; then "-" sends the calendar to
    // the console, where it arrives as a single line.
    foglio(1, ognicampo());
    ASSERT_EQ(comando({"--export-ics", "-", "--sheet", "1"}), 0);
    ASSERT_EQ(fake::consolelines().size(), 1u);
    scrivifuori("c.ics", fake::consolelines()[0]);
    ASSERT_EQ(comando({"--import-ics", fuori("c.ics"), "--sheet", "1"}), 0);
    EXPECT_EQ(detto(), "sheet 1: 0 added, 10 updated, 0 skipped\n");
    // Updating each item with its own values must leave both files exactly as they were before the
    // first export.
    EXPECT_EQ(readfile("data11.sch"), dati);
    EXPECT_EQ(readfile("datat11.sch"), testi);
}

TEST_F(Ics, TheFolderIdentityIsMadeOnceAndKept) {
    foglio(1, {{3266, 3266, 20, 1, -1, 0, "", "job", "", "", "", ""}});
    // The 32 queued values of 7 become the identity: the file holds 32 '7' characters and a CRLF,
    // and each UID starts with them.
    fake::queuerandom(std::vector<int>(32, 7));
    ASSERT_EQ(comando({"--export-ics", "-"}), 0);
    EXPECT_EQ(readfile("nubo.identity"), std::string(32, '7') + "\r\n");
    EXPECT_NE(fake::consolelines()[0].find("UID:" + std::string(32, '7') + "-1-0@nubo\r\n"), std::string::npos);
    // Different random values are queued, yet the second export still uses the 7s, so the identity
    // is read from its file and not made again.
    fake::queuerandom(std::vector<int>(32, 9));
    ASSERT_EQ(comando({"--export-ics", "-"}), 0);
    EXPECT_NE(fake::consolelines()[0].find("UID:" + std::string(32, '7') + "-1-0@nubo\r\n"), std::string::npos);
    // A damaged identity is not replaced unasked: the UIDs given out with it would no longer match.
    writefile("nubo.identity", "not an identity\n");
    EXPECT_EQ(comando({"--export-ics", "-"}), 1);
    EXPECT_EQ(errore(), "nubo: " + datafolder() +
                            "/nubo.identity is damaged; remove it and Nubo makes a new one (items exported before "
                            "get new UIDs)\n");
    // The failed export leaves the damaged file exactly as it was written.
    EXPECT_EQ(readfile("nubo.identity"), "not an identity\n");
}

// Replaces the first line that starts with `inizio` in a calendar text (or drops it).
std::string cambia(std::string ics, const std::string& inizio, const std::string& nuova) {
    // Searching for a CRLF before the prefix means only a line after the first can match, and the
    // prefix must be present in the text.
    const size_t a = ics.find("\r\n" + inizio) + 2;
    const size_t b = ics.find("\r\n", a);
    // The range runs from the line's start through its CRLF, so an empty nuova removes the whole
    // line; otherwise the new line gets its own CRLF.
    ics.replace(a, b + 2 - a, nuova.empty() ? "" : nuova + "\r\n");
    return ics;
}

std::string senzanubo(std::string ics) {
    // Each pass erases from the CRLF before an X-NUBO- line up to the CRLF that ends it; that CRLF
    // stays and ends the previous line. Passes repeat until no such line is left.
    for (size_t a; (a = ics.find("\r\nX-NUBO-")) != std::string::npos;) ics.erase(a, ics.find("\r\n", a + 2) - a);
    return ics;
}

TEST_F(Ics, WhatAnotherProgramChangedComesBackChangedAndWhatItDroppedIsKept) {
    const std::vector<Item> prima = {
        {3266, 3268, 20, 1, -1, 3, "+39 055", "Fix the boiler", "call the plumber", "", "", ""},
        {3250, 3252, 120, 2, 0, 5, "", "Caf\xe9", "", "", "", ""},
    };
    foglio(1, prima);
    ASSERT_EQ(comando({"--export-ics", fuori("a.ics"), "--sheet", "1"}), 0);
    // Each case edits this exported text as another program would, then imports it into sheet 1.
    const std::string ics = leggifuori("a.ics");

    struct Caso {
        const char* nome;
        std::string ics;
        std::vector<Item> dopo;
    };
    // Every expected result starts from prima and changes only the fields that its edit touches.
    std::vector<Item> completato = prima, spostato = prima, ritoccato = prima, ribattezzato = prima;
    completato[0].stato = 6;
    // Moving both dates in the calendar gives the second item the same value, 3307, for both
    // inizio and fine.
    spostato[1].inizio = spostato[1].fine = 3307;
    // Dropping the DESCRIPTION line empties r2, and the new CONTACT value becomes tel.
    ritoccato[0].r1 = "Fix the boiler today", ritoccato[0].r2 = "", ritoccato[0].tel = "+39 055 999";
    ribattezzato[1].r1 = "Caff\xe8";
    // clang-format off
    const Caso casi[] = {
        {"completed in a to-do program", cambia(ics, "STATUS:", "STATUS:COMPLETED"), completato},
        {"moved in a calendar program", cambia(cambia(ics, "DTSTART;VALUE=DATE:20261124", "DTSTART;VALUE=DATE:20270120"),
                                               "DTEND;VALUE=DATE:20261127", "DTEND;VALUE=DATE:20270121"), spostato},
        {"retitled, and the contact changed", cambia(cambia(cambia(ics, "SUMMARY:", "SUMMARY:Fix the boiler today"),
                                                            "DESCRIPTION:", ""), "CONTACT:", "CONTACT:+39 055 999"),
         ritoccato},
        {"every X-NUBO property dropped", senzanubo(ics), prima},
        {"dropped, and the note retitled", cambia(senzanubo(ics), "SUMMARY:Caf", "SUMMARY:Caff\xc3\xa8"), ribattezzato},
    };
    // clang-format on
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The sheet is reset for each case, so every case starts from prima and not from the
        // previous case's result.
        foglio(1, prima);
        scrivifuori("b.ics", c.ics);
        ASSERT_EQ(comando({"--import-ics", fuori("b.ics"), "--sheet", "1"}), 0) << errore();
        // Both items are updated and none is added in every case, including when all X-NUBO lines
        // are gone, so each component still finds its own item.
        EXPECT_EQ(detto(), "sheet 1: 0 added, 2 updated, 0 skipped\n");
        EXPECT_EQ(letto(1), c.dopo);
    }
}

TEST_F(Ics, ComponentsAlikeComeBackOneItemEach) {
    // Two to-dos alike but for their row, and one alike in all: without a UID, or all with one.
    const std::string a = "SUMMARY:Call\r\nDUE;VALUE=DATE:20261215\r\nX-NUBO-ROW:70\r\n";
    const std::string b = "SUMMARY:Call\r\nDUE;VALUE=DATE:20261215\r\nX-NUBO-ROW:270\r\n";
    // Runs twice: once with to-dos that have no UID, once with all four sharing the UID "same".
    // Either way, each component must become an item of its own.
    for (const std::string uid : {"", "UID:same\r\n"}) {
        SCOPED_TRACE(uid.empty() ? "no UID" : "one UID");
        foglio(1, {});
        const auto todo = [&](const std::string& corpo) { return "BEGIN:VTODO\r\n" + uid + corpo + "END:VTODO\r\n"; };
        // The order a, b, a, b makes two pairs of identical components.
        ASSERT_EQ(importa(calendario(todo(a) + todo(b) + todo(a) + todo(b))), 0) << errore();
        EXPECT_EQ(detto(), "sheet 1: 4 added, 0 updated, 0 skipped\n");
        const std::vector<Item> prima = letto(1);
        ASSERT_EQ(prima.size(), 4u);

        ASSERT_EQ(comando({"--export-ics", fuori("out.ics"), "--sheet", "1"}), 0) << errore();
        const std::string out = leggifuori("out.ics");
        size_t n = 0;
        for (size_t p = out.find("BEGIN:VTODO"); p != std::string::npos; p = out.find("BEGIN:VTODO", p + 1)) n++;
        // The export must still hold four to-dos, none merged with another.
        EXPECT_EQ(n, 4u) << out;
        scrivifuori("in.ics", out);
        ASSERT_EQ(comando({"--import-ics", fuori("in.ics"), "--sheet", "1"}), 0) << errore();
        // Importing the export again updates all four and adds none, so each exported to-do is
        // matched to exactly one of the items.
        EXPECT_EQ(detto(), "sheet 1: 0 added, 4 updated, 0 skipped\n");
        EXPECT_EQ(letto(1), prima);
    }
}

}  // namespace
}  // namespace nubo
