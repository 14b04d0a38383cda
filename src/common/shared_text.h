// Text that several owners read without copying it: copies of a SharedText
// share one immutable string. A service answer's body goes to the page and
// to the cache writer at once this way; a large body is never copied for
// the write.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace quill {

class SharedText {
public:
    SharedText() : SharedText(std::string()) {}
    SharedText(std::string text) : text_(std::make_shared<const std::string>(std::move(text))) {}
    SharedText(const char* text) : SharedText(std::string(text)) {}

    const std::string& str() const { return *text_; }
    operator std::string_view() const { return *text_; }
    // Another owner of the same bytes.
    std::shared_ptr<const std::string> share() const { return text_; }

    friend bool operator==(const SharedText& a, std::string_view b) { return a.str() == b; }
    friend std::ostream& operator<<(std::ostream& out, const SharedText& text) { return out << text.str(); }

private:
    std::shared_ptr<const std::string> text_;
};

}  // namespace quill
