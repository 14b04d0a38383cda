// Desktop mode of the release executable when no display can be opened.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace quill
