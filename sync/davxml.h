// The XML a CalDAV server answers with (WebDAV's multistatus, RFC 4918 and 6578), read with
// libxml2: for each resource its address, ETag and, when asked for, its calendar data.
#pragma once

#include <string>
#include <vector>

namespace nubo {

struct Risorsa {
    std::string href;         // as the server wrote it, percent-escapes and all
    std::string etag;         // "" when the answer gave none
    std::string dati;         // calendar-data, "" when not asked for
    std::string ctag;         // a collection's version (getctag), "" when not asked for or not given
    int stato = 200;          // the status given for it (404: gone, in a sync-collection answer)
    bool calendario = false;  // its resourcetype says a calendar collection, when asked for
};

struct Multistato {
    std::vector<Risorsa> risorse;
    std::string token;   // sync-token, "" when none
    bool letto = false;  // false: not a multistatus the program can read
};

Multistato leggimultistato(const std::string& xml);

// The path part of an address ("https://h/a/b/" -> "/a/b/"), as hrefs come.
std::string percorsodi(const std::string& url);

}  // namespace nubo
