// The application context compiled into the executable: identity, the one
// window, where the page comes from, the default icon and the permission data.
// Built once at start-up and handed to the desktop framework; never changed.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quill {

// The embedded page table (platform/page_files.h); the context only points at it.
struct EmbeddedPageFiles;

struct SemanticVersion {
    unsigned major = 0;
    unsigned minor = 0;
    unsigned patch = 0;
};

// "MAJOR.MINOR.PATCH" with plain decimal parts; nothing for anything else.
std::optional<SemanticVersion> parse_semantic_version(std::string_view text);

struct AppIdentity {
    std::string product_name;
    SemanticVersion version;
    std::string identifier;  // names the per-user application data directory
    std::string package_name;
    std::string package_description;
    std::vector<std::string> package_authors;
};

struct WindowConfig {
    std::string label;
    std::string title;
    std::string content;  // a page file, relative to the page root
    int width = 0;        // inner size in logical pixels
    int height = 0;
};

struct WindowIcon {
    int width = 0;
    int height = 0;
    std::span<const std::uint8_t> rgba;  // width * height * 4 bytes
};

struct BuildSettings {
    std::string page_dir;                // the page build's output, relative to the host sources
    std::optional<std::string> dev_url;  // development builds only: load the page from here
};

// The framework's permission data. The manifests only name the framework's
// permission sets; `granted` is what the page may call beyond the host's own
// commands, and it is empty: every framework command is refused.
struct PermissionData {
    std::vector<std::string> manifests;
    std::vector<std::string> granted;
    std::optional<std::string> content_security_policy;  // none: pages are served as built
};

struct AppContext {
    AppIdentity identity;
    std::vector<WindowConfig> windows;
    BuildSettings build;
    WindowIcon icon;
    PermissionData permissions;
    const EmbeddedPageFiles* page_files = nullptr;
};

// Assembles the context around the embedded page table (which must outlive it).
AppContext make_app_context(const EmbeddedPageFiles& page_files);

}  // namespace quill
