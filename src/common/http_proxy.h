// Which proxy the HTTP client uses, decided from the environment only:
// HTTP_PROXY / HTTPS_PROXY by the URL's scheme, else ALL_PROXY; hosts named in
// NO_PROXY go direct. Each variable is looked up upper case first, then lower
// case; an empty value counts as unset.
#pragma once

#include <string>
#include <string_view>

namespace quill {

struct ProxyChoice {
    std::string proxy;     // "" = connect directly
    std::string no_proxy;  // comma-separated host list, "" = none
};

// `scheme` is the lower-case URL scheme ("http" or "https").
ProxyChoice proxy_from_environment(std::string_view scheme);

}  // namespace quill
