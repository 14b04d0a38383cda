// Owning pointers for the GLib, GTK and WebKit handles of the platform layer.
#pragma once

#include <glib-object.h>
#include <webkit2/webkit2.h>

#include "common/releaser.h"

namespace quill::gtk {

template <class T>
using GObjectPtr = Owned<T, g_object_unref>;
using GCharPtr = Owned<char, g_free>;
using GBytesPtr = Owned<GBytes, g_bytes_unref>;
using GErrorPtr = Owned<GError, g_error_free>;
using GUriPtr = Owned<GUri, g_uri_unref>;
using UserScriptPtr = Owned<WebKitUserScript, webkit_user_script_unref>;
using ScriptReplyPtr = Owned<WebKitScriptMessageReply, webkit_script_message_reply_unref>;

}  // namespace quill::gtk
