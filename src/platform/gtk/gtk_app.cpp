// The desktop framework on GTK 3 and WebKitGTK 4.1: one window with one web
// view showing the app's page, the command bridge, the permission check and
// exit with a code.
//
// The command handler takes each call on the window's thread and runs it
// elsewhere, so a slow service call or database wait never stops the window
// from repainting and taking input. Everything GTK and WebKit stays on the
// window's thread: messages are decoded there, and answers, from whichever
// thread gives them, travel back there before the page's promise is settled.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/app_data_dir.h"
#include "platform/desktop_app.h"
#include "platform/gtk/automation.h"
#include "platform/gtk/bridge.h"
#include "platform/gtk/gobject_ptr.h"
#include "platform/gtk/page_scheme.h"
#include "platform/page_call.h"

namespace quill {

namespace {

using gtk::GObjectPtr;

class GtkDesktopApp final : public DesktopApp, public AppHandle {
public:
    GtkDesktopApp(AppContext context, CommandHandler handler, std::vector<PluginSpec> plugins,
                  std::vector<std::function<void()>> exit_hooks)
        : context_(std::move(context)),
          handler_(std::move(handler)),
          plugins_(std::move(plugins)),
          exit_hooks_(std::move(exit_hooks)),
          permissions_(context_.permissions),
          origin_(app_origin(context_)),
          token_(gtk::new_bridge_token()) {}

    void prepare();
    [[noreturn]] void run() override;

    // AppHandle: what command bodies may ask of the running application.
    Result<std::filesystem::path> app_data_dir() const override {
        return resolve_app_data_dir(context_.identity.identifier);
    }
    std::filesystem::path executable_path() const override { return current_executable_path(); }
    void request_exit(int code) override;

private:
    static gboolean on_bridge_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                                      gpointer self);
    void take_call(JSCValue* message, WebKitScriptMessageReply* reply);
    // Settles the page's promise of call `id`; on the window's thread only.
    void settle(std::uint64_t id, const CommandAnswer& answer);
    // Hands an answer from any thread to the window's thread.
    void post_answer(std::uint64_t id, CommandAnswer answer);
    void add_origin_script(const std::string& source);
    void create_window();

    AppContext context_;
    CommandHandler handler_;
    std::vector<PluginSpec> plugins_;
    std::vector<std::function<void()>> exit_hooks_;
    PermissionCheck permissions_;
    std::string origin_;
    std::string token_;
    GObjectPtr<WebKitWebContext> web_context_;
    GObjectPtr<WebKitUserContentManager> content_;
    GtkWidget* window_ = nullptr;      // owned by GTK until destroyed
    WebKitWebView* view_ = nullptr;    // owned by the window
    std::atomic<int> exit_code_ = 0;
    std::atomic<bool> exit_posted_ = false;

    // Page promises waiting for their command, by call id; touched on the
    // window's thread only, so no GObject is ever released on another thread.
    struct Waiting {
        gtk::ScriptReplyPtr reply;
        GObjectPtr<JSCContext> js;
    };
    std::unordered_map<std::uint64_t, Waiting> waiting_;
    std::uint64_t next_call_ = 0;
};

void GtkDesktopApp::prepare() {
    // Page storage (localStorage, IndexedDB) lives beside the host's own files.
    GObjectPtr<WebKitWebsiteDataManager> data;
    if (auto dir = app_data_dir()) {
        std::string base = (*dir / "webview").string();
        data.reset(WEBKIT_WEBSITE_DATA_MANAGER(
            g_object_new(WEBKIT_TYPE_WEBSITE_DATA_MANAGER, "base-data-directory", base.c_str(), "hsts-cache-directory",
                         base.c_str(), nullptr)));
    }
    web_context_.reset(data ? webkit_web_context_new_with_website_data_manager(data.get()) : webkit_web_context_new());
    gtk::register_page_scheme(web_context_.get(), *context_.page_files);
    gtk::allow_automation(web_context_.get(), [this] { return view_; });

    content_.reset(webkit_user_content_manager_new());
    webkit_user_content_manager_register_script_message_handler_with_reply(content_.get(), kBridgeChannel, nullptr);
    std::string signal = std::string("script-message-with-reply-received::") + kBridgeChannel;
    g_signal_connect(content_.get(), signal.c_str(), G_CALLBACK(on_bridge_message), this);
    add_origin_script(gtk::bridge_script(token_));
    gtk::start_script_engine_when_idle();
    for (const auto& plugin : plugins_) add_origin_script(plugin.page_script);
    gtk::add_first_script_probe(content_.get(), [this] { request_exit(0); });
}

// Scripts go into the top document of the app's own origin only: a page the
// view navigated to elsewhere gets neither the bridge nor the plugins.
void GtkDesktopApp::add_origin_script(const std::string& source) {
    // WebKit's URL patterns name no port; the bridge's own origin check
    // (take_call) still compares the port.
    std::string pattern = origin_;
    if (auto colon = pattern.rfind(':'); colon != std::string::npos && colon > pattern.find("://"))
        pattern.erase(colon);
    pattern += "/*";
    const char* allow[] = {pattern.c_str(), nullptr};
    gtk::UserScriptPtr script(webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                     WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr));
    webkit_user_content_manager_add_script(content_.get(), script.get());
}

gboolean GtkDesktopApp::on_bridge_message(WebKitUserContentManager*, JSCValue* message,
                                          WebKitScriptMessageReply* reply, gpointer self) {
    static_cast<GtkDesktopApp*>(self)->take_call(message, reply);
    return TRUE;
}

void GtkDesktopApp::take_call(JSCValue* message, WebKitScriptMessageReply* reply) {
    // The reply and the JS context stay alive until the call is answered.
    std::uint64_t id = next_call_++;
    waiting_.emplace(id, Waiting{gtk::ScriptReplyPtr(webkit_script_message_reply_ref(reply)),
                                 GObjectPtr<JSCContext>(JSC_CONTEXT(g_object_ref(jsc_value_get_context(message))))});

    const char* page = view_ ? webkit_web_view_get_uri(view_) : nullptr;
    if (!page || !is_same_origin(page, origin_)) {
        settle(id, fail("IPC message refused: the page is not of the application's origin"));
        return;
    }
    auto call = gtk::decode_bridge_message(message, token_);
    if (!call) {
        settle(id, fail(call.error()));
        return;
    }
    call->answer = [this, id](CommandAnswer answer) { post_answer(id, std::move(answer)); };
    handle_page_call(*call, handler_, permissions_, *this);
}

void GtkDesktopApp::post_answer(std::uint64_t id, CommandAnswer answer) {
    struct Delivery {
        GtkDesktopApp* app;
        std::uint64_t id;
        CommandAnswer answer;
    };
    // Default priority: answers come before idle work such as redraws would
    // let them, and in the order they were posted.
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        +[](gpointer data) -> gboolean {
            auto* delivery = static_cast<Delivery*>(data);
            delivery->app->settle(delivery->id, delivery->answer);
            return G_SOURCE_REMOVE;
        },
        new Delivery{this, id, std::move(answer)}, +[](gpointer data) { delete static_cast<Delivery*>(data); });
}

void GtkDesktopApp::settle(std::uint64_t id, const CommandAnswer& answer) {
    auto found = waiting_.find(id);
    if (found == waiting_.end()) return;
    gtk::reply_to_bridge(found->second.reply.get(), found->second.js.get(), answer);
    waiting_.erase(found);
}

void GtkDesktopApp::request_exit(int code) {
    exit_code_ = code;
    if (exit_posted_.exchange(true)) return;
    // Carried out by the event loop once the current command has answered
    // (may be called from a command's thread: g_idle_add is thread-safe).
    g_idle_add(
        +[](gpointer) -> gboolean {
            if (gtk_main_level() > 0) gtk_main_quit();
            return G_SOURCE_REMOVE;
        },
        nullptr);
}

void GtkDesktopApp::create_window() {
    const WindowConfig& config = context_.windows.front();
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window_), config.title.c_str());
    gtk_window_set_role(GTK_WINDOW(window_), config.label.c_str());
    gtk_window_set_default_size(GTK_WINDOW(window_), config.width, config.height);
    const WindowIcon& icon = context_.icon;
    if (!icon.rgba.empty()) {
        GObjectPtr<GdkPixbuf> pixbuf(gdk_pixbuf_new_from_data(const_cast<guchar*>(icon.rgba.data()), GDK_COLORSPACE_RGB, TRUE, 8, icon.width,
                                                              icon.height, icon.width * 4, nullptr, nullptr));
        gtk_window_set_icon(GTK_WINDOW(window_), pixbuf.get());
    }

    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context_.get(), "user-content-manager",
                                         content_.get(), "is-controlled-by-automation", gtk::automation_requested(),
                                         nullptr));
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));

    // Closing the window (by the user, window.close() or a WebDriver session
    // ending) ends the application with exit code 0.
    g_signal_connect(view_, "close", G_CALLBACK(+[](WebKitWebView*, gpointer window) {
                         gtk_widget_destroy(GTK_WIDGET(window));
                     }),
                     window_);
    g_signal_connect(window_, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                         auto* app = static_cast<GtkDesktopApp*>(self);
                         app->window_ = nullptr;
                         app->view_ = nullptr;
                         if (gtk_main_level() > 0) gtk_main_quit();
                     }),
                     this);

    webkit_web_view_load_uri(view_, app_start_url(context_).c_str());
    gtk_widget_show_all(window_);
}

void GtkDesktopApp::run() {
    create_window();
    gtk_main();
    // The window goes first; then the hooks (the command handler lets its
    // running commands finish, so nothing is cut off half-way).
    if (window_) gtk_widget_destroy(window_);
    if (GdkDisplay* display = gdk_display_get_default()) gdk_display_flush(display);
    for (auto& hook : exit_hooks_) hook();
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(exit_code_);
}

}  // namespace

Result<std::unique_ptr<DesktopApp>> DesktopAppBuilder::build(AppContext context) {
    if (context.windows.empty() || !context.page_files) return fail("the application context has no window");
    if (!gtk_init_check(nullptr, nullptr)) {
        const char* display = std::getenv("DISPLAY");
        return fail(std::string("cannot initialise GTK: cannot open display ") + (display ? display : "(none)"));
    }
    auto app = std::make_unique<GtkDesktopApp>(std::move(context), handler_, plugins_, exit_hooks_);
    app->prepare();
    return std::unique_ptr<DesktopApp>(std::move(app));
}

}  // namespace quill
