#include "platform/gtk/page_scheme.h"

#include <libsoup/soup.h>

#include <string>

#include "platform/gtk/gobject_ptr.h"

namespace quill::gtk {

namespace {

void finish_with_error(WebKitURISchemeRequest* request, const std::string& message) {
    GErrorPtr error(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, message.c_str()));
    webkit_uri_scheme_request_finish_error(request, error.get());
}

void on_page_request(WebKitURISchemeRequest* request, gpointer data) {
    auto& server = *static_cast<PageFileServer*>(data);
    const char* uri = webkit_uri_scheme_request_get_uri(request);
    GUriPtr parsed(g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr));
    if (!parsed || g_strcmp0(g_uri_get_host(parsed.get()), kPageHost) != 0 || g_uri_get_port(parsed.get()) != -1) {
        finish_with_error(request, std::string("no such page: ") + uri);
        return;
    }
    PageReply reply = server.answer(g_uri_get_path(parsed.get()));

    // The GBytes holds a share of the body (kept files are not copied) and
    // drops it when WebKit is done. The stream takes a reference of its own,
    // so ours is dropped here.
    const std::string& body = *reply.body;
    GBytesPtr bytes(g_bytes_new_with_free_func(
        body.data(), body.size(), [](gpointer share) { delete static_cast<std::shared_ptr<const std::string>*>(share); },
        new std::shared_ptr<const std::string>(reply.body)));
    GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
    GObjectPtr<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(stream.get(), body.size()));
    webkit_uri_scheme_response_set_status(response.get(), reply.status, nullptr);
    webkit_uri_scheme_response_set_content_type(response.get(), reply.mime.c_str());

    std::string content_type = reply.mime;
    if (content_type.starts_with("text/") || content_type.ends_with("json") || content_type.ends_with("+xml"))
        content_type += "; charset=utf-8";
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", content_type.c_str());
    soup_message_headers_append(headers, "Content-Length", std::to_string(body.size()).c_str());
    webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes the headers
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace

void register_page_scheme(WebKitWebContext* context, const EmbeddedPageFiles& files) {
    // Lives as long as the process, like the web context that calls it.
    auto* server = new PageFileServer(files);
    webkit_web_context_register_uri_scheme(context, kPageScheme, on_page_request, server, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, kPageScheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kPageScheme);

    // The window's thread waits idle while the web process starts: the start's
    // files are decoded then, one per turn of the loop, so that its requests
    // are answered at once.
    g_idle_add_full(
        G_PRIORITY_LOW, +[](gpointer data) -> gboolean { return static_cast<PageFileServer*>(data)->prepare_next(); },
        server, nullptr);
}

}  // namespace quill::gtk
