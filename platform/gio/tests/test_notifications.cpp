// notes::show, outcome, drop, clicked and onnews on a real session bus, in the sessions ctest and
// with_session.sh make for them (see CMakeLists.txt): a show returns at once; where no bus or no
// service answers, its outcome is a failure in bounded time and nothing crashes; the tests' own
// service (tests/notifications/server.py) records what it is shown, may be slow or stop
// answering, and sends the clicks a user would make.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <dlfcn.h>

#include "platform/notifications.h"
#include "tests/caldav/child.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

std::atomic<int> wakes{0};
void countwake() { wakes++; }

// Waits until `wake` has been called `n` times since the count was reset; false after 5 s.
bool woken(int n) {
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
    while (wakes < n && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return wakes >= n;
}

// Hands a notification and waits for its outcome: whether it was shown.
bool shows(const std::string& title, const std::string& body) {
    notes::show(title, body);
    return notes::outcome(15000) == notes::Outcome::shown;
}

TEST(NoNotificationService, NothingShownAtOnceAndNoClick) {
    notes::onnews(countwake);
    const Clock::time_point start = Clock::now();
    EXPECT_FALSE(shows("Nubo", "2 items start today"));
    EXPECT_FALSE(shows("Nubo", "tried again")) << "the second show tries anew";
    EXPECT_EQ(notes::outcome(0), notes::Outcome::none);
    EXPECT_FALSE(notes::clicked());
    // Far below the wait for a service that hangs: nothing here waited for one.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
}

TEST(NoSessionBus, NothingIsLoaded) {
    EXPECT_FALSE(shows("Nubo", "2 items start today"));
    EXPECT_EQ(dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_NOLOAD), nullptr) << "GIO was loaded without a bus";
}

// A bus that takes the connection and never answers it, as one that is stopped would.
TEST(HungBus, IsGivenUpAndTheProcessStillEnds) {
    char folder[] = "/tmp/nubo-hung-bus-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/bus";
    int listening = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    path.copy(where.sun_path, sizeof where.sun_path - 1);
    ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&where), sizeof where), 0);
    ASSERT_EQ(listen(listening, 4), 0);
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + path).c_str(), 1);
    for (int attempt = 0; attempt < 2; attempt++) {
        SCOPED_TRACE(attempt);
        const Clock::time_point start = Clock::now();
        notes::show("Nubo", "2 items start today");
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(1)) << "the show waited for the bus";
        EXPECT_EQ(notes::outcome(10000), notes::Outcome::failed);
        const auto took = Clock::now() - start;
        EXPECT_GT(took, std::chrono::seconds(4)) << "the bus answered?";
        EXPECT_LT(took, std::chrono::seconds(8));
    }
    // The connection's thread still waits in GIO; the process ends all the same (ctest's time-out
    // would say otherwise).
    close(listening);
    fs::remove_all(folder);
}

// The tests' own service, started afresh for each test in the session's bus; its records are
// compared with what Python's json.dumps writes.
class NotificationServer : public ::testing::Test {
protected:
    void SetUp() override {
        notes::onnews(countwake);
        notes::clicked();
        char made[] = "/tmp/nubo-notes-XXXXXX";
        ASSERT_NE(mkdtemp(made), nullptr);
        folder = made;
        ASSERT_NO_FATAL_FAILURE(start({}));
    }
    void TearDown() override {
        server.reset();
        fs::remove_all(folder);
    }

    // (Re)starts the service with these options (server.py --markup, --refuse, --slow=S,
    // --answer=N), its record empty.
    void start(const std::vector<std::string>& options) {
        server.reset();  // its bus name is free once it has ended
        record = folder + "/shown.jsonl";
        fs::remove(record);
        std::vector<std::string> argv = {"/usr/bin/python3", NUBO_NOTIFICATION_SERVER, record};
        argv.insert(argv.end(), options.begin(), options.end());
        server = std::make_unique<caldavtest::Child>(argv);
        std::optional<std::string> line = server->readline(15000);
        ASSERT_EQ(line.value_or("(nothing)"), "ready") << "server.py did not start; see its lines above";
    }

    std::vector<std::string> shown() const {
        std::vector<std::string> lines;
        std::ifstream in(record);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // Asks the service to send a signal, by a method of its test interface; it has when this returns.
    static void ask(const std::string& method) {
        std::string command =
            "dbus-send --session --print-reply --reply-timeout=5000 --dest=org.freedesktop.Notifications "
            "/org/freedesktop/Notifications io.github.nubo.TestNotifications." +
            method + " >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    std::string folder, record;
    std::unique_ptr<caldavtest::Child> server;
};

// A text as json.dumps(ensure_ascii=False) writes it; the texts here hold no other control
// characters than line breaks and tabs.
std::string json(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The service's record of a Notify from Nubo: its icon and desktop entry are the package's, its
// one action the click on it, and it stays until the service takes it away.
std::string notified(int id, const std::string& summary, const std::string& body) {
    return "{\"id\": " + std::to_string(id) +
           ", \"app_name\": \"Nubo\", \"replaces_id\": 0, \"app_icon\": \"io.github.nubo.Nubo\", \"summary\": " +
           json(summary) + ", \"body\": " + json(body) +
           ", \"actions\": [\"default\", \"Nubo\"], \"hints\": {\"desktop-entry\": \"io.github.nubo.Nubo\"}, "
           "\"expire_timeout\": -1}";
}

TEST_F(NotificationServer, ShowsItsTextsInUtf8) {
    struct Case {
        std::string title, body;    // 8-bit, as the program has them
        std::string summary, text;  // UTF-8, as the service gets them
    };
    // clang-format off
    const Case cases[] = {
        {"Nubo", "2 items start today", "Nubo", "2 items start today"},
        {"Caff\xe8 alle 8", "Perch\xe9 \xe0 pi\xf9", "Caff\xc3\xa8 alle 8", "Perch\xc3\xa9 \xc3\xa0 pi\xc3\xb9"},
        {"\xa0\xa9\xbf\xd7", "\xdf\xf7\xff\x80\x9f", "\xc2\xa0\xc2\xa9\xc2\xbf\xc3\x97",
         "\xc3\x9f\xc3\xb7\xc3\xbf\xc2\x80\xc2\x9f"},
        {"Q&A <today>", "Tom & Jerry <b>\"x\"", "Q&A <today>", "Tom & Jerry <b>\"x\""},
        {"two\nlines", "first\r\nsecond\tthird\\", "two\nlines", "first\nsecond\tthird\\"},
        {std::string("a\0b\x01\x1f\x7f", 6), "bell\a", "ab", "bell"},
        {"", "", "", ""},
    };
    // clang-format on
    std::vector<std::string> expected;
    wakes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.summary);
        EXPECT_TRUE(shows(c.title, c.body));
        expected.push_back(notified(static_cast<int>(expected.size()) + 1, c.summary, c.text));
    }
    EXPECT_EQ(shown(), expected);
    EXPECT_FALSE(notes::clicked());
    EXPECT_EQ(wakes, static_cast<int>(expected.size())) << "a wake for each outcome, none for a click";
}

TEST_F(NotificationServer, EscapesTheBodyWhereTheServiceReadsMarkup) {
    ASSERT_NO_FATAL_FAILURE(start({"--markup"}));
    ASSERT_TRUE(shows("Q&A <today>", "Tom & Jerry <b>caff\xe8</b> &amp;"));
    // The summary is never markup.
    EXPECT_EQ(shown(), std::vector<std::string>{
                           notified(1, "Q&A <today>", "Tom &amp; Jerry &lt;b&gt;caff\xc3\xa8&lt;/b&gt; &amp;amp;")});
}

TEST_F(NotificationServer, AClickOnANotificationShownIsTakenOnce) {
    ASSERT_TRUE(shows("Nubo", "first"));
    ASSERT_TRUE(shows("Nubo", "second"));
    wakes = 0;
    EXPECT_FALSE(notes::clicked());
    ASSERT_NO_FATAL_FAILURE(ask("Invoke uint32:1 string:default"));
    ASSERT_TRUE(woken(1)) << "no wake within 5 s";
    EXPECT_TRUE(notes::clicked());
    EXPECT_FALSE(notes::clicked()) << "taken once";
    // A notification stays clickable until the service closes it.
    ASSERT_NO_FATAL_FAILURE(ask("Invoke uint32:2 string:default"));
    ASSERT_NO_FATAL_FAILURE(ask("Invoke uint32:1 string:default"));
    ASSERT_TRUE(woken(3));
    EXPECT_TRUE(notes::clicked());
    EXPECT_FALSE(notes::clicked()) << "two clicks since the last call are one";
}

// Signals that are no click on a notification of ours. Each case is followed by a click on the
// second notification shown, from the same service, which arrives after it: once that has woken
// the program, the case's signals have been taken too.
TEST_F(NotificationServer, OtherSignalsAreNoClick) {
    const std::string signal =
        "dbus-send --session --type=signal /org/freedesktop/Notifications org.freedesktop.Notifications.";
    struct Case {
        std::string what;
        std::vector<std::string> asks;  // of the service; or a signal sent by another program
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"another action", {"Invoke uint32:1 string:snooze"}},
        {"a notification of another program", {"Invoke uint32:7 string:default"}},
        {"a notification closed", {"Close uint32:1 uint32:2", "Invoke uint32:1 string:default"}},
        {"a click sent by a program that is not the service", {"signal ActionInvoked uint32:1 string:default"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(start({}));
        ASSERT_TRUE(shows("Nubo", "first"));
        ASSERT_TRUE(shows("Nubo", "second"));
        wakes = 0;
        for (const std::string& a : c.asks) {
            if (a.rfind("signal ", 0) == 0) {
                ASSERT_EQ(std::system((signal + a.substr(7)).c_str()), 0);
            } else {
                ASSERT_NO_FATAL_FAILURE(ask(a));
            }
        }
        ASSERT_NO_FATAL_FAILURE(ask("Invoke uint32:2 string:default"));
        ASSERT_TRUE(woken(1));
        EXPECT_EQ(wakes, 1);
        EXPECT_TRUE(notes::clicked());
        EXPECT_FALSE(notes::clicked());
    }
}

TEST_F(NotificationServer, AServiceStartedAgainNumbersAfresh) {
    for (const char* text : {"first", "second"}) ASSERT_TRUE(shows("Nubo", text));
    ASSERT_NO_FATAL_FAILURE(start({}));
    ASSERT_TRUE(shows("Nubo", "shown by the new one"));
    wakes = 0;
    // Its id 2 is another program's notification, or none; its id 1 is ours.
    ASSERT_NO_FATAL_FAILURE(ask("Invoke uint32:2 string:default"));
    ASSERT_NO_FATAL_FAILURE(ask("Invoke uint32:1 string:default"));
    ASSERT_TRUE(woken(1));
    EXPECT_EQ(wakes, 1);
    EXPECT_TRUE(notes::clicked());
    EXPECT_EQ(shown(), std::vector<std::string>{notified(1, "Nubo", "shown by the new one")});
}

TEST_F(NotificationServer, ARefusalIsNoNotification) {
    ASSERT_NO_FATAL_FAILURE(start({"--refuse"}));
    const Clock::time_point start = Clock::now();
    EXPECT_FALSE(shows("Nubo", "2 items start today"));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(shown(), std::vector<std::string>{});
}

TEST_F(NotificationServer, AServiceThatHangsIsGivenUp) {
    ASSERT_TRUE(shows("Nubo", "first"));
    ASSERT_EQ(kill(server->process(), SIGSTOP), 0);
    const Clock::time_point start = Clock::now();
    const bool shownwhilestopped = shows("Nubo", "while stopped");
    const auto took = Clock::now() - start;
    kill(server->process(), SIGCONT);
    EXPECT_FALSE(shownwhilestopped);
    EXPECT_GT(took, std::chrono::seconds(4)) << "the service answered while stopped?";
    EXPECT_LT(took, std::chrono::seconds(8));
    EXPECT_TRUE(shows("Nubo", "running again"));
    wakes = 0;
    ASSERT_NO_FATAL_FAILURE(ask("Invoke uint32:0 string:default"));
    EXPECT_TRUE(woken(1)) << "clicks are taken after the wait";
}

// A service that takes half a second over each call: the shows return at once, and the
// notifications arrive after, in order.
TEST_F(NotificationServer, ASlowServiceHoldsNoShow) {
    ASSERT_NO_FATAL_FAILURE(start({"--slow=0.5"}));
    const Clock::time_point start = Clock::now();
    for (int n = 1; n <= 4; n++) notes::show("Nubo", "alarm " + std::to_string(n));
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500)) << "a show waited for the service";
    EXPECT_EQ(notes::outcome(0), notes::Outcome::waiting);
    std::vector<std::string> expected;
    for (int n = 1; n <= 4; n++) {
        EXPECT_EQ(notes::outcome(15000), notes::Outcome::shown) << n;
        expected.push_back(notified(n, "Nubo", "alarm " + std::to_string(n)));
    }
    EXPECT_EQ(notes::outcome(0), notes::Outcome::none);
    EXPECT_EQ(shown(), expected);
}

// A service that shows two and then answers no more: the third fails in its own bounded wait, the
// two before it are shown.
TEST_F(NotificationServer, AServiceThatStopsAnsweringFailsInTurn) {
    ASSERT_NO_FATAL_FAILURE(start({"--answer=2"}));
    for (const char* text : {"first", "second", "third"}) notes::show("Nubo", text);
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(notes::outcome(15000), notes::Outcome::shown);
    EXPECT_EQ(notes::outcome(15000), notes::Outcome::shown);
    EXPECT_EQ(notes::outcome(15000), notes::Outcome::failed);
    const auto took = Clock::now() - start;
    EXPECT_GT(took, std::chrono::seconds(4)) << "the service answered the third?";
    EXPECT_LT(took, std::chrono::seconds(8));
    EXPECT_EQ(shown(), (std::vector<std::string>{notified(1, "Nubo", "first"), notified(2, "Nubo", "second")}));
}

// What is dropped before it is sent never is; the one under way is shown and has its outcome.
TEST_F(NotificationServer, ADropSendsNoMore) {
    ASSERT_NO_FATAL_FAILURE(start({"--slow=0.5"}));
    for (const char* text : {"under way", "never sent", "nor this"}) notes::show("Nubo", text);
    // The first is taken at once; the service takes a second over it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    notes::drop();
    EXPECT_EQ(notes::outcome(15000), notes::Outcome::shown);
    EXPECT_EQ(notes::outcome(0), notes::Outcome::none);
    EXPECT_TRUE(shows("Nubo", "after"));
    EXPECT_EQ(shown(), (std::vector<std::string>{notified(1, "Nubo", "under way"), notified(2, "Nubo", "after")}));
}

// A bus of the test's own at a fixed address, ended and started again with the service on it:
// the closed connection is dropped and a new one made.
TEST(BusStartedAgain, IsConnectedAgain) {
    char made[] = "/tmp/nubo-notes-bus-XXXXXX";
    ASSERT_NE(mkdtemp(made), nullptr);
    const std::string folder = made, socket = folder + "/bus", conf = folder + "/bus.conf";
    std::ofstream(conf) << "<busconfig><type>session</type><listen>unix:path=" << socket
                        << "</listen><policy context='default'><allow send_destination='*' eavesdrop='true'/>"
                           "<allow eavesdrop='true'/><allow own='*'/></policy></busconfig>\n";
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + socket).c_str(), 1);
    const std::vector<std::string> daemon = {"/usr/bin/dbus-daemon", "--nofork", "--print-address",
                                             "--config-file=" + conf};
    const std::vector<std::string> service = {"/usr/bin/python3", NUBO_NOTIFICATION_SERVER, folder + "/shown.jsonl"};
    notes::onnews(countwake);
    for (int round = 0; round < 2; round++) {
        SCOPED_TRACE(round);
        fs::remove(socket);
        caldavtest::Child bus(daemon);
        ASSERT_TRUE(bus.readline(10000).has_value()) << "dbus-daemon did not start";
        {
            caldavtest::Child server(service);
            ASSERT_EQ(server.readline(15000).value_or("(nothing)"), "ready");
            // The connection's thread may take a moment to see that the last bus has gone.
            bool shown = false;
            for (int attempt = 0; attempt < 50 && !shown; attempt++) {
                shown = shows("Nubo", "on bus " + std::to_string(round));
                if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            ASSERT_TRUE(shown);
            wakes = 0;
            ASSERT_EQ(std::system("dbus-send --session --print-reply --dest=org.freedesktop.Notifications "
                                  "/org/freedesktop/Notifications io.github.nubo.TestNotifications.Invoke "
                                  "uint32:0 string:default >/dev/null"),
                      0);
            ASSERT_TRUE(woken(1));
            EXPECT_TRUE(notes::clicked());
        }
        // The bus ends (its Child's end) with the connection open.
    }
    const Clock::time_point start = Clock::now();
    EXPECT_FALSE(shows("Nubo", "no bus now"));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
    fs::remove_all(folder);
}

}  // namespace
