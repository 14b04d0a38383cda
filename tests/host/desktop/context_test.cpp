// The compiled-in application context and the thread it is built on.
#include <gtest/gtest.h>

#include <pthread.h>

#include <algorithm>

#include "context/app_context.h"
#include "app/context_thread.h"
#include "platform/page_files.h"

namespace quill {
namespace {

TEST(AppContext, CompiledInSettings) {
    EmbeddedPageFiles files;
    // The context holds the address of files, as the last check shows, so files must be declared
    // first and outlive it.
    AppContext context = make_app_context(files);
    EXPECT_EQ(context.identity.product_name, "Quillaron Runtime");
    EXPECT_EQ(context.identity.identifier, "com.quillaron.runtime.config-neutral");
    EXPECT_EQ(context.identity.identifier.size(), 36u);
    EXPECT_EQ(context.identity.package_name, "quillaron-runtime");
    EXPECT_EQ(context.identity.package_description, "Quillaron config-neutral runtime");
    EXPECT_EQ(context.identity.version.major, 0u);
    EXPECT_EQ(context.identity.version.minor, 1u);
    EXPECT_EQ(context.identity.version.patch, 0u);

    // An assertion, not an expectation: calling front() on an empty vector is undefined.
    ASSERT_EQ(context.windows.size(), 1u);
    const WindowConfig& window = context.windows.front();
    EXPECT_EQ(window.label, "main");
    EXPECT_EQ(window.title, "Quillaron Runtime");
    EXPECT_EQ(window.content, "index.html");
    EXPECT_EQ(window.width, 420);
    EXPECT_EQ(window.height, 320);

    // 64 x 64 pixels of four bytes each make 16384, which also keeps i + 3 in range below.
    ASSERT_EQ(context.icon.rgba.size(), 16384u);
    EXPECT_EQ(context.icon.width, 64);
    EXPECT_EQ(context.icon.height, 64);
    // Each step is one RGBA pixel, here opaque black. ASSERT stops at the first wrong byte instead
    // of reporting thousands.
    for (std::size_t i = 0; i < context.icon.rgba.size(); i += 4) {
        ASSERT_EQ(context.icon.rgba[i], 0);
        ASSERT_EQ(context.icon.rgba[i + 1], 0);
        ASSERT_EQ(context.icon.rgba[i + 2], 0);
        ASSERT_EQ(context.icon.rgba[i + 3], 255);
    }

    // Naming a manifest grants nothing: core:event is listed among the eleven while the granted
    // list stays empty.
    EXPECT_TRUE(context.permissions.granted.empty());
    EXPECT_FALSE(context.permissions.content_security_policy);
    EXPECT_EQ(context.permissions.manifests.size(), 11u);
    EXPECT_NE(std::find(context.permissions.manifests.begin(), context.permissions.manifests.end(), "core:event"),
              context.permissions.manifests.end());
    EXPECT_EQ(context.build.page_dir, "../dist");
    EXPECT_EQ(context.page_files, &files);
}

TEST(AppContext, SemanticVersions) {
    // Exactly three decimal numbers are accepted. A lone 0 is valid, but a leading zero as in
    // 01.2.3 is not, nor is a sign, a space or a prefix.
    auto v = parse_semantic_version("12.0.345");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->major, 12u);
    EXPECT_EQ(v->minor, 0u);
    EXPECT_EQ(v->patch, 345u);
    for (const char* bad : {"", "1", "1.2", "1.2.3.4", "01.2.3", "1.2.x", "-1.2.3", "1..3", "1.2.3 ", "v1.2.3"})
        EXPECT_FALSE(parse_semantic_version(bad)) << bad;
}

TEST(ContextThread, RunsOnANamedThreadWithTheAskedStack) {
    std::string name;
    std::size_t stack = 0;
    bool other_thread = false;
    pthread_t caller = pthread_self();
    // The function writes these locals from the new thread and they are read below without a lock,
    // so run_on_thread may return only once the function has ended.
    auto status = run_on_thread(kContextThreadName, kContextThreadStack, [&] {
        char buffer[32] = {};
        pthread_getname_np(pthread_self(), buffer, sizeof buffer);
        name = buffer;
        pthread_attr_t attributes;
        // This reads the attributes of the running thread, so the size is the one really in force.
        // The call may allocate, hence the destroy below.
        pthread_getattr_np(pthread_self(), &attributes);
        pthread_attr_getstacksize(&attributes, &stack);
        pthread_attr_destroy(&attributes);
        other_thread = !pthread_equal(caller, pthread_self());
    });
    ASSERT_TRUE(status) << status.error();
    EXPECT_TRUE(other_thread);
    // Linux limits a thread name to 15 characters plus the terminator, and this one has exactly
    // 15; a longer name would be rejected.
    EXPECT_EQ(name, "app-ctx-builder");
    EXPECT_GE(stack, 8u * 1024 * 1024);
}

TEST(ContextThread, AStackTheSystemCannotGiveIsAnError) {
    bool ran = false;
    // The cast comes before the shift because shifting an int by 62 is undefined. The result, 4
    // EiB, is more than a process can map.
    auto status = run_on_thread("too-big", std::size_t(1) << 62, [&] { ran = true; });
    EXPECT_FALSE(status);
    EXPECT_FALSE(ran);
    if (!status) {
        auto first = status.error().find("(os error ");
        EXPECT_NE(first, std::string::npos) << status.error();
        // The number is given once, not once more by the thread starter.
        EXPECT_EQ(status.error().find("(os error ", first + 1), std::string::npos) << status.error();
    }
}

}  // namespace
}  // namespace quill
