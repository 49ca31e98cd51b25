// libcurl, loaded by the first HTTP request instead of being linked: the library and the TLS,
// Kerberos, LDAP and SSH libraries it brings along hold several megabytes of resident memory
// from the moment the program starts, although only the update check and the sync need them.
#pragma once

#include <curl/curl.h>

#include <string>

namespace curlbackend {

// The libcurl functions the program calls, taken from the loaded library.
struct CurlLibrary {
    CURLcode (*globalinit)(long flags);
    void (*globalcleanup)();
    CURL* (*easyinit)();
    CURLcode (*easysetopt)(CURL* curl, CURLoption option, ...);
    CURLcode (*easyperform)(CURL* curl);
    CURLcode (*easygetinfo)(CURL* curl, CURLINFO info, ...);
    void (*easycleanup)(CURL* curl);
    const char* (*easystrerror)(CURLcode code);
    curl_slist* (*slistappend)(curl_slist* list, const char* text);
    void (*slistfreeall)(curl_slist* list);
};

// Loads libcurl and sets up its global state the first time, from whichever thread comes first;
// nullptr, with `error` saying why, when the library is missing or does not start. Later calls
// give the same answer.
const CurlLibrary* curllibrary(std::string& error);
// Ends libcurl's global state if it was set up, at the program's end once no request runs; the
// library stays loaded and later requests are refused.
void stopcurl();

}  // namespace curlbackend
