// Checks of a request before it goes out, and the answer's header lookup.
#include "platform/network_rules.h"

namespace net {

namespace {

bool startswithnocase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); i++)
        if ((text[i] | 0x20) != prefix[i]) return false;
    return true;
}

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

}  // namespace

std::string refusal(const Request& request) {
    if (!startswithnocase(request.url, "http://") && !startswithnocase(request.url, "https://"))
        return "refused: the address is not http:// or https://";
    for (char c : request.url)
        if (control(c) || c == ' ') return "refused: the address holds a space or a control character";
    if (request.method.empty()) return "refused: no method";
    for (char c : request.method)
        if (c < 'A' || c > 'Z') return "refused: the method is not one word of capital letters";
    for (const auto& [name, value] : request.headers)
        if (!token(name) || badvalue(value)) return "refused: a header has a bad name or a line break";
    if (request.timeoutms <= 0) return "refused: the time limit is not above 0 ms";
    return "";
}

std::string bodytoolong(std::size_t maxbody) {
    return "the answer is longer than " + std::to_string(maxbody) + " bytes";
}

std::string safeerror(std::string text, const std::string& password) {
    for (char& c : text)
        if (control(c)) c = ' ';
    if (!password.empty())
        for (std::size_t at = text.find(password); at != std::string::npos; at = text.find(password, at + 3))
            text.replace(at, password.size(), "***");
    return text;
}

std::string Response::header(const std::string& lowercasename) const {
    for (const auto& [name, value] : headers)
        if (name == lowercasename) return value;
    return "";
}

}  // namespace net
