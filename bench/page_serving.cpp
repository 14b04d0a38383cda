// How fast the page files reach the page: the runtime's own page scheme
// against a plain scheme handler that answers the same bytes from memory
// (decoded before the window opens), in one window each run. Built only for
// bench-desktop.
//
//   page_serving (--runtime | --plain) PATH...
//
// A small page on the app's origin fetches each PATH once (what a start
// costs: for the runtime, whatever it does on a first request), then 20 times
// more (what each further request costs), and prints
//   served {"<path>": [first ms, further ms...], ...}
// then exits.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "context/app_identity.h"
#include "platform/gtk/page_scheme.h"
#include "platform/page_files.h"

namespace {

std::map<std::string, std::string, std::less<>> plain_files;

void serve_plain(WebKitURISchemeRequest* request, gpointer) {
    const char* path = webkit_uri_scheme_request_get_path(request);
    auto found = plain_files.find(std::string_view(path));
    if (found == plain_files.end()) {
        GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, path);
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
        return;
    }
    const std::string& body = found->second;
    GInputStream* stream = g_memory_input_stream_new_from_data(body.data(), static_cast<gssize>(body.size()), nullptr);
    std::string mime(quill::page_mime_type(found->first));
    webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(body.size()), mime.c_str());
    g_object_unref(stream);
}

void on_report(WebKitUserContentManager*, WebKitJavascriptResult* message, gpointer) {
    char* text = jsc_value_to_string(webkit_javascript_result_get_js_value(message));
    std::printf("served %s\n", text);
    std::fflush(stdout);
    g_free(text);
    gtk_main_quit();
}

std::string probe_page(const std::vector<std::string>& paths) {
    return "<!doctype html><meta charset=\"utf-8\"><script type=\"module\">\n"
           "const paths = " + nlohmann::json(paths).dump() + ";\n"
           "const times = {};\n"
           "for (const path of paths) {\n"
           "  times[path] = [];\n"
           "  for (let i = 0; i < 21; i++) {\n"
           "    const begin = performance.now();\n"
           "    const answer = await fetch(path, { cache: 'no-store' });\n"
           "    await answer.arrayBuffer();\n"
           "    times[path].push(performance.now() - begin);\n"
           "  }\n"
           "}\n"
           "window.webkit.messageHandlers.report.postMessage(JSON.stringify(times));\n"
           "</script>";
}

}  // namespace

int main(int argc, char** argv) {
    bool plain = false;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--plain") == 0) plain = true;
        else if (std::strcmp(argv[i], "--runtime") != 0) paths.emplace_back(argv[i]);
    }
    gtk_init(&argc, &argv);

    const quill::EmbeddedPageFiles& table = quill::embedded_page_files();
    WebKitWebContext* context = webkit_web_context_new();
    if (plain) {
        for (const auto& file : table.files)
            if (auto body = quill::decompress_page_file(file)) plain_files.emplace(std::string(file.path), std::move(*body));
        webkit_web_context_register_uri_scheme(context, quill::kPageScheme, serve_plain, nullptr, nullptr);
        WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
        webkit_security_manager_register_uri_scheme_as_secure(security, quill::kPageScheme);
        webkit_security_manager_register_uri_scheme_as_cors_enabled(security, quill::kPageScheme);
    } else {
        quill::gtk::register_page_scheme(context, table);
    }

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    webkit_user_content_manager_register_script_message_handler(content, "report");
    g_signal_connect(content, "script-message-received::report", G_CALLBACK(on_report), nullptr);

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 420, 320);
    GtkWidget* view = GTK_WIDGET(
        g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content, nullptr));
    gtk_container_add(GTK_CONTAINER(window), view);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    std::string origin = std::string(quill::kPageScheme) + "://" + std::string(quill::kPageHost) + "/probe.html";
    webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), probe_page(paths).c_str(), origin.c_str());
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
