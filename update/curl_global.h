#pragma once
// libcurl's process-wide set-up, done once before the first handle, whichever of the
// update program's clients (HTTP or FTP) comes first.

#include <curl/curl.h>
#include <mutex>

inline void initialiseCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
