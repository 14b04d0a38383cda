// Owning pointers for the GLib, GTK and WebKit handles of the platform layer.
#pragma once

#include <glib-object.h>
#include <webkit2/webkit2.h>

#include <memory>

namespace quill::gtk {

// Calls `Release` on the handle when the pointer lets go of it.
template <auto Release>
struct Releaser {
    template <class T>
    void operator()(T* handle) const {
        Release(handle);
    }
};

template <class T>
using GObjectPtr = std::unique_ptr<T, Releaser<g_object_unref>>;
using GCharPtr = std::unique_ptr<char, Releaser<g_free>>;
using GBytesPtr = std::unique_ptr<GBytes, Releaser<g_bytes_unref>>;
using GErrorPtr = std::unique_ptr<GError, Releaser<g_error_free>>;
using GUriPtr = std::unique_ptr<GUri, Releaser<g_uri_unref>>;
using UserScriptPtr = std::unique_ptr<WebKitUserScript, Releaser<webkit_user_script_unref>>;
using ScriptReplyPtr = std::unique_ptr<WebKitScriptMessageReply, Releaser<webkit_script_message_reply_unref>>;

}  // namespace quill::gtk
