// dlopen of GIO's run-time library; GLib's and GObject's functions come through it, as it depends
// on them.
#include "platform/gio/gio_library.h"

#include <dlfcn.h>

#include <mutex>

namespace giobackend {

namespace {

GioLibrary library;
std::once_flag loading;
bool ready = false;  // written once, inside call_once, which orders it before every later read

template <typename Function>
bool take(void* handle, const char* name, Function& out) {
    out = reinterpret_cast<Function>(dlsym(handle, name));
    return out != nullptr;
}

bool load() {
    // Never closed: the thread that takes the signals runs in it until the process ends.
    void* handle = dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    return handle && take(handle, "g_dbus_connection_new_for_address_sync", library.connectionnew) &&
           take(handle, "g_dbus_connection_signal_subscribe", library.signalsubscribe) &&
           take(handle, "g_dbus_connection_call_sync", library.callsync) &&
           take(handle, "g_variant_new", library.variantnew) &&
           take(handle, "g_variant_new_parsed", library.variantnewparsed) &&
           take(handle, "g_variant_get", library.variantget) &&
           take(handle, "g_variant_get_type_string", library.varianttype) &&
           take(handle, "g_variant_unref", library.variantunref) &&
           take(handle, "g_main_context_new", library.contextnew) &&
           take(handle, "g_main_context_push_thread_default", library.contextpush) &&
           take(handle, "g_main_context_pop_thread_default", library.contextpop) &&
           take(handle, "g_main_context_unref", library.contextunref) &&
           take(handle, "g_main_loop_new", library.loopnew) && take(handle, "g_main_loop_run", library.looprun) &&
           take(handle, "g_main_loop_quit", library.loopquit) && take(handle, "g_main_loop_unref", library.loopunref) &&
           take(handle, "g_signal_connect_data", library.signalconnect) &&
           take(handle, "g_object_ref", library.objectref) && take(handle, "g_object_unref", library.objectunref) &&
           take(handle, "g_error_free", library.errorfree) && take(handle, "g_free", library.free);
}

}  // namespace

const GioLibrary* giolibrary() {
    std::call_once(loading, [] { ready = load(); });
    return ready ? &library : nullptr;
}

}  // namespace giobackend
