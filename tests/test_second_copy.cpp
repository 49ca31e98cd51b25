// A second Nubo on the same data folder must not save its stale items over the first one's.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <set>

#include "schedule/items.h"
#include "tests/fixture.h"

namespace nubo {
namespace {

TEST_F(Nubo, ASecondCopyOnTheSameFolderSaysSoAndWritesNothing) {
    makefolder();
    writefile("data11.sch", "1|2|3|1|-1|0|\r\n");
    writefile("datat11.sch", "mine||||\r\n");
    // The first copy, another process as far as the lock is concerned.
    int first = open((datafolder() + "/nubo.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(first, 0);
    ASSERT_EQ(flock(first, LOCK_EX | LOCK_NB), 0);

    try {
        startup();
        ADD_FAILURE() << "the second copy went on";
    } catch (const fake::Ended& e) {
        EXPECT_EQ(e.status, 1);
    }
    bool said = false;
    for (const fake::Call& c : fake::callsof("text")) said |= c.what == "ERROR 090";
    EXPECT_TRUE(said);
    ASSERT_FALSE(fake::errorlines().empty());
    EXPECT_NE(fake::errorlines().back().find("already running"), std::string::npos);
    EXPECT_EQ(readfile("datat11.sch"), "mine||||\r\n");
    EXPECT_FALSE(exists("datat11.sch.backup"));
    close(first);
}

TEST_F(Nubo, AFolderThatCannotBeLockedIsNeverWritten) {
    makefolder();
    writefile("data11.sch", "1|2|3|1|-1|0|\r\n");
    writefile("datat11.sch", "mine||||\r\n");
    std::filesystem::create_directory(file("nubo.lock"));  // no lock can be taken there
    writefile("data11.sch.new", "9|9|9|1|-1|0|\r\n");      // another copy's save in progress
    writefile("data11.sch.commit", "");
    startup();
    bool said = false;
    for (const fake::Call& c : fake::callsof("text")) said |= c.what == "ERROR 091";
    EXPECT_TRUE(said);
    verticale[0] = 400;
    fake::clearcalls();
    shutdown();
    said = false;
    for (const fake::Call& c : fake::callsof("text")) said |= c.what == "ERROR 091";
    EXPECT_TRUE(said) << "the refused save is shown";
    EXPECT_EQ(readfile("data11.sch"), "1|2|3|1|-1|0|\r\n");
    EXPECT_FALSE(exists("data11.sch.backup"));
    EXPECT_TRUE(exists("data11.sch.new") && exists("data11.sch.commit"));
}

TEST_F(Nubo, ADataFolderThatCannotBeUsedIsSaidSo) {
    std::filesystem::create_directories(fake::root());
    std::ofstream(datafolder()) << "not a folder";
    startup();
    std::set<std::string> said;
    for (const fake::Call& c : fake::callsof("text")) said.insert(c.what);
    EXPECT_TRUE(said.count("ERROR 091"));  // nothing will be saved
    EXPECT_TRUE(said.count("ERROR 083"));  // the sheet cannot be read
    shutdown();
    EXPECT_TRUE(std::filesystem::is_regular_file(datafolder()));
}

TEST_F(Nubo, ALockLeftByAnEndedCopyDoesNotCount) {
    makefolder();
    writefile("nubo.lock", "");  // a copy that crashed left its lock file
    startup();
    shutdown();
    EXPECT_TRUE(exists("data11.sch"));
}

}  // namespace
}  // namespace nubo
