// Checks of a request before it goes out, and the answer's header lookup.
#include "platform/network_rules.h"

#include <algorithm>

namespace net {

namespace {

bool startswithnocase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); i++)
        if ((text[i] | 0x20) != prefix[i]) return false;
    return true;
}

// Bytes 0 to 31 and DEL (127).
bool control(char c) { return static_cast<unsigned char>(c) < 32 || c == 127; }

// A header value may hold tabs, but nothing that would end its line.
bool badvalue(const std::string& value) {
    for (char c : value)
        if (control(c) && c != '\t') return true;
    return false;
}

// A header name is a token: no spaces, separators or control characters.
bool token(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name)
        if (control(c) || c == ' ' || c == ':' || c == '"' || c == '(' || c == ')' || c == ',' || c == ';' ||
            c == '<' || c == '>' || c == '@' || c == '[' || c == ']' || c == '\\' || c == '/' || c == '?' || c == '=' ||
            c == '{' || c == '}' || static_cast<unsigned char>(c) > 126)
            return false;
    return true;
}

char small(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// A dotted IPv4 address whose first number is 127.
bool loopback4(const std::string& host) {
    int parts = 0, digits = 0;
    for (char c : host + ".") {
        if (c == '.') {
            if (digits == 0 || digits > 3) return false;
            parts++;
            digits = 0;
        } else if (c >= '0' && c <= '9') {
            digits++;
        } else {
            return false;
        }
    }
    // rfind from position 0 is a prefix test.
    return parts == 4 && host.rfind("127.", 0) == 0;
}

}  // namespace

Address parseaddress(const std::string& url) {
    Address a;
    const std::size_t schemeend = url.find("://");
    if (schemeend == std::string::npos) return a;
    for (char c : url.substr(0, schemeend)) a.scheme += small(c);
    const std::size_t from = schemeend + 3;
    // The authority ends at the first '/', '?' or '#' after the scheme, or at the end of the
    // address.
    const std::size_t end = std::min(url.find_first_of("/?#", from), url.size());
    std::string authority = url.substr(from, end - from);
    // The last '@' ends the user info: a password may hold one, a host never does.
    if (const std::size_t at = authority.rfind('@'); at != std::string::npos) {
        a.userinfo = authority.substr(0, at);
        authority.erase(0, at + 1);
    }
    std::size_t hostend = authority.size();
    // A bracketed IPv6 host keeps its brackets, and colons inside them are not read as a port;
    // without a closing ']', the whole authority becomes the host.
    if (!authority.empty() && authority[0] == '[') {
        const std::size_t close = authority.find(']');
        if (close != std::string::npos) hostend = close + 1;
    } else if (const std::size_t colon = authority.find(':'); colon != std::string::npos) {
        hostend = colon;
    }
    for (char c : authority.substr(0, hostend)) a.host += small(c);
    a.ok = (a.scheme == "http" || a.scheme == "https") && !a.host.empty();
    return a;
}

bool loopback(const std::string& host) {
    // Expects a host as parseaddress gives it: in small letters, with IPv6 in brackets.
    return host == "localhost" || host == "[::1]" || host == "[0:0:0:0:0:0:0:1]" || loopback4(host);
}

// The checks run in order, and the first one that fails gives the answer.
std::string refusal(const Request& request) {
    if (!startswithnocase(request.url, "http://") && !startswithnocase(request.url, "https://"))
        return "refused: the address is not http:// or https://";
    for (char c : request.url)
        if (control(c) || c == ' ') return "refused: the address holds a space or a control character";
    // Credentials go in user and password, never in the address, where they would be shown and kept.
    if (!parseaddress(request.url).userinfo.empty()) return "refused: the address holds a user name or password";
    if (request.method.empty()) return "refused: no method";
    // Only A to Z, so the method cannot bring a space or a line break into the request line.
    for (char c : request.method)
        if (c < 'A' || c > 'Z') return "refused: the method is not one word of capital letters";
    for (const auto& [name, value] : request.headers)
        if (!token(name) || badvalue(value)) return "refused: a header has a bad name or a line break";
    if (request.timeoutms <= 0) return "refused: the time limit is not above 0 ms";
    return "";
}

std::string cancelled() { return "the request was abandoned"; }

std::string bodytoolong(std::size_t maxbody) {
    return "the answer is longer than " + std::to_string(maxbody) + " bytes";
}

// Control characters become spaces first, which keeps the text on one line. The search then
// resumes three bytes past each match, behind the inserted "***", so for password "pw" the text
// "bad pw\n" becomes "bad *** ".
std::string safeerror(std::string text, const std::string& password) {
    for (char& c : text)
        if (control(c)) c = ' ';
    if (!password.empty())
        for (std::size_t at = text.find(password); at != std::string::npos; at = text.find(password, at + 3))
            text.replace(at, password.size(), "***");
    return text;
}

// Names must match exactly, so the caller passes them in small letters. The first match wins, and
// an absent header and an empty one both give "".
std::string Response::header(const std::string& lowercasename) const {
    for (const auto& [name, value] : headers)
        if (name == lowercasename) return value;
    return "";
}

}  // namespace net
