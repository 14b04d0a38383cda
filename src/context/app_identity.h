// The product's own names, each written here once: the compiled-in identity,
// the window title, the names the host's threads and console lines go by, and
// the names the page meets (the scheme of its origin, the bridge global and
// the message channels behind it).
#pragma once

#include <string_view>

namespace quill {

inline constexpr std::string_view kProductName = "Quillaron Runtime";  // also the window title
inline constexpr std::string_view kCompanyName = "Quillaron";
inline constexpr std::string_view kVersion = "0.1.0";
// Names the per-user application data directory.
inline constexpr std::string_view kAppIdentifier = "com.quillaron.runtime.config-neutral";
inline constexpr std::string_view kPackageName = "quillaron-runtime";
inline constexpr std::string_view kPackageDescription = "Quillaron config-neutral runtime";
inline constexpr std::string_view kPackageAuthor = "quillaron";

// The desktop framework's name in its own messages, and the backend server's
// name in its console lines.
inline constexpr std::string_view kFrameworkName = "Zelk";
inline constexpr std::string_view kBackendName = "zelk backend";

// The thread that builds the application context (at most 15 characters).
inline constexpr const char* kContextThreadName = "app-ctx-builder";

// The page's origin is kPageScheme://kPageHost.
inline constexpr const char* kPageScheme = "quillaron";
inline constexpr const char* kPageHost = "localhost";

// The page's bridge global, the script-message channel behind it, and the
// channel of the test build's first-script probe.
inline constexpr std::string_view kBridgeGlobal = "__QUILLARON_BRIDGE__";
inline constexpr const char* kBridgeChannel = "quillaronIpc";
inline constexpr const char* kProbeChannel = "quillaronProbe";

}  // namespace quill
