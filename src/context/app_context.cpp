/*
 * Assembles the application context from constants and the caller's page table. The identity and
 * window texts are copied into the context, but the icon pixels and the page table are only
 * referred to: the pixels live in static storage, the table must be kept alive by the caller.
 * make_app_context also reads a namespace-scope string set up at start-up, so it must not run from
 * another file's static initialiser.
 */
#include "context/app_context.h"

#include <array>
#include <charconv>

#include "context/app_identity.h"

namespace quill {

namespace {

// 64 x 64 opaque black.
constexpr int kIconSide = 64;
// Filled at compile time. Each pixel is four bytes with alpha last, so setting bytes 3, 7, 11 and
// so on to 255 makes it opaque, while the zeroed colour bytes make it black.
constexpr auto kIconPixels = [] {
    std::array<std::uint8_t, kIconSide * kIconSide * 4> pixels{};
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return pixels;
}();

#ifdef QUILLARON_DEV_SERVER_URL
const std::optional<std::string> kDevUrl = QUILLARON_DEV_SERVER_URL;
#else
const std::optional<std::string> kDevUrl;
#endif

}  // namespace

std::optional<SemanticVersion> parse_semantic_version(std::string_view text) {
    SemanticVersion version;
    unsigned* parts[] = {&version.major, &version.minor, &version.patch};
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            // The second and third parts need a dot before them, so "1.2" is refused here when the
            // text ends.
            if (at == end || *at != '.') return std::nullopt;
            ++at;
        }
        // No signs and no leading zeros, as in any semantic version.
        if (at == end || *at < '0' || *at > '9' || (*at == '0' && at + 1 < end && at[1] >= '0' && at[1] <= '9'))
            return std::nullopt;
        // Stops at the first non-digit, which the next round or the final check then judges. A
        // number too large for unsigned sets the error and refuses the whole text.
        auto [next, error] = std::from_chars(at, end, *parts[i]);
        if (error != std::errc()) return std::nullopt;
        at = next;
    }
    if (at != end) return std::nullopt;
    return version;
}

AppContext make_app_context(const EmbeddedPageFiles& page_files) {
    AppContext context;
    // A version constant that does not parse becomes 0.0.0 instead of stopping start-up.
    context.identity = {
        .product_name = std::string(kProductName),
        .version = parse_semantic_version(kVersion).value_or(SemanticVersion{}),
        .identifier = std::string(kAppIdentifier),
        .package_name = std::string(kPackageName),
        .package_description = std::string(kPackageDescription),
        .package_authors = {std::string(kPackageAuthor)},
    };
    context.windows.push_back({.label = "main",
                               .title = std::string(kProductName),
                               .content = "index.html",
                               .width = 420,
                               .height = 320});
    context.build = {.page_dir = "../dist", .dev_url = kDevUrl};
    context.icon = {.width = kIconSide, .height = kIconSide, .rgba = kIconPixels};
    // Only the manifest names are filled in; the granted list stays empty and the content security
    // policy unset.
    context.permissions.manifests = {"core",           "core:app",      "core:event",  "core:image",
                                     "core:menu",      "core:path",     "core:resources", "core:tray",
                                     "core:webview",   "core:window",   "link-opener"};
    context.page_files = &page_files;
    return context;
}

}  // namespace quill
