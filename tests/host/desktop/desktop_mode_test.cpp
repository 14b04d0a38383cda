// Desktop mode of the release executable when no display can be opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "common/file_io.h"
#include "support/test_support.h"

namespace quill {
namespace {

TEST(DesktopMode, WithoutADisplayTheFrameworkErrorEndsTheProcess) {
    test::TempDir data;
    auto result = test::run_process({test::build_dir() + "/quillaron_runtime"}, {{"XDG_DATA_HOME", data.path().string()}},
                                    20000, {"DISPLAY", "WAYLAND_DISPLAY"});
    EXPECT_EQ(result.exit_code, 101);
    EXPECT_EQ(result.out, "quillaron config overlay state check deferred until app context is available\n");
    EXPECT_TRUE(result.err.starts_with("error while running Zelk: ")) << result.err;
    EXPECT_TRUE(result.err.ends_with("\n"));
}

// Only the test build may be driven by WebDriver: the release executable does
// not even link the call that allows it.
TEST(DesktopMode, OnlyTheAutomationBuildAllowsAutomation) {
    const std::string call = "webkit_web_context_set_automation_allowed";
    auto contains_call = [&](const std::string& name) {
        auto bytes = read_file(test::build_dir() + "/" + name);
        EXPECT_TRUE(bytes) << name;
        return bytes && std::search(bytes->begin(), bytes->end(), call.begin(), call.end()) != bytes->end();
    };
    EXPECT_FALSE(contains_call("quillaron_runtime"));
    if (std::filesystem::exists(test::build_dir() + "/quillaron_runtime_automation")) {
        EXPECT_TRUE(contains_call("quillaron_runtime_automation"));
    }
}

}  // namespace
}  // namespace quill
