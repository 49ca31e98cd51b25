// secrets::lookup and secrets::store on a map.
#include "tests/fake_secrets/fake_secrets.h"

#include <map>
#include <mutex>
#include <utility>

#include "platform/secrets.h"

namespace {

std::mutex guard;
std::map<std::pair<std::string, std::string>, std::string> passwords;
bool serving = true;

}  // namespace

namespace fakesecrets {

void set(const std::string& url, const std::string& user, const std::string& password) {
    std::lock_guard<std::mutex> lock(guard);
    passwords[{url, user}] = password;
}

void clear() {
    std::lock_guard<std::mutex> lock(guard);
    passwords.clear();
    serving = true;
}

void setrunning(bool running) {
    std::lock_guard<std::mutex> lock(guard);
    serving = running;
}

}  // namespace fakesecrets

namespace secrets {

std::optional<std::string> lookup(const std::string& url, const std::string& user) {
    std::lock_guard<std::mutex> lock(guard);
    auto found = passwords.find({url, user});
    if (!serving || found == passwords.end()) return std::nullopt;
    return found->second;
}

bool store(const std::string& url, const std::string& user, const std::string& password) {
    std::lock_guard<std::mutex> lock(guard);
    if (!serving) return false;
    passwords[{url, user}] = password;
    return true;
}

}  // namespace secrets
