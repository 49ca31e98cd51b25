// The fake password store the sync's tests run on: what is set or stored is found again, apart for
// each address and user, and a stopped service finds and keeps nothing, as the real one does.
#include <gtest/gtest.h>

#include "platform/secrets.h"
#include "tests/fake_secrets/fake_secrets.h"

namespace {

TEST(FakeSecrets, SetStoreAndLookup) {
    fakesecrets::clear();
    const std::string url = "https://dav.example.org/nubo/";
    EXPECT_EQ(secrets::lookup(url, "nubo"), std::nullopt);
    fakesecrets::set(url, "nubo", "set");
    EXPECT_EQ(secrets::lookup(url, "nubo"), "set");
    EXPECT_TRUE(secrets::store(url, "nubo", "stored"));
    EXPECT_TRUE(secrets::store(url, "rossi", ""));
    EXPECT_EQ(secrets::lookup(url, "nubo"), "stored");
    EXPECT_EQ(secrets::lookup(url, "rossi"), "");
    EXPECT_EQ(secrets::lookup(url + "x", "nubo"), std::nullopt);
    fakesecrets::clear();
    EXPECT_EQ(secrets::lookup(url, "nubo"), std::nullopt);
}

TEST(FakeSecrets, NoServiceRunning) {
    fakesecrets::clear();
    const std::string url = "https://dav.example.org/nubo/";
    fakesecrets::set(url, "nubo", "pw");
    fakesecrets::setrunning(false);
    EXPECT_EQ(secrets::lookup(url, "nubo"), std::nullopt);
    EXPECT_FALSE(secrets::store(url, "nubo", "new"));
    fakesecrets::setrunning(true);
    EXPECT_EQ(secrets::lookup(url, "nubo"), "pw") << "nothing was kept while it did not run";
    fakesecrets::setrunning(false);
    fakesecrets::clear();
    EXPECT_TRUE(secrets::store(url, "nubo", "new")) << "clear starts the service again";
}

}  // namespace
