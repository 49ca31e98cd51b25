// net::send on libcurl: one easy handle per request, so requests on different threads share
// nothing but libcurl's global state, which curl_library.cpp sets up once. HTTP/1.1, no redirect
// followed, TLS checked against the system's authorities (and the request's own, when given),
// never a proxy for this machine, no signals, the answer kept within the request's size and time.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/curl/answer.h"
#include "platform/curl/curl_library.h"
#include "platform/network.h"
#include "platform/network_rules.h"

namespace {

using curlbackend::CurlLibrary;

constexpr int kmaxconnectms = 10000;

// Proxies from the environment are fine, but never to reach this machine.
std::string noproxy() {
    const char* env = std::getenv("no_proxy");
    if (!env || !*env) env = std::getenv("NO_PROXY");
    std::string list = env ? env : "";
    if (list == "*") return list;
    return (list.empty() ? "" : list + ",") + "localhost,127.0.0.1,::1";
}

bool hasheader(const net::Request& request, const std::string& lowercasename) {
    return std::any_of(request.headers.begin(), request.headers.end(), [&](const auto& header) {
        return std::equal(header.first.begin(), header.first.end(), lowercasename.begin(), lowercasename.end(),
                          [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a + 32 : a) == b; });
    });
}

net::Response failed(const std::string& why, const net::Request& request) {
    net::Response response;
    response.error = net::safeerror(why, request.password);
    return response;
}

// The easy handle and header list of one request, released however it ends.
struct Handle {
    const CurlLibrary* lib;
    CURL* curl = nullptr;
    curl_slist* headers = nullptr;
    ~Handle() {
        if (curl) lib->easycleanup(curl);
        if (headers) lib->slistfreeall(headers);
    }
    bool addheader(const std::string& line) {
        curl_slist* longer = lib->slistappend(headers, line.c_str());
        if (longer) headers = longer;
        return longer != nullptr;
    }
};

bool addheaders(Handle& handle, const net::Request& request) {
    for (const auto& [name, value] : request.headers)
        // "Name;" is libcurl's way to send a header with an empty value; "Name:" would remove it.
        if (!handle.addheader(value.empty() ? name + ";" : name + ": " + value)) return false;
    // Without these, libcurl would call a body a form and wait for a 100 Continue before a large one.
    if (!hasheader(request, "content-type") && !handle.addheader("Content-Type:")) return false;
    return hasheader(request, "expect") || handle.addheader("Expect:");
}

void setup(Handle& handle, const net::Request& request, const std::string& noproxylist) {
    CURL* c = handle.curl;
    auto set = handle.lib->easysetopt;
    set(c, CURLOPT_URL, request.url.c_str());
    set(c, CURLOPT_PROTOCOLS_STR, "http,https");
    set(c, CURLOPT_FOLLOWLOCATION, 0L);
    set(c, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    set(c, CURLOPT_NOSIGNAL, 1L);
    set(c, CURLOPT_NOPROXY, noproxylist.c_str());
    set(c, CURLOPT_SSL_VERIFYPEER, 1L);
    set(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // Replaces libcurl's bundle file, but its authorities folder (Debian: /etc/ssl/certs) stays in use.
    if (!request.cafile.empty()) set(c, CURLOPT_CAINFO, request.cafile.c_str());
    set(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::min(request.timeoutms, kmaxconnectms)));
    set(c, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutms));
    bool sendsbody = !request.body.empty() || request.method == "PUT" || request.method == "POST";
    if (sendsbody) {
        set(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        set(c, CURLOPT_POSTFIELDS, request.body.data());
    }
    if (sendsbody || request.method != "GET") set(c, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    if (!request.user.empty()) {
        set(c, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
        set(c, CURLOPT_USERNAME, request.user.c_str());
        set(c, CURLOPT_PASSWORD, request.password.c_str());
    }
    set(c, CURLOPT_HTTPHEADER, handle.headers);
    // An announced length past the bound ends the request before the body comes (0 would mean no bound).
    if (request.maxbody > 0) set(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxbody));
}

std::string whyfailed(CURLcode result, const curlbackend::Answer& answer, const net::Request& request,
                      const CurlLibrary* lib, const char* detail) {
    if (answer.cancelled) return net::cancelled();
    if (answer.bodytoolong || result == CURLE_FILESIZE_EXCEEDED) return net::bodytoolong(request.maxbody);
    if (answer.headerstoolong)
        return "the answer's headers are longer than " + std::to_string(curlbackend::kmaxheaderbytes) + " bytes";
    std::string why = result == CURLE_OPERATION_TIMEDOUT
                          ? "no whole answer within " + std::to_string(request.timeoutms) + " ms"
                          : std::string(lib->easystrerror(result));
    return *detail ? why + ": " + detail : why;
}

}  // namespace

namespace net {

Response send(const Request& request) {
    if (std::string why = refusal(request); !why.empty()) return failed(why, request);
    if (request.cancel && *request.cancel) return failed(cancelled(), request);
    std::string error;
    const CurlLibrary* lib = curlbackend::curllibrary(error);
    if (!lib) return failed(error, request);
    Handle handle{lib};
    handle.curl = lib->easyinit();
    if (!handle.curl || !addheaders(handle, request)) return failed("libcurl cannot make a request", request);
    std::string noproxylist = noproxy();
    setup(handle, request, noproxylist);
    curlbackend::Answer answer;
    answer.maxbody = request.maxbody;
    answer.cancel = request.cancel;
    char detail[CURL_ERROR_SIZE] = "";
    auto set = lib->easysetopt;
    set(handle.curl, CURLOPT_HEADERFUNCTION, curlbackend::takeheader);
    set(handle.curl, CURLOPT_HEADERDATA, &answer);
    set(handle.curl, CURLOPT_WRITEFUNCTION, curlbackend::takebody);
    set(handle.curl, CURLOPT_WRITEDATA, &answer);
    set(handle.curl, CURLOPT_ERRORBUFFER, detail);
    if (request.cancel) {
        set(handle.curl, CURLOPT_XFERINFOFUNCTION, curlbackend::watchcancel);
        set(handle.curl, CURLOPT_XFERINFODATA, &answer);
        set(handle.curl, CURLOPT_NOPROGRESS, 0L);
    }
    CURLcode result = lib->easyperform(handle.curl);
    if (result != CURLE_OK) {
        net::Response r = failed(whyfailed(result, answer, request, lib, detail), request);
        r.untrusted = result == CURLE_PEER_FAILED_VERIFICATION;
        return r;
    }
    long status = 0;
    lib->easygetinfo(handle.curl, CURLINFO_RESPONSE_CODE, &status);
    if (status <= 0) return failed("the server's answer is not HTTP", request);
    answer.response.status = static_cast<int>(status);
    return std::move(answer.response);
}

}  // namespace net
