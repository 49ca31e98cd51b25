// Sheet files as people and other programs leave them: other line ends, a byte-order mark,
// padding, NUL bytes, and things that are not files at all. None may change an item unseen.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/sheet_helpers.h"

namespace nubo {
namespace {

struct OddFile {
    const char* name;
    std::string data, text;
    std::vector<Item> want;
};

Item plain(int first, const std::string& tel, const std::string& r1) {
    return Item{first, first + 1, 3, 1, -1, 0, tel, r1, "", "", "", ""};
}

// Each case is loaded, checked, saved and loaded again, so an odd file must both read right and
// come back from Nubo's own save unchanged.
TEST_F(Sheet, OddButReadableFilesLoadWithoutChangingAnItem) {
    // clang-format off
    const OddFile cases[] = {
        {"CR alone ends a line", "1|2|3|1|-1|0|a\r4|5|3|1|-1|0|b\r", "x||||\ry||||\r",
         {plain(1, "a", "x"), Item{4, 5, 3, 1, -1, 0, "b", "y", "", "", "", ""}}},
        {"byte-order mark", "\xEF\xBB\xBF" "7|8|3|1|-1|0|\r\n", "\xEF\xBB\xBF" "z||||\r\n", {plain(7, "", "z")}},
        {"byte-order mark after a CR", "7|8|3|1|-1|0|\r\n", "\r\xEF\xBB\xBF" "z||||\r\n", {plain(7, "", "z")}},
        {"NUL inside a line", std::string("1|2|3|1|-1|0|a\0b\r\n", 19), std::string("x\0y||||\r\n", 9),
         {plain(1, std::string("a\0b", 3), std::string("x\0y", 3))}},
        {"CR and NUL padding after the last line", std::string("1|2|3|1|-1|0|\r\n\r\0\0", 19),
         std::string("x||||\r\n\0\0\r", 10), {plain(1, "", "x")}},
    };
    // clang-format on
    for (const OddFile& c : cases) {
        // SCOPED_TRACE puts the case name on every failure inside the loop, which is the only way
        // to tell the cases apart.
        SCOPED_TRACE(c.name);
        // A fresh folder per case keeps one case's files, backups or refusals from reaching the
        // next.
        freshfolder();
        writefile("data11.sch", c.data);
        writefile("datat11.sch", c.text);
        // Calls are cleared just before the load, so drew() sees only what this load drew.
        fake::clearcalls();
        reload();
        // ERROR 077 is what a pair that does not match draws; none of these files may be taken for
        // one.
        EXPECT_FALSE(drew("ERROR 077"));
        EXPECT_EQ(table(), c.want);
        // The save and second load prove the odd bytes are not carried into a form that reads
        // differently.
        salva();
        reload();
        EXPECT_EQ(table(), c.want) << "a save and a load changed it";
    }
}

struct NotAFile {
    const char* name;
    void (*make)(const std::string& at);
};

// Each odd kind of entry is tried in place of each of the two files in turn, while the other stays
// a normal one-line file.
TEST_F(Sheet, WhatIsNotARegularFileIsRefusedAndNeverTouched) {
    // clang-format off
    const NotAFile cases[] = {
        {"FIFO", [](const std::string& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }},
        {"link to a device", [](const std::string& at) { ASSERT_EQ(symlink("/dev/zero", at.c_str()), 0); }},
        {"folder", [](const std::string& at) { std::filesystem::create_directory(at); }},
        {"larger than any sheet", [](const std::string& at) {
             // A one-byte file is made first so that resize_file has a regular file to grow.
             std::ofstream(at).put('x');
             // 65u << 20 is 65 MiB (68157440 bytes), the size this case expects a load to refuse.
             std::filesystem::resize_file(at, 65u << 20);  // sparse: costs no disk
         }},
    };
    // clang-format on
    for (const char* victim : {"data11.sch", "datat11.sch"}) {
        for (const NotAFile& c : cases) {
            SCOPED_TRACE(std::string(victim) + ": " + c.name);
            freshfolder();
            writefile("data11.sch", "1|2|3|1|-1|0|\r\n");
            writefile("datat11.sch", "kept||||\r\n");
            // The normal file just written is removed first, because mkfifo, symlink and
            // create_directory cannot make their entry over an existing one.
            std::filesystem::remove(file(victim));
            c.make(file(victim));
            // symlink_status looks at the entry itself, not its target, so the link to /dev/zero
            // is recorded as a link and the later check proves the save did not replace it.
            const auto kind = std::filesystem::symlink_status(file(victim)).type();
            fake::clearcalls();
            reload();  // must neither block nor end Nubo with ERROR 077
            EXPECT_TRUE(drew("ERROR 083"));
            EXPECT_FALSE(drew("ERROR 077"));
            // No items are loaded from a refused pair, not even from the file that is still a
            // normal one.
            EXPECT_EQ(indice, 0);
            ASSERT_FALSE(fake::errorlines().empty());
            // The last error line must name the refused file, so the user can tell which of the
            // two is at fault.
            EXPECT_NE(fake::errorlines().back().find(victim), std::string::npos) << fake::errorlines().back();
            // The save after a refusal has items to write, so only the refusal itself can stop it
            // from touching the entry.
            settable({plain(9, "", "new")});
            salva();
            EXPECT_EQ(std::filesystem::symlink_status(file(victim)).type(), kind);
            EXPECT_FALSE(exists(std::string(victim) + ".backup"));
        }
    }
}

TEST_F(Sheet, ErrorLinesNamePathsAsTheyAreOnDisk) {
    settable({plain(1, "", "x")});
    fake::failwritesto("data11.sch.new");
    salva();
    ASSERT_FALSE(fake::errorlines().empty());
    // No backslash in the error line: the path is printed with the separators it has on disk.
    EXPECT_EQ(fake::errorlines().back().find('\\'), std::string::npos) << fake::errorlines().back();
}

}  // namespace
}  // namespace nubo
