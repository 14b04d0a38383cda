/*
 * Starts a single thread with the given name and stack size, runs the body there and blocks the
 * caller until it ends.
 */
#include "app/context_thread.h"

#include <pthread.h>

#include <memory>
#include <string>

#include "common/file_io.h"
#include "common/releaser.h"

namespace quill {

namespace {

struct ThreadStart {
    const char* name;
    std::function<void()> body;
};

void* thread_main(void* raw) {
    auto* start = static_cast<ThreadStart*>(raw);
    pthread_setname_np(pthread_self(), start->name);
    start->body();
    return nullptr;
}

}  // namespace

Status run_on_thread(const char* name, std::size_t stack_size, std::function<void()> body) {
    pthread_attr_t attributes;
    if (int rc = pthread_attr_init(&attributes); rc != 0) return fail(errno_text(rc));
    Owned<pthread_attr_t, pthread_attr_destroy> guard(&attributes);
    // These pthread calls return their error code instead of setting errno, hence rc in the text.
    if (int rc = pthread_attr_setstacksize(&attributes, stack_size); rc != 0) return fail(errno_text(rc));

    ThreadStart start{name, std::move(body)};
    pthread_t thread;
    if (int rc = pthread_create(&thread, &attributes, thread_main, &start); rc != 0) return fail(errno_text(rc));
    // The new thread reads `start` from this stack frame, so the join must come before the return.
    pthread_join(thread, nullptr);
    return {};
}

}  // namespace quill
