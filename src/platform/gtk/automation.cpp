#include "platform/gtk/automation.h"

#ifndef QUILLARON_AUTOMATION_ALLOWED
#define QUILLARON_AUTOMATION_ALLOWED 0
#endif

#if QUILLARON_AUTOMATION_ALLOWED

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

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
    const char* first = std::getenv("QUILLARON_PROBE_FIRST_SCRIPT");
    const char* screen = std::getenv("QUILLARON_PROBE_SHOWN_SCREEN");
    const char* stay = std::getenv("QUILLARON_PROBE_STAY");
    bool want_first = first && std::string_view(first) == "1";
    if (!want_first && !screen) return;
    struct Probe {
        std::function<void()> done;
        bool stay;
    };
    webkit_user_content_manager_register_script_message_handler(content, kProbeChannel);
    auto* state = new Probe{std::move(done), stay && std::string_view(stay) == "1"};
    g_signal_connect(content, (std::string("script-message-received::") + kProbeChannel).c_str(),
                     G_CALLBACK(+[](WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
                         timespec now;
                         clock_gettime(CLOCK_REALTIME, &now);
                         GCharPtr what(jsc_value_to_string(webkit_javascript_result_get_js_value(result)));
                         // The page's own clock readings of the stages on the way come as one line first.
                         if (std::string_view(what.get()).starts_with("marks ")) {
                             std::printf("%s\n", what.get());
                             std::fflush(stdout);
                             return;
                         }
                         std::printf("%s-at %.3f\n", what.get(), now.tv_sec * 1e3 + now.tv_nsec / 1e6);
                         std::fflush(stdout);
                         auto* probe = static_cast<Probe*>(data);
                         if (!probe->stay) probe->done();
                     }),
                     state);
    std::string source;
    if (want_first) {
        // Module scripts run before DOMContentLoaded: by then the page's first script has run.
        source = "document.addEventListener('DOMContentLoaded', () => "
                 "window.webkit.messageHandlers['" + std::string(kProbeChannel) + "'].postMessage('first-script'), { once: true });";
    } else {
        // The page announces each drawn screen as a debug event (the screen
        // renderer's "screen-frame", on the first animation frame after it
        // mounted); listening to it costs the page nothing.
        // On the way it notes, in the page's clock (epoch milliseconds): the
        // navigation's start, index.html received (this script runs), the
        // entry script evaluated and its first mount done (DOMContentLoaded),
        // the configuration read (the shell's first route load starting) and
        // the screen "app" drawn; and, for a finer breakdown, the first moment
        // of every other debug point ("action/phase/screen") and the page's
        // own performance marks.
        auto wanted = nlohmann::json(std::string(screen)).dump();
        std::string post = "window.webkit.messageHandlers['" + std::string(kProbeChannel) + "'].postMessage";
        source = "(() => { const wanted = " + wanted + "; const marks = {};"
                 " const at = () => performance.timeOrigin + performance.now(); marks.html = at();"
                 " document.addEventListener('DOMContentLoaded', () => { marks.dcl = at(); }, { once: true });"
                 " const onPoint = (event) => { const point = event.detail; if (!point) return;"
                 " if (point.actionId === 'screen:route' && point.phase === 'load-start') { if (!marks.config) marks.config = at(); }"
                 " const key = point.actionId + '/' + point.phase + '/' + ((point.params && point.params.screenId) || '');"
                 " if (!Object.hasOwn(marks, key)) marks[key] = at();"
                 " if (point.actionId !== 'screen:render' || point.phase !== 'screen-frame' || !point.params) return;"
                 " if (point.params.screenId === 'app' && !marks.app) marks.app = at();"
                 " if (point.params.screenId !== wanted) return;"
                 " window.removeEventListener('orvex:debug-log', onPoint);"
                 " marks.navigation = performance.timeOrigin;"
                 " for (const mark of performance.getEntriesByType('mark')) marks['mark/' + mark.name] = performance.timeOrigin + mark.startTime;"
                 " " + post + "('marks ' + JSON.stringify(marks)); " + post + "('shown'); };"
                 " window.addEventListener('orvex:debug-log', onPoint);"
                 " })();";
    }
    UserScriptPtr script(webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr));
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
