// The answer's headers and body, as they arrive.
#include "platform/curl/answer.h"

namespace curlbackend {

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string trimmed(const std::string& text, std::size_t from, std::size_t to) {
    while (from < to && blank(text[from])) from++;
    while (to > from && blank(text[to - 1])) to--;
    return text.substr(from, to - from);
}

}  // namespace

// Curl calls this once per header line. Bytes are counted across every line, including those of
// earlier responses, and returning fewer than n makes curl stop with an error.
std::size_t takeheader(char* data, std::size_t size, std::size_t count, void* userdata) {
    auto* answer = static_cast<Answer*>(userdata);
    std::size_t n = size * count;
    answer->headerbytes += n;
    if (answer->headerbytes > kmaxheaderbytes) {
        answer->headerstoolong = true;
        return 0;  // stops the transfer
    }
    std::string line(data, n);
    auto& headers = answer->response.headers;
    // A status line starts a new response (a redirect or an interim answer), so the earlier one's
    // headers are dropped, but headerbytes keeps counting.
    if (line.rfind("HTTP/", 0) == 0) {
        headers.clear();
    } else if (!line.empty() && (line[0] == ' ' || line[0] == '\t')) {
        // An old-style continuation of the header before it.
        if (!headers.empty()) {
            // Appended in two steps: GCC 12 warns (-Wrestrict) on "..." + a temporary, wrongly.
            std::string& value = headers.back().second;
            value += ' ';
            value += trimmed(line, 0, line.size());
        }
    } else if (std::size_t colon = line.find(':'); colon != std::string::npos) {
        std::string name = trimmed(line, 0, colon);
        // Names are lowercased, ASCII only, so "Content-Type: text/html\r\n" is kept as
        // ("content-type", "text/html"). Lines with no colon, such as the blank closing line, are
        // skipped.
        for (char& c : name)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        headers.emplace_back(name, trimmed(line, colon + 1, line.size()));
    }
    return n;
}

std::size_t takebody(char* data, std::size_t size, std::size_t count, void* userdata) {
    auto* answer = static_cast<Answer*>(userdata);
    std::size_t n = size * count;
    // The check compares against the room left instead of adding to the size, so it cannot
    // overflow. With maxbody 100, a body of 90 and n 20, it stops because 20 > 10.
    if (n > answer->maxbody - answer->response.body.size()) {
        answer->bodytoolong = true;
        return 0;  // stops the transfer
    }
    answer->response.body.append(data, n);
    return n;
}

// Curl stops the transfer when this returns nonzero. A null cancel flag never cancels.
int watchcancel(void* userdata, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* answer = static_cast<Answer*>(userdata);
    answer->cancelled = answer->cancel && answer->cancel->load();
    return answer->cancelled ? 1 : 0;
}

}  // namespace curlbackend
