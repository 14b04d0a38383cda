// Normalising and sanitising runtime file paths, and where their cache files lie.
#include <gtest/gtest.h>

#include "common/path_segment.h"
#include "config/runtime_cache.h"
#include "config/runtime_path.h"
#include "support/test_support.h"

namespace quill {
namespace {

TEST(RuntimePath, Normalising) {
    // Backslashes count as slashes. Leading slashes go first, then each config/ at the front in
    // turn. So config//config/x loses one prefix and stops at /config/x, because what is left
    // starts with a slash. The prefix needs its own slash, which keeps configx/a whole, and a
    // config directory further in is kept.
    const std::pair<const char*, const char*> cases[] = {
        {"screens/a.json", "screens/a.json"},
        {"\\config\\screens\\a.json", "screens/a.json"},
        {"//config/config/data/b.data.json", "data/b.data.json"},
        {"config//config/x", "/config/x"},
        {"config/config/", ""},
        {"configx/a", "configx/a"},
        {"a/config/b", "a/config/b"},
        {"", ""},
        {"///", ""},
    };
    for (auto [in, out] : cases) EXPECT_EQ(normalize_relative_path(in), out) << in;
    // Normalising again can remove more: the cache and the fetch both do.
    EXPECT_EQ(normalize_relative_path(normalize_relative_path("config//config/x")), "x");
}

TEST(RuntimePath, SegmentSanitising) {
    // One underscore replaces a whole UTF-8 character, not each byte: the four bytes between x and
    // y give x_y. Empty, "." and ".." become an underscore, while "..." is an ordinary name.
    const std::pair<const char*, const char*> cases[] = {
        {"home.screen.json", "home.screen.json"}, {"\xc3\xa9", "_"},       {"a b", "a_b"},
        {".", "_"},                               {"..", "_"},               {"...", "..."},
        {".hidden", ".hidden"},                   {"", "_"},                 {"x\xf0\x9f\x98\x80y", "x_y"},
        {"a:b*c?", "a_b_c_"},                     {"A-Z_0.9", "A-Z_0.9"}
    };
    for (auto [in, out] : cases) EXPECT_EQ(sanitize_path_segment(in), out) << in;
    // The explicit length of 3 carries the NUL byte into the call; a plain C string would end
    // after the n.
    EXPECT_EQ(sanitize_path_segment(std::string_view("n\0l", 3)), "n_l");
}

TEST(RuntimePath, CacheFilesLieBelowTheCacheRoot) {
    test::TempDir dir;
    test::FakeApp app(dir.path());
    auto root = dir.path() / "runtime-resource-cache";
    // Here bytes are percent-encoded, not replaced, so "x y.json" and "x_y.json" keep separate
    // cache files. Empty segments are dropped.
    const std::pair<const char*, const char*> cases[] = {
        {"screens/home.screen.json", "screens/home.screen.json"},
        {"config//config/x", "config/x"},  // one pass: /config/x
        {"/config/x", "x"},                // what the command hands on
        {"assets/\xc3\xa9t\xc3\xa9.png", "assets/%C3%A9t%C3%A9.png"},
        {"data/x y.json", "data/x%20y.json"},
        {"data/x_y.json", "data/x_y.json"},
        {"q?x=1#f%~", "q%3Fx%3D1%23f%25%7E"},
        {"a/b//c", "a/b/c"},
    };
    for (auto [in, out] : cases) {
        auto path = runtime_resource_cache_path(app.app_data_dir(), in);
        ASSERT_TRUE(path) << in;
        EXPECT_EQ(*path, root / out) << in;
    }
    // Paths that name no file: no segment, or a "." or ".." segment.
    for (const char* nothing : {"", "/", "config/", "//config/config/", "\\\\", "data/../x y.json",
                                "../../etc/passwd", "..\\..\\x", "a/./b//c", "%2e%2e/%2e%2e/etc/passwd", "%2E", ".%2e"}) {
        // A dot segment refuses the whole path instead of being resolved, and %2e counts as a dot
        // in either case.
        auto path = runtime_resource_cache_path(app.app_data_dir(), nothing);
        EXPECT_FALSE(path) << nothing;
    }
}

TEST(RuntimePath, FetchUrl) {
    // Slashes at the end of the base are trimmed and the path is normalised before one slash joins
    // them. An escape already present, such as %41, is kept, whereas the cache path above turns %
    // into %25.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"http://h/base///", "/screens/a.json", "http://h/base/screens/a.json"},
        {"http://h", "/config/x", "http://h/x"},
        {"https://h/b", "data/a b.json", "https://h/b/data/a%20b.json"},
        {"https://h/b", "assets/\xc3\xa9.png", "https://h/b/assets/%C3%A9.png"},
        {"http://h/my files/", "a\"<>`{}.txt", "http://h/my%20files/a%22%3C%3E%60%7B%7D.txt"},
        {"http://h", "data/%41.json", "http://h/data/%41.json"},
    };
    for (auto [base, path, url] : cases) EXPECT_EQ(runtime_file_url(base, path), url) << base << " " << path;
}

}  // namespace
}  // namespace quill
