// notes::show, outcome, drop, clicked and onnews on GIO's D-Bus client, loaded at the first
// notification sent. Nothing is loaded while no session bus can be reached
// (platform/session_bus.h), so GLib neither starts nor launches a bus of its own. The
// notifications handed wait in a queue; a thread of their own sends them one after another, each
// given at most kwaitms for the connection and the service's answers, so a hung bus or service
// holds no caller. The connection is made, and the service's signals are taken, on another thread
// with its own main loop, for as long as the connection lasts; one that failed or closed is made
// again for the next notification. What the threads share lives in atomics and in one object that
// is never freed: they may run on while the process ends.
#include "platform/notifications.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "platform/gio/gio_library.h"
#include "platform/session_bus.h"

namespace {

using giobackend::Error;
using giobackend::GioLibrary;
using Clock = std::chrono::steady_clock;

constexpr int kwaitms = 5000;
constexpr const char* kservice = "org.freedesktop.Notifications";
constexpr const char* kpath = "/org/freedesktop/Notifications";
constexpr const char* kinterface = "org.freedesktop.Notifications";
// The name the package installs its icon and desktop entry under (packaging/).
constexpr const char* kappid = "io.github.nubo.Nubo";
// Ids kept, the newest, for services that never say that a notification closed.
constexpr std::size_t kremembered = 64;

// A notification this process showed: its id, given by the service's process of that unique bus
// name (a service started again numbers its notifications afresh).
struct Shown {
    std::string owner;
    std::uint32_t id;
    bool operator==(const Shown&) const = default;
};

// A notification handed, to be sent on the bus found when it was.
struct Handed {
    std::string address, title, body;
};

// The connection and the notifications shown on it; the notifications handed and their outcomes.
struct Link {
    std::mutex guard;
    std::condition_variable changed;
    enum { none, connecting, connected } state = none;
    void* connection = nullptr;  // while connected: the thread's reference
    std::deque<Shown> shown;     // not yet closed
    std::deque<Handed> queue;    // not sent yet
    std::deque<bool> outcomes;   // shown or not, of those sent whose outcome was not taken
    bool sending = false;        // one is being sent
    bool sender = false;         // the sending thread runs
};

Link& link() {
    static Link* const shared = new Link;  // never destroyed, see above
    return *shared;
}

std::atomic<bool> waiting{false};
std::atomic<void (*)()> waker{nullptr};

int left(Clock::time_point deadline) {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return ms > 0 ? static_cast<int>(ms) : 0;
}

void remember(const Shown& n) {
    Link& l = link();
    std::lock_guard<std::mutex> lock(l.guard);
    l.shown.push_back(n);
    if (l.shown.size() > kremembered) l.shown.pop_front();
}

void forget(const Shown& n) {
    Link& l = link();
    std::lock_guard<std::mutex> lock(l.guard);
    l.shown.erase(std::remove(l.shown.begin(), l.shown.end(), n), l.shown.end());
}

bool known(const Shown& n) {
    Link& l = link();
    std::lock_guard<std::mutex> lock(l.guard);
    return std::find(l.shown.begin(), l.shown.end(), n) != l.shown.end();
}

// The service's signals, on the connection's thread; `sender` is the unique name of the process
// that sent them. Arguments of another type than the interface's are ignored: GVariant would
// refuse to read them.
void onsignal(void*, const char* sender, const char*, const char*, const char* name, void* arguments, void*) {
    const GioLibrary* g = giobackend::giolibrary();
    const std::string type = g->varianttype(arguments);
    Shown n{sender ? sender : "", 0};
    if (std::strcmp(name, "ActionInvoked") == 0 && type == "(us)") {
        const char* action = nullptr;
        g->variantget(arguments, "(u&s)", &n.id, &action);
        if (std::strcmp(action, "default") != 0 || !known(n)) return;
        waiting = true;
        if (void (*wake)() = waker.load()) wake();
    } else if (std::strcmp(name, "NotificationClosed") == 0 && type == "(uu)") {
        std::uint32_t reason = 0;
        g->variantget(arguments, "(uu)", &n.id, &reason);
        forget(n);
    }
}

void onclosed(void*, int, Error*, void* loop) { giobackend::giolibrary()->loopquit(loop); }

// The connection's thread: connects, says how that went, then takes signals until the bus closes.
void serve(const GioLibrary* g, std::string address) {
    Link& l = link();
    void* context = g->contextnew();
    g->contextpush(context);  // the signals subscribed below are dispatched in it
    Error* error = nullptr;
    void* connection = g->connectionnew(address.c_str(), giobackend::kclientofbus, nullptr, nullptr, &error);
    void* loop = nullptr;
    if (connection) {
        loop = g->loopnew(context, 0);
        g->signalsubscribe(connection, kservice, kinterface, nullptr, kpath, nullptr, 0, onsignal, nullptr, nullptr);
        g->signalconnect(connection, "closed", reinterpret_cast<void (*)()>(onclosed), loop, nullptr, 0);
    } else {
        std::fprintf(stderr, "nubo notifications: cannot connect to the session bus at %s: %s\n", address.c_str(),
                     error ? error->message : "no reason given");
    }
    if (error) g->errorfree(error);
    {
        std::lock_guard<std::mutex> lock(l.guard);
        l.state = connection ? Link::connected : Link::none;
        l.connection = connection;
        l.shown.clear();
    }
    l.changed.notify_all();
    if (connection) {
        g->looprun(loop);
        {
            std::lock_guard<std::mutex> lock(l.guard);
            l.state = Link::none;
            l.connection = nullptr;
            l.shown.clear();
        }
        g->loopunref(loop);
        g->objectunref(connection);
    }
    g->contextpop(context);
    g->contextunref(context);
}

// A reference to the connection, made now by a new thread if there is none; nullptr when it is not
// there by `deadline`.
void* connection(const GioLibrary* g, const std::string& address, Clock::time_point deadline) {
    Link& l = link();
    std::unique_lock<std::mutex> lock(l.guard);
    if (l.state == Link::none) {
        try {
            std::thread(serve, g, address).detach();
        } catch (const std::system_error&) {
            return nullptr;
        }
        l.state = Link::connecting;
    }
    if (!l.changed.wait_until(lock, deadline, [&] { return l.state != Link::connecting; })) {
        std::fprintf(stderr, "nubo notifications: the session bus did not answer within %d ms\n", kwaitms);
        return nullptr;
    }
    return l.state == Link::connected ? g->objectref(l.connection) : nullptr;
}

// Who answers a method: the notification service, or the bus itself.
struct Object {
    const char *name, *path, *interface;
};
constexpr Object kserviceobject{kservice, kpath, kinterface};
constexpr Object kbus{"org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus"};

// A method call, which takes `arguments`; its answer of type `replytype`, or nullptr (and a line on
// standard error) when there is none by `deadline`.
void* call(const GioLibrary* g, void* connection, const Object& to, const char* method, void* arguments,
           const char* replytype, Clock::time_point deadline) {
    Error* error = nullptr;
    // At least 1 ms: a call that is made takes its floating arguments.
    void* reply = g->callsync(connection, to.name, to.path, to.interface, method, arguments, replytype, 0,
                              std::max(1, left(deadline)), nullptr, &error);
    if (!reply) std::fprintf(stderr, "nubo notifications: %s: %s\n", method, error ? error->message : "no answer");
    if (error) g->errorfree(error);
    return reply;
}

// The unique bus name of the process that owns the service's name now (the one that answered a
// moment ago), which will send the signals of what it shows; nullopt when none does.
std::optional<std::string> owner(const GioLibrary* g, void* connection, Clock::time_point deadline) {
    void* reply = call(g, connection, kbus, "GetNameOwner", g->variantnew("(s)", kservice), "(s)", deadline);
    if (!reply) return std::nullopt;
    const char* name = nullptr;
    g->variantget(reply, "(&s)", &name);
    std::string unique = name;
    g->variantunref(reply);
    return unique;
}

// Whether the service reads the body as markup; nullopt when it does not answer (it is missing,
// hung or broken: a notification would not get through either).
std::optional<bool> readsmarkup(const GioLibrary* g, void* connection, Clock::time_point deadline) {
    void* reply = call(g, connection, kserviceobject, "GetCapabilities", nullptr, "(as)", deadline);
    if (!reply) return std::nullopt;
    const char** capabilities = nullptr;
    g->variantget(reply, "(^a&s)", &capabilities);
    bool markup = false;
    for (const char** c = capabilities; c && *c; c++) markup = markup || std::strcmp(*c, "body-markup") == 0;
    g->free(capabilities);
    g->variantunref(reply);
    return markup;
}

// An 8-bit text (each byte a Latin-1 character) as UTF-8, which D-Bus requires. Control characters
// but line breaks and tabs are left out; where the service reads markup, &, < and > are written as
// entities, so that a text shows as typed.
std::string utf8(const std::string& latin1, bool markup) {
    std::string out;
    out.reserve(latin1.size() + latin1.size() / 4);
    for (char ch : latin1) {
        auto b = static_cast<unsigned char>(ch);
        if ((b < 0x20 && b != '\n' && b != '\t') || b == 0x7F) continue;
        if (markup && b == '&') {
            out += "&amp;";
        } else if (markup && b == '<') {
            out += "&lt;";
        } else if (markup && b == '>') {
            out += "&gt;";
        } else if (b < 0x80) {
            out += ch;
        } else {
            out += static_cast<char>(0xC0 | (b >> 6));
            out += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return out;
}

// Notify: the id the service gave the notification, or nullopt.
std::optional<std::uint32_t> notify(const GioLibrary* g, void* connection, const std::string& summary,
                                    const std::string& body, Clock::time_point deadline) {
    // "default" is the click on the notification itself; few services show its label.
    const char* actions[] = {"default", "Nubo", nullptr};
    void* hints = g->variantnewparsed("{'desktop-entry': <%s>}", kappid);
    void* arguments = g->variantnew("(susss^as@a{sv}i)", "Nubo", std::uint32_t{0}, kappid, summary.c_str(),
                                    body.c_str(), actions, hints, -1);
    void* reply = call(g, connection, kserviceobject, "Notify", arguments, "(u)", deadline);
    if (!reply) return std::nullopt;
    std::uint32_t id = 0;
    g->variantget(reply, "(u)", &id);
    g->variantunref(reply);
    return id;
}

// What the service's process now answering was found to read, so that GetCapabilities is asked
// once, not before each notification: a service started again is asked again.
struct Service {
    std::string owner;
    bool markup = false;
};

// Shows one notification: whether the service took it, within kwaitms.
bool deliver(const GioLibrary* g, const std::string& address, Service& service, const std::string& title,
             const std::string& body) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kwaitms);
    void* bus = connection(g, address, deadline);
    if (!bus) return false;
    // The bus answers who owns the name; only a service not met before is asked what it reads.
    std::optional<std::string> from = service.owner.empty() ? std::nullopt : owner(g, bus, deadline);
    if (!from || *from != service.owner) {
        // GetCapabilities first: it starts the service where the bus starts it on demand.
        std::optional<bool> markup = readsmarkup(g, bus, deadline);
        from = markup ? owner(g, bus, deadline) : std::nullopt;
        service = from ? Service{*from, *markup} : Service{};
    }
    std::optional<std::uint32_t> id;
    if (from) id = notify(g, bus, utf8(title, false), utf8(body, service.markup), deadline);
    g->objectunref(bus);
    if (id) remember({*from, *id});
    return id.has_value();
}

// The sending thread: takes the notifications handed, in order, for the rest of the process.
void send() {
    Link& l = link();
    const GioLibrary* g = giobackend::giolibrary();
    if (!g) std::fprintf(stderr, "nubo notifications: libgio-2.0.so.0 cannot be loaded\n");
    Service service;
    std::unique_lock<std::mutex> lock(l.guard);
    for (;;) {
        l.changed.wait(lock, [&] { return !l.queue.empty(); });
        const Handed n = std::move(l.queue.front());
        l.queue.pop_front();
        l.sending = true;
        lock.unlock();
        const bool shown = g && !n.address.empty() && deliver(g, n.address, service, n.title, n.body);
        lock.lock();
        l.sending = false;
        l.outcomes.push_back(shown);
        // Woken before the outcome can be taken, so that a wake never comes after it.
        if (void (*wake)() = waker.load()) wake();
        l.changed.notify_all();
    }
}

}  // namespace

namespace notes {

void show(const std::string& title, const std::string& body) {
    Link& l = link();
    const std::string address = sessionbus::address();
    std::lock_guard<std::mutex> lock(l.guard);
    if (!address.empty() && !l.sender) {
        try {
            std::thread(send).detach();
            l.sender = true;
        } catch (const std::system_error&) {
            std::fprintf(stderr, "nubo notifications: no thread can be started to send them\n");
        }
    }
    // Without a bus, or the thread to reach it, the outcome is known at once (nothing was handed
    // before: no thread ran).
    if (l.sender) {
        l.queue.push_back({address, title, body});
    } else {
        l.outcomes.push_back(false);
    }
    l.changed.notify_all();
}

Outcome outcome(int waitms) {
    Link& l = link();
    std::unique_lock<std::mutex> lock(l.guard);
    const auto pending = [&] { return !l.queue.empty() || l.sending; };
    if (l.outcomes.empty() && waitms > 0)
        l.changed.wait_for(lock, std::chrono::milliseconds(waitms), [&] { return !l.outcomes.empty() || !pending(); });
    if (l.outcomes.empty()) return pending() ? Outcome::waiting : Outcome::none;
    const bool shown = l.outcomes.front();
    l.outcomes.pop_front();
    return shown ? Outcome::shown : Outcome::failed;
}

void drop() {
    Link& l = link();
    std::lock_guard<std::mutex> lock(l.guard);
    l.queue.clear();
    l.changed.notify_all();
}

bool clicked() { return waiting.exchange(false); }

void onnews(void (*wake)()) { waker = wake; }

}  // namespace notes
