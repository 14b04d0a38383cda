// "A value or an error text": the one result shape of every host function.
#pragma once

#include <expected>
#include <string>

namespace quill {

template <class T>
using Result = std::expected<T, std::string>;

using Status = std::expected<void, std::string>;

inline std::unexpected<std::string> fail(std::string text) {
    return std::unexpected<std::string>(std::move(text));
}

}  // namespace quill
