// libsecret, loaded by the first look-up instead of being linked: it brings GLib, GObject and GIO
// along, whose start-up and memory a planner that never syncs should not pay for. The few types it
// needs are declared here as libsecret's stable interface defines them, so that neither its headers
// nor GLib's are needed to build.
#pragma once

#include <cstdint>
#include <string>

namespace secretbackend {

// SecretSchema and its attributes; every attribute here is a string (type 0).
struct SchemaAttribute {
    const char* name;
    int type;
};
struct Schema {
    const char* name;
    int flags;
    SchemaAttribute attributes[32];
    int reserved;
    void* reserved1[7];
};
// GError.
struct Error {
    std::uint32_t domain;
    int code;
    char* message;
};

// The functions of libsecret, GLib, GObject and GIO the program calls; the attributes follow as
// name, value pairs ending in a null pointer.
struct SecretLibrary {
    char* (*lookupsync)(const Schema* schema, void* cancellable, Error** error, ...);
    int (*storesync)(const Schema* schema, const char* collection, const char* label, const char* password,
                     void* cancellable, Error** error, ...);
    void (*passwordfree)(char* password);  // wipes it first
    void (*errorfree)(Error* error);
    void* (*cancellablenew)();
    void (*cancellablecancel)(void* cancellable);  // from any thread
    void (*objectunref)(void* object);
};

// Loads libsecret the first time, from whichever thread comes first; nullptr when it is missing.
const SecretLibrary* secretlibrary();

}  // namespace secretbackend
