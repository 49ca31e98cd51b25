// secrets::lookup and secrets::store on the real Secret Service, in the sessions with_session.sh
// and ctest make for them (see CMakeLists.txt): where no service runs they answer at once, and a
// GNOME keyring keeps what is stored, apart for each address and user.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>

#include "platform/secrets.h"

namespace {

TEST(NoSecretService, NothingFoundNothingKeptAtOnce) {
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(secrets::lookup("https://dav.example.org/nubo/", "nubo"), std::nullopt);
    EXPECT_FALSE(secrets::store("https://dav.example.org/nubo/", "nubo", "pw"));
    EXPECT_EQ(secrets::lookup("https://dav.example.org/nubo/", "nubo"), std::nullopt);
    // Far below the wait for a service that hangs: nothing here waited for one.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(Keyring, KeepsEachPasswordApart) {
    const std::string a = "https://dav.example.org/nubo/", b = "http://127.0.0.1:5232/nubo/";
    EXPECT_EQ(secrets::lookup(a, "nubo"), std::nullopt) << "a fresh keyring";
    ASSERT_TRUE(secrets::store(a, "nubo", "first"));
    ASSERT_TRUE(secrets::store(b, "nubo", "second"));
    ASSERT_TRUE(secrets::store(a, "rossi", "p\xc3\xa4ss w:rd\""));
    struct Case {
        std::string url, user;
        std::optional<std::string> password;
    };
    // clang-format off
    const Case cases[] = {
        {a, "nubo", "first"},
        {b, "nubo", "second"},
        {a, "rossi", "p\xc3\xa4ss w:rd\""},
        {b, "rossi", std::nullopt},
        {a + "x", "nubo", std::nullopt},
        {a, "nub", std::nullopt},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url + " " + c.user);
        EXPECT_EQ(secrets::lookup(c.url, c.user), c.password);
    }
}

TEST(Keyring, AStoreReplacesTheOldPassword) {
    const std::string url = "https://dav.example.org/nubo/";
    ASSERT_TRUE(secrets::store(url, "nubo", "old"));
    ASSERT_TRUE(secrets::store(url, "nubo", "new"));
    EXPECT_EQ(secrets::lookup(url, "nubo"), "new");
    ASSERT_TRUE(secrets::store(url, "nubo", ""));
    EXPECT_EQ(secrets::lookup(url, "nubo"), "");
}

TEST(Keyring, AServiceThatHangsIsGivenUp) {
    const char* keyring = std::getenv("NUBO_TEST_KEYRING_PID");
    ASSERT_NE(keyring, nullptr) << "run by with_session.sh keyring";
    const pid_t pid = std::atoi(keyring);
    const std::string url = "https://dav.example.org/nubo/";
    ASSERT_TRUE(secrets::store(url, "nubo", "pw"));
    ASSERT_EQ(kill(pid, SIGSTOP), 0);
    auto start = std::chrono::steady_clock::now();
    std::optional<std::string> found = secrets::lookup(url, "nubo");
    auto took = std::chrono::steady_clock::now() - start;
    kill(pid, SIGCONT);
    EXPECT_EQ(found, std::nullopt);
    // Given up well before D-Bus's own 25 s time-out would end the call.
    EXPECT_LT(took, std::chrono::seconds(23));
    EXPECT_GT(took, std::chrono::seconds(15)) << "the service answered while stopped?";
    EXPECT_EQ(secrets::lookup(url, "nubo"), "pw") << "the service runs again";
}

}  // namespace
