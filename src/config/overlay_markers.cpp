#include "config/overlay_markers.h"

// The only place the marker text is written; see the header.
extern "C" const char quillaron_overlay_marker_pair[] =
    "QUILLARON_CONFIG_V1_BEGIN\n"
    "\nQUILLARON_CONFIG_V1_END\n";

static_assert(sizeof quillaron_overlay_marker_pair == quill::kOverlayBeginMarkerSize + quill::kOverlayEndMarkerSize + 1);
