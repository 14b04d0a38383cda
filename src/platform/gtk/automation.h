// WebDriver support, compiled in only when QUILLARON_AUTOMATION_ALLOWED is 1
// (the test build quillaron_runtime_automation). In the release executable
// these functions do nothing and automation is never allowed.
#pragma once

#include <webkit2/webkit2.h>

#include <functional>

namespace quill::gtk {

// True when this process was started by WebKitWebDriver in a build that allows it.
bool automation_requested();

// Lets WebKitWebDriver drive the app: every session's browsing context is
// the view that `view` answers.
void allow_automation(WebKitWebContext* context, std::function<WebKitWebView*()> view);

// For the start-up benchmark (wall clock in milliseconds on standard output):
//   QUILLARON_PROBE_FIRST_SCRIPT=1: "first-script-at MS" once the page's first
//     script has run, then `done` is called;
//   QUILLARON_PROBE_SHOWN_SCREEN=ID: "shown-at MS" at the first animation
//     frame after the screen ID was drawn (the page's own debug event), then
//     `done` is called unless QUILLARON_PROBE_STAY=1 (kept running to be measured).
void add_first_script_probe(WebKitUserContentManager* content, std::function<void()> done);

}  // namespace quill::gtk
