// Starting the helper servers and reading the settings they print.
#include "tests/caldav/servers.h"

#include <unistd.h>

#include <cstdlib>
#include <map>
#include <sstream>

namespace caldavtest {

namespace {

// readline gets this whole deadline again for each line, so it bounds the wait between two lines
// the helper prints, not the whole start.
constexpr int kstartms = 30000;     // Radicale answers within a second or two; this is the deadline
// This is longer than the helper's own 60 s wait, so that wait ends first.
constexpr int kxandikosms = 90000;  // xandikos may take 30 s on a loaded machine; its helper waits 60

// NUBO_CALDAV_DIR comes from the build. The name is joined to it with one "/", so
// "radicale_server.py" becomes that folder plus "/radicale_server.py".
std::string script(const std::string& name) { return std::string(NUBO_CALDAV_DIR) + "/" + name; }

// The "name=value" lines a helper prints before "ready"; failure says why when "ready" never came.
std::map<std::string, std::string> settings(Child& child, std::string& failure, int ms = kstartms) {
    // The pairs read so far are returned even on failure, and a caller's values[...] then yields
    // "" for any key that never came.
    std::map<std::string, std::string> values;
    if (!child.started()) {
        failure = "the helper did not start";
        return values;
    }
    // readline gives nullopt when the helper ends or `ms` pass with no new line, which ends the
    // loop without "ready".
    while (std::optional<std::string> line = child.readline(ms)) {
        if (*line == "ready") return values;
        std::size_t equals = line->find('=');
        if (equals != std::string::npos) values[line->substr(0, equals)] = line->substr(equals + 1);
    }
    failure = "the helper did not get ready (its messages are above)";
    return values;
}

// PATH is split on ':' and empty entries are skipped. With PATH unset the stream is empty and the
// answer is false.
bool onpath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':'))
        if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

}  // namespace

Radicale::Radicale(bool https) {
    std::vector<std::string> argv{NUBO_PYTHON, script("radicale_server.py")};
    if (https) argv.push_back("--https");
    child = std::make_unique<Child>(argv);
    // operator[] on the map inserts "" for any missing key, so after a failed start every field
    // below is "".
    auto values = settings(*child, failure);
    url = values["url"];
    calendar = values["calendar"];
    user = values["user"];
    password = values["password"];
    cafile = values["cafile"];
}

// Only the method, the address and the credentials are set, and the caller adds headers and body.
net::Request Radicale::request(const std::string& method, const std::string& address) const {
    net::Request r;
    r.method = method;
    r.url = address;
    r.user = user;
    r.password = password;
    r.cafile = cafile;
    return r;
}

Xandikos::Xandikos() {
    child = std::make_unique<Child>(std::vector<std::string>{NUBO_PYTHON, script("xandikos_server.py")});
    auto values = settings(*child, failure, kxandikosms);
    url = values["url"];
    calendar = values["calendar"];
    user = values["user"];
    password = values["password"];
}

// Unlike Radicale's request, this one has no cafile.
net::Request Xandikos::request(const std::string& method, const std::string& address) const {
    net::Request r;
    r.method = method;
    r.url = address;
    r.user = user;
    r.password = password;
    return r;
}

Misbehaving::Misbehaving(const std::string& mode) {
    child = std::make_unique<Child>(std::vector<std::string>{NUBO_PYTHON, script("misbehaving_server.py"), mode});
    auto values = settings(*child, failure);
    url = "http://127.0.0.1:" + values["port"] + "/nubo/calendar/";
}

Outcome runscript(const std::string& name, const std::vector<std::string>& args,
                  const std::vector<std::string>& environment) {
    std::vector<std::string> argv{NUBO_PYTHON, script(name)};
    argv.insert(argv.end(), args.begin(), args.end());
    Child child(argv, environment);
    Outcome outcome;
    // readall stops at 60 s even if the script still runs. wait then gets only 1 s, and if the
    // script has not ended by then the status is -1.
    outcome.output = child.readall(60000);
    outcome.status = child.wait(1000);
    return outcome;
}

bool radicaleinstalled() { return onpath("radicale"); }

bool xandikosinstalled() { return onpath("xandikos"); }

}  // namespace caldavtest
