// A seeded random driver over the host's decoders of outside input: the
// command dispatcher (argument decoding), the service request decoder, the
// overlay finder and lookups, the runtime path rules and the UTF-8 helpers.
// Each target runs for a bounded time and checks that nothing crashes and
// that the properties that must hold for every input do. Set
// QUILL_FUZZ_SECONDS and QUILL_FUZZ_SEED to run longer or elsewhere; a failure
// prints the seed and the input.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <mutex>
#include <cstdlib>
#include <random>
#include <string>

#include "common/http_client.h"
#include "common/json_depth.h"
#include "common/path_segment.h"
#include "common/utf8.h"
#include "config/overlay_lookup.h"
#include "config/overlay_markers.h"
#include "config/overlay_scan.h"
#include "config/runtime_cache.h"
#include "config/runtime_path.h"
#include "app/dispatch.h"
#include "app/server.h"
#include "services/service_request.h"
#include "host/services/net_fixtures.h"
#include "support/test_support.h"

namespace quill {
namespace {

using nlohmann::json;

// Read from the environment on each call, so fuzz() and its failure message agree on the value.
// strtoull stops at the first character that is no digit and gives 0 when there is none, so "12x"
// runs as seed 12 and "abc" as seed 0.
std::uint64_t seed() {
    const char* text = std::getenv("QUILL_FUZZ_SEED");
    return text ? std::strtoull(text, nullptr, 10) : 20261217;
}

// Fractions count: "0.25" gives 250 ms, and an unset variable gives 3000 ms. The budget is for one
// call of fuzz(), and each test makes one, so raising it lengthens the run once per test.
std::chrono::milliseconds budget() {
    const char* text = std::getenv("QUILL_FUZZ_SECONDS");
    return std::chrono::milliseconds(static_cast<long long>((text ? std::atof(text) : 3.0) * 1000));
}

// Runs `round` with a fresh generator state until the time is up.
template <class Round>
void fuzz(Round round) {
    // Each call starts its own generator, so a test draws the same inputs whether it runs alone or
    // after others. A round's input depends on all draws before it, so adding or removing a draw
    // anywhere in a round changes what an old seed reproduces.
    std::mt19937_64 random(seed());
    // The clock is read only between rounds, so a round that has begun is never cut short.
    auto end = std::chrono::steady_clock::now() + budget();
    std::size_t rounds = 0;
    while (std::chrono::steady_clock::now() < end) {
        round(random);
        ++rounds;
        // A failed EXPECT neither throws nor returns, so this check is what stops the loop after
        // the first bad round. The count was already raised, so the first round is reported as 1.
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "seed " << seed() << ", round " << rounds;
            return;
        }
    }
    ::testing::Test::RecordProperty("rounds", static_cast<int>(rounds));
}

// Text that is mostly what the decoders expect, with some of everything else.
std::string random_text(std::mt19937_64& random, std::size_t max = 24) {
    // A lone \xff never occurs in UTF-8, and \xc3 opens a two-byte character that is usually left
    // unfinished. The percent escapes spell dots and slashes in both letter cases, for the path
    // rules.
    static const std::string pieces[] = {"a", "/", "\\", ".", "..", "config/", "é", "\xff", "\xc3", "~", "%",
                                         " ", "\0", "\r\n", "\"", "[", "{", "_", "-", "tmp-", "HTTP/1.1",
                                         "%2e", "%2E", "%2f", "%5C", "?", "#", "%20"};
    std::string out;
    // `max` counts pieces, not bytes: the longest piece has 8 bytes, so the default of 24 allows
    // up to 192. A draw of 0 gives the empty string, which the targets must take as well.
    std::size_t n = random() % (max + 1);
    for (std::size_t i = 0; i < n; ++i) {
        // One step in three adds a raw byte, which may be a NUL or lie above 0x7f. Callers that
        // need valid UTF-8 pass the result through utf8_lossy first.
        if (random() % 3 == 0)
            out.push_back(static_cast<char>(random() % 256));
        else
            out += pieces[random() % std::size(pieces)];
    }
    return out;
}

// `depth` is the number of containers around the value and is raised by one for each nested call.
json random_json(std::mt19937_64& random, int depth = 0) {
    // The last two choices are the containers. Beyond depth 5 only the six plain values are left,
    // which is what ends the recursion: containers sit at depths 0 to 5, so at most six are
    // nested.
    switch (random() % (depth > 5 ? 6 : 8)) {
        case 0: return nullptr;
        case 1: return random() % 2 == 0;
        // The shift by 0 to 63 bits spreads the sizes. Without it nearly all integers would be
        // huge; a shift by 63 leaves just 0 or -1.
        case 2: return static_cast<std::int64_t>(random()) >> (random() % 64);
        case 3: return static_cast<double>(random() % 1000) / 7.0;
        // dump() of the JSON library throws on strings that are not UTF-8, so the random bytes are
        // repaired here.
        case 4: return utf8_lossy(random_text(random));
        // The library keeps unsigned integers as a type apart from signed ones, so readers meet
        // both. The range 0 to 299 gives values that fit a byte as well as some that do not.
        case 5: return static_cast<std::uint64_t>(random() % 300);
        case 6: {
            json out = json::array();
            for (int i = random() % 5; i > 0; --i) out.push_back(random_json(random, depth + 1));
            return out;
        }
        default: {
            static const char* keys[] = {"relativePath", "contents", "value", "path", "configId", "actionId",
                                         "params", "resourceId", "request", "serviceId", "method", "url",
                                         "headers", "body", "cacheKey", "text", "id", "isDone"};
            // Three keys in four come from the known names, so that many calls get past the check
            // for a missing argument. A key drawn twice keeps the later value, so an object may
            // end up with fewer members than were drawn.
            json out = json::object();
            for (int i = random() % 5; i > 0; --i)
                out[random() % 4 == 0 ? utf8_lossy(random_text(random, 6)) : keys[random() % std::size(keys)]] =
                    random_json(random, depth + 1);
            return out;
        }
    }
}

TEST(Fuzz, CommandArgumentsAreAnsweredExactlyOnce) {
    test::TempDir dir;
    test::FakeApp app(dir.path() / "data", dir.path() / "no-executable");
    // request_service would go to the network and exit_app has no arguments;
    // the service request decoder is driven on its own below.
    const char* names[] = {"clear_runtime_config_cache", "embedded_config_overlay", "initialize_runtime_data",
                           "query_resource", "read_active_config_id", "read_config_json",
                           "read_runtime_config_binary", "read_runtime_config_text", "run_app_action",
                           "write_config_json", "write_runtime_config_binary", "write_runtime_config_text"};
    // The app and its data folder outlive the rounds, so a file written in one round may be found
    // by a later one. A failing call may therefore need the rounds before it to fail again.
    fuzz([&](std::mt19937_64& random) {
        CommandCall call;
        call.name = names[random() % std::size(names)];
        // One call in ten carries raw bytes instead of JSON, so the commands also meet the payload
        // kind they do not expect.
        if (random() % 10 == 0) {
            std::string bytes = random_text(random);
            call.payload = std::vector<std::uint8_t>(bytes.begin(), bytes.end());
        } else {
            call.payload = random_json(random);
        }
        // The callback refers to this local, so each command has to answer before dispatch_command
        // returns. An answer given later would miss the check below and touch a variable that is
        // gone.
        int answers = 0;
        call.answer = [&](CommandAnswer answer) {
            ++answers;
            // Every answer is JSON the page can take, and never deeper than the limit.
            if (answer) {
                // With exceptions switched off, text that is no JSON yields a discarded value,
                // which the next line can test.
                auto parsed = json::parse(*answer, nullptr, false);
                EXPECT_FALSE(parsed.is_discarded()) << *answer;
                EXPECT_FALSE(json_text_deeper_than(*answer)) << call.name;
            }
        };
        // True means that the command name was recognised, not that the command succeeded: a badly
        // formed argument must still give true and an error answer.
        EXPECT_TRUE(dispatch_command(call, app));
        EXPECT_EQ(answers, 1) << call.name;
    });
    // Whatever was written stayed below the data folder.
    if (!std::filesystem::exists(dir.path() / "data")) return;
    for (auto& entry : std::filesystem::recursive_directory_iterator(dir.path() / "data")) {
        auto rel = std::filesystem::relative(entry.path(), dir.path() / "data");
        EXPECT_NE(*rel.begin(), "..");
    }
}

TEST(Fuzz, ServiceRequestsDecodeOrGiveATypedError) {
    fuzz([](std::mt19937_64& random) {
        json value = random_json(random);
        // One round in three has all four members in place, so the decoder gets beyond the
        // missing-member checks to the values, which are still arbitrary. The braces make an
        // object because each element is a pair that starts with a string.
        if (random() % 3 == 0) value = json{{"serviceId", random_json(random)}, {"method", random_json(random)},
                                            {"url", random_json(random)}, {"headers", random_json(random)}};
        // A decoded URL is also written into a response below. dump() throws on ill-formed UTF-8,
        // so a decoder that damaged the text would fail the test there.
        auto decoded = decode_service_request(value);
        if (!decoded) EXPECT_FALSE(decoded.error().empty());
        (void)service_response_json(ServiceResponse{200, true, decoded ? decoded->url : "", false}).dump();
    });
}

TEST(Fuzz, OverlayScanAgreesWithTheWholeImageSearch) {
    const std::string begin(overlay_begin_marker()), end(overlay_end_marker());
    fuzz([&](std::mt19937_64& random) {
        std::string image;
        // Up to five parts in any order: an empty image, an end before its begin, a begin with no
        // end and repeated markers all come up.
        for (int i = random() % 6; i > 0; --i) {
            switch (random() % 4) {
                case 0: image += begin; break;
                case 1: image += end; break;
                // A well-formed body, so that parse_overlay can succeed and the lookups below are
                // reached when it falls between the two markers.
                case 2: image += "{\"config\":{\"app\":{\"name\":\"x\"},\"webserver\":{\"url\":{\"prod\":\"http://h\"}}}}"; break;
                default: image += random_text(random, 40);
            }
        }
        auto whole = find_overlay_text(image);
        // Chunks of 1 to 64 bytes put markers across read borders, where a scan that looked at
        // each chunk alone would miss them.
        std::size_t chunk = 1 + random() % 64;
        auto scanned = scan_overlay_text(image.size(),
                                         [&](std::uint64_t offset, std::size_t length, char* out) {
                                             // Refuses a read past the end. string::copy would
                                             // otherwise copy fewer bytes and the short read would
                                             // pass for a full one.
                                             if (offset + length > image.size()) return false;
                                             image.copy(out, length, offset);
                                             return true;
                                         },
                                         chunk);
        // The plain search over the whole image is the reference. Finding nothing must agree too,
        // since the optionals are compared as a whole.
        EXPECT_EQ(scanned, whole) << "chunk " << chunk;
        if (whole) {
            EXPECT_TRUE(is_valid_utf8(*whole));
            if (auto value = parse_overlay(*whole)) {
                (void)active_config_id_in(*value);
                (void)remote_base_url_in(*value);
                (void)overlay_member_text(*value, "config");
            }
        }
    });
}

// Answers a hostile server may give: interim answers, lengths that disagree,
// chunks, bodies shorter or longer than announced, and noise.
TEST(Fuzz, HostileAnswersFailOrAreWhole) {
    test::ProxyEnv env;
    std::mutex lock;
    std::string answer;
    test::RawServer server([&](int fd, const test::HttpExchange&) {
        std::string bytes;
        {
            // The test replaces `answer` for each round while the server's handler may read it.
            // The handler copies it under the lock and sends after releasing it, so a slow send
            // does not hold up the next round.
            std::lock_guard guard(lock);
            bytes = answer;
        }
        test::RawServer::send_all(fd, bytes);
    });
    // The lengths are chosen around "hello": 5 fits, 3 is too short, "5, 5" repeats itself and
    // "5,3" contradicts itself. The bare line break ends the headers, and the piece after it is
    // one complete chunked body.
    static const std::string pieces[] = {
        "HTTP/1.1 200 OK\r\n", "HTTP/1.1 100 Continue\r\n\r\n", "HTTP/1.0 302 Found\r\nLocation: /x\r\n",
        "Content-Length: 5\r\n", "content-length: 3\r\n", "Content-Length: 5, 5\r\n", "content-length: 5,3\r\n",
        "Content-Length: -1\r\n", "Content-Length: 99999999999\r\n", "Transfer-Encoding: chunked\r\n",
        "\r\n", "5\r\nhello\r\n0\r\n\r\n", "hello", "Connection: close\r\n", ":\r\n"};
    fuzz([&](std::mt19937_64& random) {
        // Three rounds in four begin with a good status line, so that the header and body code is
        // reached; the others may begin with anything.
        std::string bytes = random() % 4 == 0 ? "" : "HTTP/1.1 200 OK\r\n";
        for (int i = random() % 8; i > 0; --i)
            bytes += random() % 5 == 0 ? random_text(random, 8) : pieces[random() % std::size(pieces)];
        {
            std::lock_guard guard(lock);
            answer = bytes;
        }
        // The limit of 2000 ms keeps an answer that never becomes complete from stalling the run.
        auto reply = http_perform({"GET", server.url(), {}, std::nullopt}, std::chrono::milliseconds(2000));
        if (reply) {
            // A random answer has no known right content, so a success is held only to the size
            // limit.
            EXPECT_LE(reply->body.size(), kHttpBodyLimit);
        } else {
            EXPECT_FALSE(reply.error().empty());
        }
    });
}

// The path a server that decodes escapes and resolves dot segments serves for
// `url_path`, as segments; ".." past the top is kept, as a sign of escape.
std::vector<std::string> served_segments(std::string_view url_path) {
    // Escapes are decoded first and the result is split afterwards, so an encoded slash separates
    // like a plain one. "/base/%2e%2e/x" becomes "/base/../x" and gives just "x". Decoding happens
    // once: "%252e" becomes "%2e" and stays so.
    std::string decoded;
    for (std::size_t i = 0; i < url_path.size(); ++i) {
        // Both digits must be there, so "%2" at the end is kept as it stands. The casts matter
        // because isxdigit is undefined for negative values, which a plain char above 0x7f may
        // have.
        if (url_path[i] == '%' && i + 2 < url_path.size() && std::isxdigit(static_cast<unsigned char>(url_path[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(url_path[i + 2]))) {
            decoded.push_back(static_cast<char>(std::stoi(std::string(url_path.substr(i + 1, 2)), nullptr, 16)));
            i += 2;
        } else {
            decoded.push_back(url_path[i]);
        }
    }
    std::vector<std::string> out;
    std::string piece;
    // Runs one step past the last character, so that the final segment is handled like one that a
    // separator ends.
    for (std::size_t i = 0; i <= decoded.size(); ++i) {
        if (i < decoded.size() && decoded[i] != '/' && decoded[i] != '\\') {
            piece.push_back(decoded[i]);
            continue;
        }
        if (piece == "..") {
            // With nothing left to remove, ".." is kept: "/base/../../x" gives "..", "x", and the
            // first segment then shows the escape. The check of back() keeps a second ".." from
            // cancelling the first.
            if (out.empty() || out.back() == "..")
                out.push_back("..");
            else
                out.pop_back();
        } else if (!piece.empty() && piece != ".") {
            out.push_back(piece);
        }
        piece.clear();
    }
    return out;
}

TEST(Fuzz, RuntimePathsStayBelowTheCacheRoot) {
    const std::filesystem::path root = "/data/runtime-resource-cache";
    fuzz([&](std::mt19937_64& random) {
        std::string rel = random_text(random, 12);
        // Cache names: kept names unchanged, and no two segments share one.
        std::string other = random_text(random, 4);
        // Together with the next check this means that a changed name may not equal any name that
        // is kept as it is, or two files would share one cache entry.
        if (other != rel) {
            EXPECT_NE(runtime_cache_name(other), runtime_cache_name(rel)) << rel << " | " << other;
        }
        if (sanitize_path_segment(rel) == rel) {
            EXPECT_EQ(runtime_cache_name(rel), rel);
        }
        // What the server is asked for stays below the base URL.
        if (!runtime_path_refusal(rel)) {
            std::string url = runtime_file_url("http://h/base/", rel);
            std::string path = url.substr(std::string_view("http://h").size());
            // A "?" or "#" ends the path, and what follows is not resolved as segments. Without
            // either, find_first_of gives npos and the whole text stays.
            path = path.substr(0, path.find_first_of("?#"));
            auto served = served_segments(path);
            EXPECT_TRUE(!served.empty() && served.front() == "base") << rel << " -> " << url;
        }
        std::string segment = sanitize_path_segment(rel);
        // An empty name or "." would mean the folder itself, and ".." its parent.
        EXPECT_FALSE(segment.empty() || segment == "." || segment == "..");
        EXPECT_EQ(segment.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._"),
                  std::string::npos);
        auto path = runtime_resource_cache_path(Result<std::filesystem::path>("/data"), rel);
        // The cache path and the refusal rule must agree both ways: a path exists exactly when no
        // reason to refuse is given.
        EXPECT_EQ(path.has_value(), !runtime_path_refusal(rel).has_value());
        if (path) {
            // Works on the text alone, so /data need not exist. A first part of "." would be the
            // root itself, ".." a place outside it, and an empty result means that no relative
            // path can be formed.
            auto inside = path->lexically_relative(root);
            EXPECT_FALSE(inside.empty() || *inside.begin() == ".." || *inside.begin() == ".") << rel;
        }
        (void)runtime_file_url("http://h/base/", rel);
        std::string lossy = utf8_lossy(rel);
        EXPECT_TRUE(is_valid_utf8(lossy));
        // Valid text must come through unchanged, so the repair may be applied to any string
        // without a check beforehand.
        if (is_valid_utf8(rel)) EXPECT_EQ(lossy, rel);
        (void)request_head_complete(rel, 16);
        auto parsed = json::parse(rel, nullptr, false);
        // One function counts depth in the parsed value, the other in the raw text. To agree, the
        // text version must pass over brackets inside strings, as in ["[["]. Only text that parses
        // can be compared.
        if (!parsed.is_discarded()) EXPECT_EQ(json_deeper_than(parsed, 2), json_text_deeper_than(rel, 2)) << rel;
    });
}

}  // namespace
}  // namespace quill
