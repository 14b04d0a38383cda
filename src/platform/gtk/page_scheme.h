// The app's own URI scheme: quillaron://localhost/ serves the embedded page files.
#pragma once

#include <webkit2/webkit2.h>

#include "platform/page_files.h"

namespace quill::gtk {

inline constexpr const char* kPageScheme = "quillaron";
inline constexpr const char* kPageHost = "localhost";

// Registers the scheme on `context` (secure and CORS-enabled, so ES modules,
// dynamic imports and fetch work from it). `files` must outlive the context.
void register_page_scheme(WebKitWebContext* context, const EmbeddedPageFiles& files);

}  // namespace quill::gtk
