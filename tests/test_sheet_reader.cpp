// Reading a sheet that is not shown: it must see exactly the items a load would, and leave the
// item table, the save state and the files alone.
#include <gtest/gtest.h>

#include "schedule/sheetreader.h"
#include "tests/sheet_helpers.h"

namespace nubo {
namespace {

// Copies a Voce into an Item in the order the table uses: the six number fields, the phone, then
// the five text lines righe[0] to righe[4].
Item comeitem(const Voce& v) {
    const Campidati& d = v.dati;
    const std::string* r = v.testi.righe;
    return Item{d.giornoinizio, d.giornofine, d.verticale, d.stato, d.link, d.tag,
                d.telefono,     r[0],         r[1],        r[2],    r[3],   r[4]};
}

// Reads sheet n with leggifoglio, which never loads it into the table, and turns each Voce into an
// Item for comparison.
std::vector<Item> letti(int n) {
    std::vector<Item> out;
    for (const Voce& v : leggifoglio(n)) out.push_back(comeitem(v));
    return out;
}

struct Coppia {
    const char* nome;
    std::string dati, testi;
};

// Each pair is both loaded as sheet 2 and read with leggifoglio, and the two results must be equal
// field by field, whatever the line ends, padding or odd fields.
TEST_F(Sheet, TheReaderSeesWhatALoadPutsInTheTable) {
    // clang-format off
    const Coppia casi[] = {
        {"as Nubo writes them", "2900|2901|284|1|-1|0|555 0100\r\n2901|2903|326|2|0|3|\r\n",
         "Fix the boiler|Room 4|||\r\nBuy valves||||\r\n"},
        {"odd fields", "10|20\r\n  7| +8|-9|3|-1|2|tel\r\n1|2|3|257|4|-1|x|y\r\n",
         "whole line\r\na|b\r\na|b|c|d|e|f\r\n"},
        {"LF alone", "1|2|3|1|-1|0|a\n4|5|3|1|-1|0|b\n", "x||||\ny||||\n"},
        {"CR alone", "1|2|3|1|-1|0|a\r4|5|3|1|-1|0|b\r", "x||||\ry||||\r"},
        {"byte-order mark and padding", "\xEF\xBB\xBF" "7|8|3|1|-1|0|\r\n\r\r", "\xEF\xBB\xBF" "z||||\r\n"},
        {"Latin-1", "1|2|3|1|-1|0|\xE9\r\n", "\xC9T\xC9||||\xFF\r\n"},
    };
    // clang-format on
    for (const Coppia& c : casi) {
        SCOPED_TRACE(c.nome);
        writefile("data12.sch", c.dati);
        writefile("datat12.sch", c.testi);
        reload(2);
        EXPECT_EQ(letti(2), table());
        // A non-empty table keeps the comparison from passing on two empty results.
        EXPECT_FALSE(table().empty());
    }
}

// The file holds capacita + 5 items; the reader keeps only the first capacita of them.
TEST_F(Sheet, TheReaderTakesTheFirstItemsATableHolds) {
    std::string dati, testi;
    for (int i = 0; i < capacita + 5; i++) {
        dati += std::to_string(i) + "|" + std::to_string(i) + "|3|1|-1|0|\r\n";
        testi += "item " + std::to_string(i) + "||||\r\n";
    }
    writefile("data12.sch", dati);
    writefile("datat12.sch", testi);
    const std::vector<Voce> voci = leggifoglio(2);
    ASSERT_EQ(voci.size(), static_cast<size_t>(capacita));
    // Line i holds "item i", so the last one kept is number capacita - 1, which is "item 999"
    // here.
    EXPECT_EQ(voci.back().testi.righe[0], "item 999");
}

// A pair whose line counts differ, a missing pair and a folder in place of the text file all read
// as no items, where a load would refuse them.
TEST_F(Sheet, ASheetALoadWouldNotShowReadsAsNoItems) {
    const Coppia casi[] = {
        {"the two files disagree", "1|2|3|1|-1|0|\r\n4|5|3|1|-1|0|\r\n", "x||||\r\n"},
        {"no files", "", ""},
    };
    for (const Coppia& c : casi) {
        SCOPED_TRACE(c.nome);
        // A fresh folder per case, so the "no files" case really has none.
        freshfolder();
        if (!c.dati.empty()) writefile("data12.sch", c.dati);
        if (!c.testi.empty()) writefile("datat12.sch", c.testi);
        EXPECT_TRUE(leggifoglio(2).empty());
    }
    freshfolder();
    writefile("data12.sch", "1|2|3|1|-1|0|\r\n");
    std::filesystem::create_directories(file("datat12.sch"));  // not a file at all
    EXPECT_TRUE(leggifoglio(2).empty());
}

// Sheet 1 is loaded with an unsaved change while sheet 2 is read; the table, the change and sheet
// 2's files must all stay as they were.
TEST_F(Sheet, ReadingAnotherSheetLeavesTheShownOneAndItsSaveAlone) {
    writefile("data12.sch", "5|6|3|1|-1|0|\r\n");
    writefile("datat12.sch", "two||||\r\n");
    const std::vector<Item> uno = {{2900, 2901, 284, 1, -1, 0, "", "one", "", "", "", ""}};
    settable(uno);
    salva();
    reload(1);
    verticale[0] = 500;  // a drag, not saved yet
    const std::string files = readfile("data12.sch") + readfile("datat12.sch");
    ASSERT_EQ(letti(2).size(), 1u);
    EXPECT_EQ(indice, 1);
    EXPECT_EQ(verticale[0], 500);
    EXPECT_EQ(readfile("data12.sch") + readfile("datat12.sch"), files);
    // The save still finds its own files as it left them: no conflict, no reload.
    const Salvataggio s = salva();
    EXPECT_EQ(s.esito, Esito::salvato);
    EXPECT_TRUE(s.avvisi.empty());
    EXPECT_EQ(readfile("data11.sch"), "2900|2901|500|1|-1|0|\r\n");
}

}  // namespace
}  // namespace nubo
