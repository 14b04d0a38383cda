// The pure parts of the service proxy: decoding `request`, writing the answer,
// naming cache files, method upper-casing and lossy UTF-8.
#include <gtest/gtest.h>

#include "services/service_cache.h"
#include "services/service_request.h"
#include "common/utf8.h"
#include "support/test_support.h"

namespace quill {
namespace {

using nlohmann::json;

// Folds both outcomes into one string, so a table row can name a refusal's exact wording or the
// word "decoded" for a value that is accepted.
std::string decode_error(const json& value) {
    auto decoded = decode_service_request(value);
    return decoded ? "decoded" : decoded.error();
}

TEST(ServiceCodec, RefusalsUseTheDecodersWording) {
    const json full_array = {"s", "GET", "http://h/", nullptr, nullptr, nullptr};
    // The JSON library turns a braced list of pairs that each start with a string into an object
    // and other lists into an array, so {"s", 7} is an array here. Its elements are read in order:
    // that row is refused for its second element, although two of six is also too short. An array
    // that is too long has a wording of its own.
    const std::pair<json, std::string> cases[] = {
        {json::object(), "missing field `serviceId`"},
        {{{"serviceId", "s"}}, "missing field `method`"},
        {{{"serviceId", "s"}, {"method", "GET"}}, "missing field `url`"},
        {{{"url", 5}}, "invalid type: integer `5`, expected a string"},  // a bad field before a missing one
        {{{"serviceId", nullptr}, {"method", "GET"}, {"url", "u"}}, "invalid type: null, expected a string"},
        {{{"serviceId", "s"}, {"method", "GET"}, {"url", "u"}, {"headers", json::array()}},
         "invalid type: sequence, expected a map"},
        {{{"serviceId", "s"}, {"method", "GET"}, {"url", "u"}, {"headers", {{"a", 1}}}},
         "invalid type: integer `1`, expected a string"},
        {{{"serviceId", "s"}, {"method", "GET"}, {"url", "u"}, {"body", 1.5}},
         "invalid type: floating point `1.5`, expected a string"},
        {{{"serviceId", "s"}, {"method", "GET"}, {"url", "u"}, {"cacheKey", true}},
         "invalid type: boolean `true`, expected a string"},
        {json::array(), "invalid length 0, expected struct ServiceRequest with 6 elements"},
        {{"s", "GET", "http://h/", nullptr, nullptr}, "invalid length 5, expected struct ServiceRequest with 6 elements"},
        {{"s", "GET", "http://h/", nullptr, nullptr, nullptr, 1}, "invalid length 7, expected fewer elements in array"},
        {{"s", 7}, "invalid type: integer `7`, expected a string"},
        {{"s", "GET", "u", "h", nullptr, nullptr}, "invalid type: string \"h\", expected a map"},
        {"s", "invalid type: string \"s\", expected struct ServiceRequest"},
        {nullptr, "invalid type: null, expected struct ServiceRequest"},
        {5, "invalid type: integer `5`, expected struct ServiceRequest"},
        {full_array, "decoded"},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(decode_error(value), expected) << value.dump();
}

TEST(ServiceCodec, DecodesBothForms) {
    // The null `cacheKey` must decode as absent, and `configId`, which the request has no field
    // for, must not cause a refusal. The method keeps its lower case: decoding does not normalise
    // it.
    json object = {{"serviceId", "orders"}, {"method", "post"},     {"url", "http://h/o"},
                   {"headers", {{"X-A", "1"}}}, {"body", "{}"}, {"cacheKey", nullptr}, {"configId", 3}};
    auto a = decode_service_request(object);
    ASSERT_TRUE(a) << a.error();
    EXPECT_EQ(a->service_id, "orders");
    EXPECT_EQ(a->method, "post");
    EXPECT_EQ(a->url, "http://h/o");
    ASSERT_TRUE(a->headers);
    EXPECT_EQ(a->headers->at("X-A"), "1");
    EXPECT_EQ(a->body, "{}");
    EXPECT_FALSE(a->cache_key);

    // The array form goes by position: service, method, URL, headers, body, cache key. The null in
    // fifth place leaves the body empty, and the sixth still lands in the cache key.
    auto b = decode_service_request(json{"orders", "GET", "http://h/o", {{"X-A", "1"}}, nullptr, "k"});
    ASSERT_TRUE(b) << b.error();
    EXPECT_FALSE(b->body);
    EXPECT_EQ(b->cache_key, "k");
    EXPECT_EQ(b->headers->size(), 1u);
}

TEST(ServiceCodec, ResponseKeysKeepTheirDeclaredOrder) {
    // Compared as text because the order is the point: a plain JSON object sorts its keys and
    // would start with `body`.
    EXPECT_EQ(service_response_json({204, true, "x", false}).dump(), R"({"status":204,"ok":true,"body":"x","fromCache":false})");
    EXPECT_EQ(service_response_json({200, true, "", true}).dump(), R"({"status":200,"ok":true,"body":"","fromCache":true})");
}

TEST(ServiceCache, FileNamesAndFolders) {
    // The names are spelled out because files already on disk are found by them again: another
    // result for the same key would leave the old entry unreachable. Each is 16 hex digits, and
    // the empty key gets a name as well.
    const std::pair<std::string, std::string> names[] = {
        {"abc", "ef09e0f4895a251d.json"},
        {"", "30406ea523c53def.json"},
        {"orders:GET:http://x/y", "b1f99558abdecd2a.json"},  // more than one 8-byte block
        {"\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80", "46d584e2f7c44ee1.json"},
    };
    for (const auto& [key, name] : names) EXPECT_EQ(service_cache_file_name(key), name) << key;

    test::TempDir dir;
    test::FakeApp app(dir.path());
    EXPECT_EQ(*service_cache_root(app.app_data_dir()), dir.path() / "service-cache");
    // The slash becomes an underscore, so a service name stays a single folder below the root. The
    // names ".." and "" would lead to the parent or to the root itself; both are mapped to "_".
    EXPECT_EQ(*service_cache_path(app.app_data_dir(), "a/b", "abc"), dir.path() / "service-cache" / "a_b" / "ef09e0f4895a251d.json");
    EXPECT_EQ(service_cache_path(app.app_data_dir(), "..", "abc")->parent_path().filename(), "_");
    EXPECT_EQ(service_cache_path(app.app_data_dir(), "", "abc")->parent_path().filename(), "_");
}

TEST(ServiceCodec, MethodsAreUpperCasedAsUnicodeDoes) {
    // Past ASCII, the long s and the dotless i have plain capitals, and one character may become
    // several: the sharp s gives two letters and the ffi ligature three, hence "FFIX".
    const std::pair<std::string, std::string> cases[] = {
        {"get", "GET"}, {"pAtCh", "PATCH"}, {"po\u017Ft", "POST"}, {"\u0131tem", "ITEM"}, {"\u00DF", "SS"}, {"\uFB03x", "FFIX"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(upper_case_method(in), out) << in;
}

TEST(Utf8Text, InvalidSequencesBecomeOneReplacementEach) {
    const std::string r = "\xEF\xBF\xBD";
    // The literal "a\xFF" "b" is split because a hex escape takes in every hex digit after it, and
    // b is one. In the surrogate row the second byte already cannot follow \xED, so the three
    // bytes are replaced one by one; \xE2\x82 is a proper beginning and is replaced as a unit,
    // with the x after it kept.
    const std::pair<std::string, std::string> cases[] = {
        {"plain \xC3\xA4 \xF0\x9F\x98\x80", "plain \xC3\xA4 \xF0\x9F\x98\x80"},
        {"a\xFF" "b", "a" + r + "b"},
        {"a\xC3", "a" + r},
        {"\xE2\x82x", r + "x"},                // a cut-short sequence counts once
        {"\xED\xA0\x80", r + r + r},           // surrogates are not text
        {"\xC0\xAF", r + r},                   // nor overlong forms
        {"\xF4\x90\x80\x80", r + r + r + r},   // nor anything above U+10FFFF
        {"\xF0\x9F\x98", r},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(utf8_lossy(in), out) << in;
        // Valid text is what the conversion leaves alone, so comparing the two columns gives the
        // expected verdict: true for the first row, false for the rest.
        EXPECT_EQ(is_valid_utf8(in), in == out) << in;
    }
}

}  // namespace
}  // namespace quill
