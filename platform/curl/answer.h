// An HTTP answer as libcurl hands it over, piece by piece: header lines and body bytes kept within
// the request's bounds, so that a server sending without end is cut off early.
#pragma once

#include <curl/curl.h>

#include <atomic>
#include <cstddef>
#include <string>

#include "platform/network.h"

namespace curlbackend {

constexpr std::size_t kmaxheaderbytes = 64 * 1024;  // far above what a CalDAV server sends

struct Answer {
    net::Response response;
    std::size_t maxbody = 0;
    std::size_t headerbytes = 0;
    bool bodytoolong = false, headerstoolong = false;
    const std::atomic<bool>* cancel = nullptr;  // the request's; set, the transfer ends
    bool cancelled = false;
};

// libcurl's CURLOPT_HEADERFUNCTION and CURLOPT_WRITEFUNCTION, with the Answer as their data. A
// status line starts the headers afresh (an interim 100 Continue is followed by the real answer);
// names are kept in lower case, values without surrounding blanks.
std::size_t takeheader(char* data, std::size_t size, std::size_t count, void* answer);
std::size_t takebody(char* data, std::size_t size, std::size_t count, void* answer);
// libcurl's CURLOPT_XFERINFOFUNCTION: called while the request waits as well as while bytes move,
// it ends the transfer (non-zero) once the request's cancel flag is set.
int watchcancel(void* answer, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

}  // namespace curlbackend
