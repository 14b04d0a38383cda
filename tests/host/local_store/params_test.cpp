// The action parameter readers, the result record and the UTC time stamp.
#include <gtest/gtest.h>

#include "local_store/action_params.h"
#include "local_store/action_result.h"

namespace quill {
namespace {

using nlohmann::json;

// Text that is no JSON gives a discarded value here instead of an exception.
json parse(const char* text) { return json::parse(text, nullptr, false); }

TEST(ActionParams, IntegerIds) {
    struct Case {
        const char* params;  // as the page would send them
        std::optional<std::int64_t> expected;
    };
    // 9223372036854775808 is one above INT64_MAX. The JSON library holds it as an unsigned number,
    // so the reader must check the range before it converts. INT64_MIN as text is the opposite
    // trap: its digits without the sign do not fit, so parsing them first and negating later would
    // overflow. 7.0 and 7e0 are whole, yet the library types them as floating point, and they are
    // refused.
    const Case cases[] = {
        {R"({"id": 7})", 7},
        {R"({"id": -7})", -7},
        {R"({"id": "7"})", 7},
        {R"({"id": "+7"})", 7},
        {R"({"id": "-7"})", -7},
        {R"({"id": "007"})", 7},
        {R"({"id": 9223372036854775807})", INT64_MAX},
        {R"({"id": -9223372036854775808})", INT64_MIN},
        {R"({"id": "9223372036854775807"})", INT64_MAX},
        {R"({"id": "-9223372036854775808"})", INT64_MIN},
        {R"({"id": "9223372036854775808"})", std::nullopt},
        {R"({"id": "-9223372036854775809"})", std::nullopt},
        {R"({"id": 9223372036854775808})", std::nullopt},
        {R"({"id": 7.0})", std::nullopt},
        {R"({"id": 7e0})", std::nullopt},
        {R"({"id": 12.5})", std::nullopt},
        {R"({"id": "7.0"})", std::nullopt},
        {R"({"id": " 7"})", std::nullopt},
        {R"({"id": "7 "})", std::nullopt},
        {R"({"id": "+"})", std::nullopt},
        {R"({"id": "-"})", std::nullopt},
        {R"({"id": "+-7"})", std::nullopt},
        {R"({"id": "0x7"})", std::nullopt},
        {R"({"id": "1_000"})", std::nullopt},
        {R"({"id": "\uff17"})", std::nullopt},  // a full-width digit is no ASCII digit
        {R"({"id": ""})", std::nullopt},
        {R"({"id": true})", std::nullopt},
        {R"({"id": null})", std::nullopt},
        {R"({"id": [7]})", std::nullopt},
        {R"({"id": {"v": 7}})", std::nullopt},
        {R"({"ID": 7})", std::nullopt},
        {R"({})", std::nullopt},
    };
    for (const auto& c : cases) {
        auto got = required_i64_param(parse(c.params), "id");
        if (c.expected) {
            // The value may be read only on success and the error only on failure, so a wrong
            // state has to end the test here instead of going on to the comparison.
            ASSERT_TRUE(got.has_value()) << c.params << ": " << got.error();
            EXPECT_EQ(*got, *c.expected) << c.params;
        } else {
            ASSERT_FALSE(got.has_value()) << c.params << " gave " << *got;
            // A missing member, a wrong type and a number out of range share this one text.
            EXPECT_EQ(got.error(), "Missing id parameter") << c.params;
        }
    }
}

TEST(ActionParams, TrimmedText) {
    struct Case {
        const char* params;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {R"({"text": "milk"})", "milk"},
        {R"({"text": "  buy milk  "})", "buy milk"},
        {R"({"text": "\tbuy\u00a0milk\n"})", "buy\u00a0milk"},  // inner spaces stay
        {R"({"text": "\u3000\u2003x\u2029\u0085\u00a0"})", "x"},  // ideographic, em, paragraph, next line, no-break
        {R"({"text": "\u200bx\u200b"})", "\u200bx\u200b"},  // zero-width space is no White_Space
        {R"({"text": "\ufeffx"})", "\ufeffx"},                // nor is the byte order mark
        {R"({"text": "\u00e9"})", "\u00e9"},
        {R"({"text": "   "})", std::nullopt},
        {R"({"text": "\u2028\u3000\r\n"})", std::nullopt},
        {R"({"text": ""})", std::nullopt},
        {R"({"text": 5})", std::nullopt},
        {R"({"text": null})", std::nullopt},
        {R"({"text": ["x"]})", std::nullopt},
        {R"({})", std::nullopt},
    };
    for (const auto& c : cases) {
        auto got = required_text_param(parse(c.params), "text");
        if (c.expected) {
            ASSERT_TRUE(got.has_value()) << c.params << ": " << got.error();
            EXPECT_EQ(*got, *c.expected) << c.params;
        } else {
            ASSERT_FALSE(got.has_value()) << c.params << " gave " << *got;
            EXPECT_EQ(got.error(), "Missing text parameter") << c.params;
        }
    }
    // Bytes that are not UTF-8 are never taken for white space.
    EXPECT_EQ(trim_unicode_space(std::string_view("\xA0x\xC2", 3)), std::string_view("\xA0x\xC2", 3));
    // C2 A0 at the end is the full encoding of the no-break space and goes. The 80 before it is a
    // continuation byte without a lead byte, so it is no character and stays. Trimming from the
    // end therefore has to take whole characters, not single bytes.
    EXPECT_EQ(trim_unicode_space(std::string_view("\x80\xC2\xA0", 3)), std::string_view("\x80", 1));
}

TEST(ActionParams, Booleans) {
    struct Case {
        const char* params;
        std::optional<bool> expected;
    };
    // Three words count as true, "true", "yes" and "1", in any letter case and without trimming.
    // Other strings are false, not errors. An integer is true unless it is 0, provided it fits 64
    // signed bits. Fractions, even 1.0, null and containers give no value at all.
    const Case cases[] = {
        {R"({"isDone": true})", true},    {R"({"isDone": false})", false},
        {R"({"isDone": "TRUE"})", true},  {R"({"isDone": "Yes"})", true},
        {R"({"isDone": "1"})", true},     {R"({"isDone": "YES"})", true},
        {R"({"isDone": "on"})", false},   {R"({"isDone": "y"})", false},
        {R"({"isDone": " true"})", false}, {R"({"isDone": "2"})", false},
        {R"({"isDone": ""})", false},     {R"({"isDone": "maybe"})", false},
        {R"({"isDone": "no"})", false},   {R"({"isDone": "\u0130"})", false},
        {R"({"isDone": 2})", true},       {R"({"isDone": -1})", true},
        {R"({"isDone": 0})", false},      {R"({"isDone": 9223372036854775807})", true},
        {R"({"isDone": 9223372036854775808})", std::nullopt},
        {R"({"isDone": 0.5})", std::nullopt}, {R"({"isDone": 1.0})", std::nullopt},
        {R"({"isDone": null})", std::nullopt}, {R"({"isDone": [true]})", std::nullopt},
        {R"({"isDone": {}})", std::nullopt},  {R"({})", std::nullopt},
    };
    // Comparing the optionals keeps "false" apart from "no value": an empty optional does not
    // equal one that holds false.
    for (const auto& c : cases) EXPECT_EQ(bool_param(parse(c.params), "isDone"), c.expected) << c.params;
}

TEST(ActionParams, ReadersToleratePlainValuesInsteadOfARecord) {
    // The page may send params that are no object. Looking up a member by name in such a value
    // throws in some of the library's calls, so the readers have to report it as missing instead.
    for (const json& params : {json(nullptr), json::array({7}), json("7")}) {
        EXPECT_FALSE(required_i64_param(params, "id").has_value());
        EXPECT_FALSE(required_text_param(params, "text").has_value());
        EXPECT_FALSE(bool_param(params, "isDone").has_value());
    }
}

TEST(ActionResult, KeysAreWrittenSorted) {
    // The library's default object type is an ordered map, which gives the sorted keys whatever
    // the order of insertion. An absent id is written as null, not left out.
    EXPECT_EQ(runtime_action_result(1, std::nullopt).dump(), R"({"lastInsertId":null,"rows":[],"rowsAffected":1})");
    // The id must stay an integer on its way to the text: a double would round INT64_MAX up to
    // 9223372036854775808.
    EXPECT_EQ(runtime_action_result(1, INT64_MAX).dump(),
              R"({"lastInsertId":9223372036854775807,"rows":[],"rowsAffected":1})");
}

TEST(UtcStamp, CivilDates) {
    struct Case {
        std::int64_t seconds;
        const char* expected;
    };
    // The pairs lie one second apart, on both sides of a day border. 1735689600 is 20089 days of
    // 86400 seconds exactly, so it falls on midnight, and one second less is still the old year.
    // 2000 is a leap year because 400 divides it; 2100 is not. The year 10000 takes a fifth digit,
    // so the stamp grows to 21 characters.
    const Case cases[] = {
        {0, "1970-01-01T00:00:00Z"},
        {-1, "1970-01-01T00:00:00Z"},  // a clock before the epoch counts as the epoch
        {INT64_MIN, "1970-01-01T00:00:00Z"},
        {951868799, "2000-02-29T23:59:59Z"},
        {951868800, "2000-03-01T00:00:00Z"},
        {1735689599, "2024-12-31T23:59:59Z"},
        {1735689600, "2025-01-01T00:00:00Z"},
        {4107542399, "2100-02-28T23:59:59Z"},  // 2100 is no leap year
        {4107542400, "2100-03-01T00:00:00Z"},
        {253402300799, "9999-12-31T23:59:59Z"},
        {253402300800, "10000-01-01T00:00:00Z"},
    };
    for (const auto& c : cases) EXPECT_EQ(iso_string_from_unix_seconds(c.seconds), c.expected) << c.seconds;
}

TEST(UtcStamp, NowHasTheFixedShape) {
    auto now = now_iso_string();
    // The length is asserted before the positions are read, the last of which is 19.
    ASSERT_EQ(now.size(), 20u) << now;
    for (std::size_t i : {4u, 7u}) EXPECT_EQ(now[i], '-');
    EXPECT_EQ(now[10], 'T');
    EXPECT_EQ(now[13], ':');
    EXPECT_EQ(now[16], ':');
    EXPECT_EQ(now[19], 'Z');
    // The fields are padded and run from year to second, so comparing the texts compares the
    // times, as long as years have four digits. A clock that fell back to the epoch would fail
    // here.
    EXPECT_GE(now, std::string("2024-01-01T00:00:00Z"));
}

}  // namespace
}  // namespace quill
