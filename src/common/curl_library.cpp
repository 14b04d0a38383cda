/*
 * Loads libcurl at run time and fills one process-wide table of its functions, which callers reach
 * through a shared pointer. The first call to curl_library() runs load() under a once flag while
 * other threads wait. The outcome is kept either way, so a failed load is not tried again and
 * later callers get the same error text.
 */
#include "common/curl_library.h"

#include <dlfcn.h>

#include <mutex>
#include <string>

namespace quill {

namespace {

// The name the development package links against, so the same ABI.
constexpr const char* kCurlSoname = "libcurl.so.4";

Result<const CurlLibrary*> load() {
    // Never closed: handles and their callbacks may outlive any one caller.
    void* library = dlopen(kCurlSoname, RTLD_NOW | RTLD_LOCAL);
    if (!library) return fail(std::string("the HTTP library could not be loaded: ") + dlerror());
    // Holds the first name not found. Binding carries on after a miss, but the check below then
    // refuses the whole table, so no caller receives one with a null slot.
    std::string missing;
    auto bind = [&]<class F>(F& slot, const char* name) {
        slot = reinterpret_cast<F>(dlsym(library, name));
        if (!slot && missing.empty()) missing = name;
    };
    // Static because the returned pointer outlives this call.
    static CurlLibrary curl{};
    bind(curl.easy_init, "curl_easy_init");
    bind(curl.easy_cleanup, "curl_easy_cleanup");
    bind(curl.easy_setopt, "curl_easy_setopt");
    bind(curl.easy_perform, "curl_easy_perform");
    bind(curl.easy_getinfo, "curl_easy_getinfo");
    bind(curl.easy_strerror, "curl_easy_strerror");
    bind(curl.slist_append, "curl_slist_append");
    bind(curl.slist_free_all, "curl_slist_free_all");
    bind(curl.url, "curl_url");
    bind(curl.url_cleanup, "curl_url_cleanup");
    bind(curl.url_get, "curl_url_get");
    bind(curl.url_set, "curl_url_set");
    bind(curl.url_strerror, "curl_url_strerror");
    bind(curl.free, "curl_free");
    // Needed just once, here, so it stays out of the table.
    decltype(&curl_global_init) global_init = nullptr;
    bind(global_init, "curl_global_init");
    if (!missing.empty()) return fail(std::string("the HTTP library lacks ") + missing);
    // Not thread-safe in curl: run once, before the first handle.
    if (CURLcode rc = global_init(CURL_GLOBAL_DEFAULT); rc != CURLE_OK)
        return fail(std::string("the HTTP library could not start: ") + curl.easy_strerror(rc));
    return &curl;
}

}  // namespace

Result<const CurlLibrary*> curl_library() {
    static std::once_flag once;
    static Result<const CurlLibrary*> loaded = fail("the HTTP library was not loaded");
    std::call_once(once, [] { loaded = load(); });
    return loaded;
}

}  // namespace quill
