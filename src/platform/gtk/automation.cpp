#include "platform/gtk/automation.h"

#ifndef QUILLARON_AUTOMATION_ALLOWED
#define QUILLARON_AUTOMATION_ALLOWED 0
#endif

#if QUILLARON_AUTOMATION_ALLOWED

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "context/app_identity.h"
#include "platform/gtk/gobject_ptr.h"

namespace quill::gtk {

namespace {

struct AutomationState {
    std::function<WebKitWebView*()> view;
};

WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer data) {
    return static_cast<AutomationState*>(data)->view();
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, std::string(kPackageName).c_str());
    webkit_application_info_set_version(info, 0, 1, 0);
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), data);
}

}  // namespace

bool automation_requested() {
    // WebKitWebDriver points the browser at its inspector server this way.
    return std::getenv("WEBKIT_INSPECTOR_SERVER") || std::getenv("WEBKIT_INSPECTOR_PIPE");
}

void allow_automation(WebKitWebContext* context, std::function<WebKitWebView*()> view) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    // Lives as long as the process, like the web context.
    auto* state = new AutomationState{std::move(view)};
    g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), state);
}

void add_first_script_probe(WebKitUserContentManager* content, std::function<void()> done) {
    const char* wanted = std::getenv("QUILLARON_PROBE_FIRST_SCRIPT");
    if (!wanted || std::string_view(wanted) != "1") return;
    webkit_user_content_manager_register_script_message_handler(content, "quillaronProbe");
    auto* state = new std::function<void()>(std::move(done));
    g_signal_connect(content, "script-message-received::quillaronProbe",
                     G_CALLBACK(+[](WebKitUserContentManager*, JSCValue*, gpointer data) {
                         timespec now;
                         clock_gettime(CLOCK_REALTIME, &now);
                         std::printf("first-script-at %.3f\n", now.tv_sec * 1e3 + now.tv_nsec / 1e6);
                         std::fflush(stdout);
                         (*static_cast<std::function<void()>*>(data))();
                     }),
                     state);
    // Module scripts run before DOMContentLoaded: by then the page's first script has run.
    UserScriptPtr script(webkit_user_script_new(
        "document.addEventListener('DOMContentLoaded', () => "
        "window.webkit.messageHandlers.quillaronProbe.postMessage(0), { once: true });",
        WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr));
    webkit_user_content_manager_add_script(content, script.get());
}

}  // namespace quill::gtk

#else

namespace quill::gtk {

bool automation_requested() { return false; }
void allow_automation(WebKitWebContext*, std::function<WebKitWebView*()>) {}
void add_first_script_probe(WebKitUserContentManager*, std::function<void()>) {}

}  // namespace quill::gtk

#endif
