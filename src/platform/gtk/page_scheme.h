// The app's own URI scheme (kPageScheme://kPageHost/) serves the embedded page files.
#pragma once

#include <webkit2/webkit2.h>

#include "context/app_identity.h"
#include "platform/page_files.h"

namespace quill::gtk {

// Registers the scheme on `context` (secure and CORS-enabled, so ES modules,
// dynamic imports and fetch work from it). `files` must outlive the context.
void register_page_scheme(WebKitWebContext* context, const EmbeddedPageFiles& files);

}  // namespace quill::gtk
