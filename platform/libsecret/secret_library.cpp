// dlopen of libsecret's run-time library; GLib's functions come through it, as it depends on them.
#include "platform/libsecret/secret_library.h"

#include <dlfcn.h>

#include <mutex>

namespace secretbackend {

namespace {

SecretLibrary library;
std::once_flag loading;
bool ready = false;  // written once, inside call_once, which orders it before every later read

template <typename Function>
bool take(void* handle, const char* name, Function& out) {
    out = reinterpret_cast<Function>(dlsym(handle, name));
    return out != nullptr;
}

bool load() {
    void* handle = dlopen("libsecret-1.so.0", RTLD_NOW | RTLD_LOCAL);
    return handle && take(handle, "secret_password_lookup_sync", library.lookupsync) &&
           take(handle, "secret_password_store_sync", library.storesync) &&
           take(handle, "secret_password_free", library.passwordfree) &&
           take(handle, "g_error_free", library.errorfree) &&
           take(handle, "g_cancellable_new", library.cancellablenew) &&
           take(handle, "g_cancellable_cancel", library.cancellablecancel) &&
           take(handle, "g_object_unref", library.objectunref);
}

}  // namespace

const SecretLibrary* secretlibrary() {
    std::call_once(loading, [] { ready = load(); });
    return ready ? &library : nullptr;
}

}  // namespace secretbackend
