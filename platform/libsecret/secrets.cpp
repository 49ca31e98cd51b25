// secrets::lookup and secrets::store on libsecret. Nothing is loaded while no session bus can be
// reached (no D-Bus session: a server, a test run), so GLib neither starts nor tries to launch a
// bus of its own. Each call runs on a thread of its own and is given up after kwaitms: a hung
// service, a bus that never answers, or a locked keyring whose unlock prompt nobody answers
// cannot hold the sync for long. The call is then cancelled and its thread ends when libsecret
// lets it go.
#include "platform/secrets.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/libsecret/secret_library.h"
#include "platform/session_bus.h"

namespace {

using secretbackend::SecretLibrary;

constexpr int kwaitms = 20000;  // room for a user to answer an unlock prompt

const secretbackend::Schema schema = {"io.nubo.Sync", 0, {{"url", 0}, {"user", 0}, {nullptr, 0}}, 0, {}};
const char* const kend = nullptr;  // ends the attributes

// What the caller and the call's thread share; the last of them to let go frees it.
template <typename Result>
struct Call {
    std::mutex guard;
    std::condition_variable finished;
    bool done = false;
    Result result{};
    void* cancellable = nullptr;
};

// work(cancellable) on its own thread; its result, or `none` when it has not ended within kwaitms.
template <typename Result, typename Work>
Result bounded(const SecretLibrary* lib, Result none, Work work) {
    auto call = std::make_shared<Call<Result>>();
    call->cancellable = lib->cancellablenew();
    std::thread([call, lib, work] {
        Result result = work(call->cancellable);
        std::lock_guard<std::mutex> lock(call->guard);
        call->result = std::move(result);
        call->done = true;
        lib->objectunref(call->cancellable);
        call->finished.notify_one();
    }).detach();
    std::unique_lock<std::mutex> lock(call->guard);
    if (call->finished.wait_for(lock, std::chrono::milliseconds(kwaitms), [&] { return call->done; }))
        return std::move(call->result);
    lib->cancellablecancel(call->cancellable);  // still held: the thread lets it go only when done
    return none;
}

}  // namespace

namespace secrets {

std::optional<std::string> lookup(const std::string& url, const std::string& user) {
    if (!sessionbus::reachable()) return std::nullopt;
    const SecretLibrary* lib = secretbackend::secretlibrary();
    if (!lib) return std::nullopt;
    return bounded(lib, std::optional<std::string>(), [lib, url, user](void* cancellable) {
        secretbackend::Error* error = nullptr;
        char* found = lib->lookupsync(&schema, cancellable, &error, "url", url.c_str(), "user", user.c_str(), kend);
        if (error) lib->errorfree(error);
        if (!found) return std::optional<std::string>();
        std::optional<std::string> password(found);
        lib->passwordfree(found);
        return password;
    });
}

bool store(const std::string& url, const std::string& user, const std::string& password) {
    if (!sessionbus::reachable()) return false;
    const SecretLibrary* lib = secretbackend::secretlibrary();
    if (!lib) return false;
    return bounded(lib, false, [lib, url, user, password](void* cancellable) {
        secretbackend::Error* error = nullptr;
        std::string label = "Nubo sync: " + user + " at " + url;
        int kept = lib->storesync(&schema, "default", label.c_str(), password.c_str(), cancellable, &error, "url",
                                  url.c_str(), "user", user.c_str(), kend);
        if (error) lib->errorfree(error);
        return kept != 0;
    });
}

}  // namespace secrets
