// Finding the overlay in an executable's bytes, and what is looked up in it.
#include <gtest/gtest.h>

#include <random>

#include "config/config_commands.h"
#include "config/overlay.h"
#include "config/overlay_lookup.h"
#include "config/overlay_markers.h"
#include "config/overlay_scan.h"
#include "host/config/overlay_fixture.h"
#include "support/test_support.h"

namespace quill {
namespace {

using nlohmann::json;
using test::overlay_block;

// Checks overlay handling at three levels: the marker search over bytes in memory, the reading of
// executables on disk, and the lookups in the parsed JSON. scan_in_chunks feeds the chunked
// scanner from a string, so its answers can be held against the expected text and against
// find_overlay_text, which sees the whole image. The file tests write fake executables, ask the
// configuration commands about them and replace the file in between to see the answer follow. The
// lookup tests are tables of JSON text and expected value, where std::nullopt means nothing was
// found and is kept apart from an empty string.
const std::string kBegin = "QUILLARON_CONFIG_V1_BEGIN\n";
const std::string kEnd = "\nQUILLARON_CONFIG_V1_END\n";

// Plays the file for scan_overlay_text: the callback copies the wanted range out of `image` and
// reports whether it could. The chunk size is passed through, so one image can be scanned with
// different read boundaries.
std::optional<std::string> scan_in_chunks(const std::string& image, std::size_t chunk) {
    return scan_overlay_text(
        image.size(),
        [&](std::uint64_t offset, std::size_t length, char* out) {
            // A range past the end counts as a failed read, and a failed read gives no overlay. A
            // scanner that asked for too much would miss the expected text; string::copy alone
            // would shorten the range without a word.
            if (offset + length > image.size()) return false;
            image.copy(out, length, offset);
            return true;
        },
        chunk);
}

TEST(OverlayScan, ProgramHoldsTheMarkerPairAsOneRun) {
    EXPECT_EQ(overlay_begin_marker(), kBegin);
    EXPECT_EQ(overlay_end_marker(), kEnd);
    // The pair is the begin marker directly followed by the end marker, 26 + 25 = 51 bytes.
    // Scanned as an overlay it encloses nothing, which gives the empty text rather than no
    // overlay.
    EXPECT_EQ(std::string_view(quillaron_overlay_marker_pair), kBegin + kEnd);
}

TEST(OverlayScan, WholeImageRule) {
    const std::string pad(300, 'x');
    struct Case {
        const char* name;
        std::string image;
        std::optional<std::string> text;
    };
    // The last begin marker decides, and the text runs from it to the first end marker after it.
    // If there is no such end, or the text is no valid UTF-8, the answer is nullopt, with no step
    // back to an earlier overlay: a complete {"n":1} followed by an unfinished {"n":2} gives
    // nothing. Whether the text is JSON plays no part here.
    const Case cases[] = {
        {"empty file", "", std::nullopt},
        {"no marker", pad, std::nullopt},
        {"bare marker pair", pad + kBegin + kEnd + pad, ""},
        {"one overlay", pad + overlay_block("{\"a\":1}"), "{\"a\":1}"},
        {"trailing bytes after the end marker", pad + overlay_block("{}") + "junk", "{}"},
        {"two overlays: the later counts", pad + overlay_block("{\"n\":1}") + overlay_block("{\"n\":2}"), "{\"n\":2}"},
        {"program's pair, then an overlay", kBegin + kEnd + pad + overlay_block("{}"), "{}"},
        {"later begin without end", pad + overlay_block("{\"n\":1}") + kBegin + "{\"n\":2}", std::nullopt},
        {"later begin with fewer than 25 bytes after it", overlay_block("{}") + kBegin + "\nQUILLARON_CONFIG_V1_EN",
         std::nullopt},
        {"begin marker ends the file", overlay_block("{}") + kBegin, std::nullopt},
        {"the first end marker after the begin wins", kBegin + "a" + kEnd + "b" + kEnd, "a"},
        {"invalid UTF-8", pad + overlay_block("{\"a\":\"\xff\"}"), std::nullopt},
        {"overlong UTF-8", pad + overlay_block("\xc0\xaf"), std::nullopt},
        {"encoded surrogate", pad + overlay_block("\xed\xa0\x80"), std::nullopt},
        {"valid UTF-8 that is no JSON", pad + overlay_block("h\xc3\xa9 {"), "h\xc3\xa9 {"},
        {"begin marker without its line feed", pad + "QUILLARON_CONFIG_V1_BEGIN" + kEnd, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(find_overlay_text(c.image), c.text) << c.name;
        // The markers have 26 and 25 bytes, so the sizes around these try a marker that just fits
        // into one read and one that just does not. Size 1 splits everything, and 65536 is larger
        // than each image in the table.
        for (std::size_t chunk : {1, 7, 25, 26, 27, 64, 65536}) {
            EXPECT_EQ(scan_in_chunks(c.image, chunk), c.text) << c.name << ", chunk " << chunk;
        }
    }
}

// Markers split at every possible chunk boundary, and random mixes of marker
// pieces: the backward chunked scan must agree with the whole-image rule.
TEST(OverlayScan, ChunkedScanMatchesWholeImageScan) {
    // With chunks of up to 24 bytes neither marker fits into one read, so a match has to be pieced
    // together; even 50 is one byte short of the 51-byte marker pair.
    for (std::size_t pad = 0; pad < 70; ++pad) {
        for (const std::string& tail : {overlay_block("{\"k\":\"v\"}"), overlay_block("x") + kBegin + "{}",
                                        kBegin + kEnd + "zz", overlay_block("") + "tail"}) {
            std::string image = std::string(pad, 'p') + tail;
            for (std::size_t chunk : {1, 2, 3, 5, 13, 24, 25, 26, 27, 31, 50}) {
                ASSERT_EQ(scan_in_chunks(image, chunk), find_overlay_text(image))
                    << "pad " << pad << ", chunk " << chunk;
            }
        }
    }

    // Whole markers are mixed with near misses: the first 13 bytes of the begin marker, the end
    // marker without its first 7, and the stem both share. "\xff" can make the enclosed text
    // invalid UTF-8.
    const std::vector<std::string> pieces = {kBegin, kEnd, kBegin.substr(0, 13), kEnd.substr(7), "\n", "{}", "a",
                                             "\xff", "\xc3\xa9", "QUILLARON_CONFIG_V1_", std::string(40, 'q')};
    // The seed is fixed, std::mt19937 is specified exactly, and the values are reduced with %
    // rather than by a distribution, whose results may differ between libraries. A failing round
    // therefore comes back with the same image.
    std::mt19937 random(20240611);
    for (int round = 0; round < 3000; ++round) {
        std::string image;
        // 0 to 11 pieces, so the empty image can turn up too; the chunk below is 1 to 60 bytes.
        int count = static_cast<int>(random() % 12);
        for (int i = 0; i < count; ++i) image += pieces[random() % pieces.size()];
        std::size_t chunk = 1 + random() % 60;
        ASSERT_EQ(scan_in_chunks(image, chunk), find_overlay_text(image)) << "round " << round;
    }
}

TEST(OverlayScan, FailedReadGivesNoOverlay) {
    std::string image = std::string(200, 'p') + overlay_block("{}");
    // The image holds a complete overlay, so nullopt can come from nothing but the failing read.
    auto failing = [](std::uint64_t, std::size_t, char*) { return false; };
    EXPECT_EQ(scan_overlay_text(image.size(), failing, 16), std::nullopt);
}

TEST(OverlayFile, ReadsOnlyWhatIsThereAndNeverFails) {
    test::TempDir dir;
    auto exe = test::write_fake_executable(dir.path(), "{\"appName\":\"x\"}");
    EXPECT_EQ(read_overlay_file(exe), "{\"appName\":\"x\"}");
    // A missing file, a directory and an empty path are told apart neither from each other nor
    // from a file without markers: all give nullopt.
    EXPECT_EQ(read_overlay_file(dir.path() / "missing"), std::nullopt);
    EXPECT_EQ(read_overlay_file(dir.path()), std::nullopt);  // a directory
    EXPECT_EQ(read_overlay_file({}), std::nullopt);
}

TEST(OverlayFile, CommandsOverBrokenOverlays) {
    test::TempDir dir;
    test::FakeApp app(dir.path() / "data", dir.path() / "app.bin");
    struct Case {
        std::string overlay;
        std::optional<std::string> raw;
    };
    const Case cases[] = {
        {"{\"appName\": \"x\"", "{\"appName\": \"x\""},  // no JSON: the text stays, the lookups are empty
        {"{\"appName\": \"\xff\"}", std::nullopt},       // no UTF-8: no overlay at all
    };
    // Both cases go through one FakeApp and one path, so the second also depends on the rewritten
    // file being noticed.
    for (const auto& c : cases) {
        test::write_fake_executable(dir.path(), c.overlay);
        EXPECT_EQ(embedded_config_overlay(test::fresh_context(app)), c.raw) << c.overlay;
        EXPECT_EQ(read_active_config_id(test::fresh_context(app)), std::nullopt) << c.overlay;
        EXPECT_EQ(read_runtime_config_text(test::fresh_context(app), "app.config.json"), std::nullopt) << c.overlay;
    }
}

// The overlay is parsed once and shared by every later command; a file that
// changed on disk (another overlay of the same size included) is read again.
TEST(OverlayFile, ReadOnceAndSharedUntilTheFileChanges) {
    test::TempDir dir;
    test::FakeApp app(dir.path() / "data", dir.path() / "app.bin");
    test::write_fake_executable(dir.path(), "{\"config\":{\"appName\":\"one\"}}");
    // The pointer is held to the end of the test, so the parsed object stays alive. Equal
    // addresses below then mean the same object, not a second parse that landed in the same place.
    auto first = embedded_overlay_value(app);
    ASSERT_TRUE(first);
    EXPECT_EQ(embedded_overlay_value(app).get(), first.get());
    EXPECT_EQ(read_active_config_id(test::fresh_context(app)), "one");
    EXPECT_EQ(read_runtime_config_text(test::fresh_context(app), "app.config.json"), "{\"appName\":\"one\"}");

    // Both overlay texts have 28 bytes, so both files have 4096 + 26 + 28 + 25 = 4175 bytes and
    // the size cannot give the change away. The new file is complete before the rename puts it in
    // the place of the old one.
    auto rewritten = dir.path() / "next.bin";
    test::write_bytes(rewritten, std::string(4096, '\x7f') + overlay_block("{\"config\":{\"appName\":\"two\"}}"));
    std::filesystem::rename(rewritten, dir.path() / "app.bin");
    EXPECT_EQ(read_active_config_id(test::fresh_context(app)), "two");
    EXPECT_EQ(embedded_config_overlay(test::fresh_context(app)), "{\"config\":{\"appName\":\"two\"}}");

    // With the file gone, the overlay parsed earlier must not be answered from memory.
    std::filesystem::remove(dir.path() / "app.bin");
    EXPECT_EQ(read_active_config_id(test::fresh_context(app)), std::nullopt);
    EXPECT_EQ(embedded_config_overlay(test::fresh_context(app)), std::nullopt);
}

// The real programs carry only the marker pair: with nothing appended they read
// the empty overlay, which is no JSON, so every lookup yields nothing.
TEST(OverlayFile, BareProgramsAnswerTheEmptyText) {
    for (const char* name : {"quillaron_runtime", "quillaron_hostcmd"}) {
        std::filesystem::path exe = test::build_dir() + "/" + name;
        // Both programs have to be in the build directory before this test runs; a missing one
        // ends the test here with its path.
        ASSERT_TRUE(std::filesystem::exists(exe)) << exe;
        EXPECT_EQ(read_overlay_file(exe), "") << name;
    }
}

// json::parse throws on malformed text, so the table below needs valid JSON. Broken overlay text
// is tried through parse_overlay instead.
std::optional<std::string> id_of(const char* overlay) { return active_config_id_in(json::parse(overlay)); }

TEST(OverlayLookup, ActiveConfigurationId) {
    struct Case {
        const char* overlay;
        std::optional<std::string> id;
    };
    // Tried in turn: config.appName, config.app.name, config._meta.configurationId. A value of
    // another type is passed over, so appName 5 leads on to "b", but an empty string counts as
    // found and blanks are kept. Without a "config" member the top-level appName is used; once
    // "config" is there, even as null or [], the top level is left alone.
    const Case cases[] = {
        {R"({"config":{"appName":"a","app":{"name":"b"}}})", "a"},
        {R"({"config":{"appName":5,"app":{"name":"b"}}})", "b"},
        {R"({"config":{"appName":"","app":{"name":"b"}}})", ""},
        {R"({"config":{"app":{"name":7},"_meta":{"configurationId":"m"}}})", "m"},
        {R"({"config":{"app":"b","_meta":{"configurationId":" M_x "}}})", " M_x "},
        {R"({"config":{"app":{}}})", std::nullopt},
        {R"({"appName":"top"})", "top"},
        {R"({"config":null,"appName":"top"})", std::nullopt},
        {R"({"config":[],"appName":"top"})", std::nullopt},
        {R"(["appName"])", std::nullopt},
        {R"("demo")", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(id_of(c.overlay), c.id) << c.overlay;
}

TEST(OverlayLookup, StringOrFirstRule) {
    struct Case {
        const char* root;
        std::optional<std::string> value;
    };
    // A plain string is the value itself. In an object one member is picked by key: "prod", else
    // "dev", else the first in key order, which nlohmann::json keeps sorted. The pick is final:
    // {"prod":5,"dev":"d"} yields nothing because 5 is no text, and {"b":"text","a":7} yields
    // nothing because "a" comes first although it was written second.
    const Case cases[] = {
        {R"({"s":{"k":"plain"}})", "plain"},
        {R"({"s":{"k":{"dev":"d","prod":"p","a":"x"}}})", "p"},
        {R"({"s":{"k":{"dev":"d","a":"x"}}})", "d"},
        {R"({"s":{"k":{"prod":5,"dev":"d"}}})", std::nullopt},
        {R"({"s":{"k":{"prod":"p","dev":5}}})", "p"},
        {R"({"s":{"k":{"dev":null,"a":"x"}}})", std::nullopt},
        {R"({"s":{"k":{"b":"text","a":7}}})", std::nullopt},
        {R"({"s":{"k":{"b":7,"a":"text"}}})", "text"},
        {R"({"s":{"k":{}}})", std::nullopt},
        {R"({"s":{"k":["x"]}})", std::nullopt},
        {R"({"s":{"k":3}})", std::nullopt},
        {R"({"s":{"other":"x"}})", std::nullopt},
        {R"({"s":"k"})", std::nullopt},
        {R"({"t":{"k":"x"}})", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(string_or_first_at(json::parse(c.root), "s", "k"), c.value) << c.root;
}

TEST(OverlayLookup, RemoteBaseUrlOrder) {
    struct Case {
        const char* overlay;
        std::optional<std::string> url;
    };
    // Each section and key is looked up by the string-or-first rule, webserver ahead of the other
    // two and its baseUrl ahead of its url. Traced through the "sb" case: webserver.baseUrl picks
    // "prod", which is 5; server.url picks "a", which is 7; neither is text, so sync.baseUrl
    // answers.
    const Case cases[] = {
        {R"({"config":{"sync":{"url":"s"},"server":{"url":"v"},"webserver":{"url":"w"}}})", "w"},
        {R"({"config":{"webserver":{"url":"wu","baseUrl":"wb"}}})", "wb"},
        // A "prod" that is no text ends its pair; the next pair is tried.
        {R"({"config":{"webserver":{"baseUrl":{"prod":5,"dev":"d"},"url":"wu"}}})", "wu"},
        {R"({"config":{"webserver":{"baseUrl":{"prod":5}},"server":{"url":{"b":"t","a":7}},"sync":{"baseUrl":"sb"}}})",
         "sb"},
        {R"({"config":{"server":{"baseUrl":{"dev":"http://dev"}}}})", "http://dev"},
        {R"({"webserver":{"url":"top"}})", "top"},
        {R"({"config":{},"webserver":{"url":"top"}})", std::nullopt},
        {R"({"config":{"webserver":"http://x"}})", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(remote_base_url_in(json::parse(c.overlay)), c.url) << c.overlay;
}

TEST(OverlayLookup, MemberTextIsCompactWithSortedKeys) {
    auto overlay = parse_overlay(R"({ "config": { "routes": [ ], "app": { "z": 1, "b": "é" } }, "buildInfo": {"k": null} })");
    ASSERT_TRUE(overlay);
    // Blanks are dropped and keys are sorted at each level: app before routes, b before z,
    // whatever order the overlay was written in.
    EXPECT_EQ(overlay_member_text(*overlay, "config"), "{\"app\":{\"b\":\"é\",\"z\":1},\"routes\":[]}");
    EXPECT_EQ(overlay_member_text(*overlay, "buildInfo"), "{\"k\":null}");
    // A member that is null is present and gives the text "null"; a missing member, or a root that
    // is no object, gives nullopt.
    EXPECT_EQ(overlay_member_text(*parse_overlay(R"({"config":null})"), "config"), "null");
    EXPECT_EQ(overlay_member_text(*parse_overlay(R"({"app":{}})"), "config"), std::nullopt);
    EXPECT_EQ(overlay_member_text(*parse_overlay(R"([1])"), "config"), std::nullopt);
    // Empty text is treated like broken JSON: a nullopt result, not an exception.
    EXPECT_EQ(parse_overlay(""), std::nullopt);
    EXPECT_EQ(parse_overlay("{\"a\":"), std::nullopt);
}

}  // namespace
}  // namespace quill
