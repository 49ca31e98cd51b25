// dlopen of libcurl's run-time library by its usual names, and the symbols the program uses.
#include "platform/curl/curl_library.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>

namespace curlbackend {

namespace {

CurlLibrary library;
std::once_flag loading;
bool ready = false;  // written once, inside call_once, which orders it before every later read
std::atomic<bool> stopped{false};
std::string failure;

template <typename Function>
bool take(void* handle, const char* name, Function& out) {
    out = reinterpret_cast<Function>(dlsym(handle, name));
    return out != nullptr;
}

bool load() {
    const char* names[] = {"libcurl.so.4", "libcurl.so", "libcurl.4.dylib", "libcurl.dylib"};
    void* handle = nullptr;
    for (const char* name : names)
        if ((handle = dlopen(name, RTLD_NOW | RTLD_LOCAL)) != nullptr) break;
    if (!handle) {
        const char* why = dlerror();
        failure = std::string("libcurl cannot be loaded: ") + (why ? why : "not found");
        return false;
    }
    if (!take(handle, "curl_global_init", library.globalinit) ||
        !take(handle, "curl_global_cleanup", library.globalcleanup) ||
        !take(handle, "curl_easy_init", library.easyinit) || !take(handle, "curl_easy_setopt", library.easysetopt) ||
        !take(handle, "curl_easy_perform", library.easyperform) ||
        !take(handle, "curl_easy_getinfo", library.easygetinfo) ||
        !take(handle, "curl_easy_cleanup", library.easycleanup) ||
        !take(handle, "curl_easy_strerror", library.easystrerror) ||
        !take(handle, "curl_slist_append", library.slistappend) ||
        !take(handle, "curl_slist_free_all", library.slistfreeall)) {
        failure = "the loaded libcurl lacks a function the program needs";
        return false;
    }
    // curl_global_init is not thread-safe by itself: call_once makes the first request's thread
    // the only one that runs it.
    if (library.globalinit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        failure = "libcurl did not start";
        return false;
    }
    return true;
}

}  // namespace

const CurlLibrary* curllibrary(std::string& error) {
    std::call_once(loading, [] { ready = load(); });
    if (!ready) {
        error = failure;
        return nullptr;
    }
    if (stopped) {
        error = "libcurl has been stopped";
        return nullptr;
    }
    return &library;
}

void stopcurl() {
    // Never started: nothing to end, and nothing starts after this.
    std::call_once(loading, [] { failure = "libcurl has been stopped"; });
    if (ready && !stopped.exchange(true)) library.globalcleanup();
}

}  // namespace curlbackend
