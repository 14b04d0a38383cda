// The floor for bench-desktop: a bare WebKitGTK window with nothing of the
// runtime in it. One 420 x 320 window, one web view, a two-line page served on
// a custom scheme, and a message handler that replies at once. Built only for
// the benchmark.
//
//   (no arguments)   prints "first-script-at <epoch ms>" at DOMContentLoaded
//                    (the runtime's first-script probe) and "shown-at <epoch
//                    ms>" at the next frame, then exits; before it, "marks
//                    {...}": the page's clock at the navigation's start,
//                    index.html's script running, and DOMContentLoaded;
//   --stay           prints the same line and keeps running (for memory);
//   --round-trips N  runs N sequential round trips through the reply handler
//                    in batches of 100 and prints "batch-ms <ms per call>" for
//                    each batch, then exits.
#include <gtk/gtk.h>
#include <time.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool stay = false;
int round_trips = 0;

double epoch_ms() {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// The page: the same probe moment as the runtime's (first frame after
// DOMContentLoaded), and the round-trip loop when asked for.
std::string page() {
    std::string html =
        "<!doctype html><html><head><meta charset=\"utf-8\"><title>bare</title></head><body><p>bare</p>"
        "<script type=\"module\">\n"
        "const probe = window.webkit.messageHandlers.probe;\n"
        "const channel = window.webkit.messageHandlers.bare;\n"
        "const ROUND_TRIPS = " +
        std::to_string(round_trips) +
        ";\n"
        "const html = performance.timeOrigin + performance.now();\n"
        "document.addEventListener('DOMContentLoaded', () => { probe.postMessage('first-script');\n"
        "  const dcl = performance.timeOrigin + performance.now();\n"
        "  requestAnimationFrame(async () => {\n"
        "  probe.postMessage('marks ' + JSON.stringify({ navigation: performance.timeOrigin, html, dcl }));\n"
        "  probe.postMessage('shown');\n"
        "  if (!ROUND_TRIPS) return;\n"
        "  const batches = [];\n"
        "  for (let done = 0; done < ROUND_TRIPS; done += 100) {\n"
        "    const begin = performance.now();\n"
        "    for (let i = 0; i < 100; i++) await channel.postMessage({ token: 't', cmd: 'read_config_json', json: '{}' });\n"
        "    batches.push((performance.now() - begin) / 100);\n"
        "  }\n"
        "  probe.postMessage(JSON.stringify(batches));\n"
        "}); }, { once: true });\n"
        "</script></body></html>";
    return html;
}

void serve(WebKitURISchemeRequest* request, gpointer) {
    static const std::string body = page();
    GInputStream* stream = g_memory_input_stream_new_from_data(body.data(), static_cast<gssize>(body.size()), nullptr);
    webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(body.size()), "text/html");
    g_object_unref(stream);
}

void on_probe(WebKitUserContentManager*, WebKitJavascriptResult* message, gpointer) {
    char* text = jsc_value_to_string(webkit_javascript_result_get_js_value(message));
    if (std::strncmp(text, "marks ", 6) == 0) {
        std::printf("%s\n", text);
        std::fflush(stdout);
    } else if (std::strcmp(text, "first-script") == 0) {
        std::printf("first-script-at %.3f\n", epoch_ms());
        std::fflush(stdout);
    } else if (std::strcmp(text, "shown") == 0) {
        std::printf("shown-at %.3f\n", epoch_ms());
        std::fflush(stdout);
        if (!stay && !round_trips) gtk_main_quit();
    } else {
        std::printf("batch-ms %s\n", text);
        std::fflush(stdout);
        gtk_main_quit();
    }
    g_free(text);
}

// Answers every message at once with the envelope the runtime's bridge uses.
gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer) {
    JSCValue* value = jsc_value_new_from_json(jsc_value_get_context(message), "{\"ok\":true,\"value\":null}");
    webkit_script_message_reply_return_value(reply, value);
    g_object_unref(value);
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--stay") == 0) stay = true;
        if (std::strcmp(argv[i], "--round-trips") == 0 && i + 1 < argc) round_trips = std::atoi(argv[++i]);
    }
    gtk_init(&argc, &argv);

    WebKitWebContext* context = webkit_web_context_new();
    webkit_web_context_register_uri_scheme(context, "bare", serve, nullptr, nullptr);
    webkit_security_manager_register_uri_scheme_as_secure(webkit_web_context_get_security_manager(context), "bare");

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    webkit_user_content_manager_register_script_message_handler(content, "probe");
    g_signal_connect(content, "script-message-received::probe", G_CALLBACK(on_probe), nullptr);
    webkit_user_content_manager_register_script_message_handler_with_reply(content, "bare", nullptr);
    g_signal_connect(content, "script-message-with-reply-received::bare", G_CALLBACK(on_message), nullptr);

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 420, 320);
    GtkWidget* view = GTK_WIDGET(
        g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content, nullptr));
    gtk_container_add(GTK_CONTAINER(window), view);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "bare://localhost/index.html");
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
