// GIO, loaded by the first notification instead of being linked: it brings GLib and GObject along,
// whose start-up and memory a planner that is never asked to remind should not pay for. The few
// types it needs are declared here as GLib's stable interface defines them, so that no GLib header
// is needed to build; every GLib object is an opaque pointer.
#pragma once

#include <cstdint>

namespace giobackend {

// GError.
struct Error {
    std::uint32_t domain;
    int code;
    char* message;
};

// GDBusConnectionFlags: authenticate as a client, then say Hello to the bus.
constexpr int kclientofbus = (1 << 0) | (1 << 3);

// void (*)(GDBusConnection*, sender, object path, interface, signal name, GVariant* arguments, data)
using SignalCallback = void (*)(void*, const char*, const char*, const char*, const char*, void*, void*);
// GDBusConnection::closed: (GDBusConnection*, gboolean remote peer vanished, GError*, data).
using ClosedCallback = void (*)(void*, int, Error*, void*);

// The functions of GIO, GObject and GLib the program calls. A GVariantType is its type string.
struct GioLibrary {
    // GDBusConnection, thread-safe: the calls block at most `timeoutms`.
    void* (*connectionnew)(const char* address, int flags, void* observer, void* cancellable, Error** error);
    unsigned (*signalsubscribe)(void* connection, const char* sender, const char* interface, const char* member,
                                const char* path, const char* arg0, int flags, SignalCallback callback, void* data,
                                void (*freedata)(void*));
    void* (*callsync)(void* connection, const char* name, const char* path, const char* interface, const char* method,
                      void* arguments, const char* replytype, int flags, int timeoutms, void* cancellable,
                      Error** error);
    // GVariant: new takes a format string and its values; the new value is floating, so the call that
    // is given it takes it.
    void* (*variantnew)(const char* format, ...);
    void* (*variantnewparsed)(const char* format, ...);
    void (*variantget)(void* value, const char* format, ...);
    const char* (*varianttype)(void* value);
    void (*variantunref)(void* value);
    // Main context and loop of the thread that takes the signals.
    void* (*contextnew)();
    void (*contextpush)(void* context);  // the thread's default, where its signals are dispatched
    void (*contextpop)(void* context);
    void (*contextunref)(void* context);
    void* (*loopnew)(void* context, int running);
    void (*looprun)(void* loop);
    void (*loopquit)(void* loop);  // from any thread
    void (*loopunref)(void* loop);
    // GObject and GLib.
    unsigned long (*signalconnect)(void* instance, const char* signal, void (*handler)(), void* data,
                                   void (*freedata)(void*, void*), int flags);
    void* (*objectref)(void* object);
    void (*objectunref)(void* object);
    void (*errorfree)(Error* error);
    void (*free)(void* memory);
};

// Loads GIO the first time, from whichever thread comes first; nullptr when it is missing.
const GioLibrary* giolibrary();

}  // namespace giobackend
