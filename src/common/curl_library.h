// libcurl, opened by name on the first HTTP request instead of being linked
// into the executable: a start that sends no request (every warm start of a
// configured application) then never maps it, nor the TLS, directory and SSH
// libraries it brings with it.
#pragma once

#include <curl/curl.h>

#include "common/expected.h"

namespace quill {

// The calls the HTTP client makes, with the library's own signatures.
struct CurlLibrary {
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_perform) easy_perform;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_strerror) easy_strerror;
    decltype(&curl_slist_append) slist_append;
    decltype(&curl_slist_free_all) slist_free_all;
    decltype(&curl_url) url;
    decltype(&curl_url_cleanup) url_cleanup;
    decltype(&curl_url_get) url_get;
    decltype(&curl_url_set) url_set;
    decltype(&curl_url_strerror) url_strerror;
    decltype(&curl_free) free;
};

// The library, loaded and globally initialised on the first call (from any
// thread); later calls answer the same. The error names what was missing.
Result<const CurlLibrary*> curl_library();

}  // namespace quill
