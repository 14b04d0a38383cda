// Decoding of a command's keyed arguments, with the exact error texts the page sees.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "common/expected.h"
#include "common/file_io.h"
#include "common/command_call.h"

namespace quill {

class CommandArgs {
public:
    explicit CommandArgs(const CommandCall& call) : call_(call) {}

    Result<std::string> required_text(std::string_view key) const;
    Result<std::optional<std::string>> optional_text(std::string_view key) const;
    // Any JSON value except null; absent when missing or null.
    Result<std::optional<nlohmann::json>> optional_value(std::string_view key) const;
    // An object of text keys to values; missing or null give {}.
    Result<nlohmann::json> optional_object(std::string_view key) const;
    Result<Bytes> required_bytes(std::string_view key) const;
    // The value under a required key, undecoded (for records with their own decoder).
    Result<nlohmann::json> required_raw(std::string_view key) const;

    // The argument error for a payload nested deeper than kMaxJsonDepth (named
    // by its first such member), or nothing. Checked before any argument is
    // decoded, so nothing deep is ever copied, written or answered.
    std::optional<std::string> too_deep() const;

    // "invalid args `KEY` for command `NAME`: DETAIL"
    std::string error(std::string_view key, std::string_view detail) const;

private:
    // The value under `key`, nullptr when missing; an error for a bytes payload.
    Result<const nlohmann::json*> lookup(std::string_view key) const;
    std::string missing(std::string_view key) const;

    const CommandCall& call_;
};

}  // namespace quill
