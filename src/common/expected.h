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

// The value of a Result, or a return of its error text from the enclosing
// function (which returns any Result or Status), so that a body reads as its
// steps:  auto rows = QUILL_TRY(query(db));  QUILL_TRY(write(path, bytes));
// A GNU statement expression: both compilers we build with accept it.
#define QUILL_TRY(...)                                                       \
    ({                                                                       \
        auto quill_try_result_ = (__VA_ARGS__);                              \
        if (!quill_try_result_) return ::quill::fail(std::move(quill_try_result_).error()); \
        *std::move(quill_try_result_);                                       \
    })
