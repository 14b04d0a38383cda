#include "common/http_proxy.h"

#include <cstdlib>

namespace quill {

namespace {

// The first non-empty value of NAME, then of its lower-case twin.
std::string env_pair(const char* upper, const char* lower) {
    for (const char* name : {upper, lower}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return {};
}

}  // namespace

ProxyChoice proxy_from_environment(std::string_view scheme) {
    ProxyChoice choice;
    choice.proxy = scheme == "https" ? env_pair("HTTPS_PROXY", "https_proxy") : env_pair("HTTP_PROXY", "http_proxy");
    if (choice.proxy.empty()) choice.proxy = env_pair("ALL_PROXY", "all_proxy");
    choice.no_proxy = env_pair("NO_PROXY", "no_proxy");
    return choice;
}

}  // namespace quill
