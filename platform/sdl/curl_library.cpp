// dlopen of libcurl's run-time library by its usual names, and the symbols the backend uses.
#include "platform/sdl/curl_library.h"

#include <dlfcn.h>

namespace sdlbackend {

namespace {

// Loads libcurl on first use by trying several library names with dlopen, fills the function table
// from the library's symbols, then starts libcurl's global state. curllibrary runs the load only
// once and keeps the outcome in tried, ready and failure, so every later call returns the same
// table or the same error text. stopcurl undoes only the global setup.
CurlLibrary library;
bool tried = false, ready = false;
std::string failure;

template <typename Function>
bool take(void* handle, const char* name, Function& out) {
    out = reinterpret_cast<Function>(dlsym(handle, name));
    return out != nullptr;
}

bool load() {
    const char* names[] = {"libcurl.so.4", "libcurl.so", "libcurl.4.dylib", "libcurl.dylib"};
    void* handle = nullptr;
    // The first name that opens wins; RTLD_NOW resolves all symbols now, so a missing dependency
    // fails here rather than at a later call.
    for (const char* name : names)
        if ((handle = dlopen(name, RTLD_NOW | RTLD_LOCAL)) != nullptr) break;
    if (!handle) {
        // dlerror describes only the last name tried.
        const char* why = dlerror();
        failure = std::string("libcurl cannot be loaded: ") + (why ? why : "not found");
        return false;
    }
    if (!take(handle, "curl_global_init", library.globalinit) ||
        !take(handle, "curl_global_cleanup", library.globalcleanup) ||
        !take(handle, "curl_easy_init", library.easyinit) || !take(handle, "curl_easy_setopt", library.easysetopt) ||
        !take(handle, "curl_easy_perform", library.easyperform) ||
        !take(handle, "curl_easy_cleanup", library.easycleanup) ||
        !take(handle, "curl_easy_strerror", library.easystrerror)) {
        failure = "the loaded libcurl lacks a function the program needs";
        return false;
    }
    // This must succeed before any easy handle is made.
    if (library.globalinit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        failure = "libcurl did not start";
        return false;
    }
    return true;
}

}  // namespace

const CurlLibrary* curllibrary(std::string& error) {
    if (!tried) {
        tried = true;
        ready = load();
    }
    if (!ready) error = failure;
    return ready ? &library : nullptr;
}

void stopcurl() {
    if (ready) library.globalcleanup();
    ready = false;
}

}  // namespace sdlbackend
