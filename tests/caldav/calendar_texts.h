// The bodies the CalDAV tests send: an item and the WebDAV queries a sync makes.
#pragma once

#include <string>
#include <vector>

namespace caldavtest {

// An all-day event as a calendar client would PUT it, lines ending in CR LF.
inline std::string item(const std::string& uid, const std::string& summary) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Nubo//Tests//EN\r\nBEGIN:VEVENT\r\nUID:" + uid +
           "\r\nDTSTAMP:20261212T120000Z\r\nDTSTART;VALUE=DATE:20261214\r\nDTEND;VALUE=DATE:20261216\r\n"
           "SUMMARY:" +
           summary + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

inline const std::string kpropfindetags =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
    "<D:propfind xmlns:D=\"DAV:\"><D:prop><D:getetag/></D:prop></D:propfind>";

// The changes since `token` ("" for all items), with their ETags.
inline std::string synccollection(const std::string& token) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><D:sync-collection xmlns:D=\"DAV:\"><D:sync-token>" + token +
           "</D:sync-token><D:sync-level>1</D:sync-level><D:prop><D:getetag/></D:prop></D:sync-collection>";
}

// The text between the first `open` and the `close` after it; "" when either is missing.
inline std::string between(const std::string& text, const std::string& open, const std::string& close) {
    std::size_t from = text.find(open);
    if (from == std::string::npos) return "";
    from += open.size();
    std::size_t to = text.find(close, from);
    return to == std::string::npos ? "" : text.substr(from, to - from);
}

// Every address a multistatus answer names, in order.
inline std::vector<std::string> hrefs(const std::string& body) {
    std::vector<std::string> found;
    for (std::size_t at = body.find("<href>"); at != std::string::npos; at = body.find("<href>", at + 1))
        found.push_back(between(body.substr(at), "<href>", "</href>"));
    return found;
}

}  // namespace caldavtest
