// Text that leaves no copy of itself behind: an edit field's text, a password's among them, and
// the clipboard's text on its way into one.
//  - Every byte the text has held is cleared before its storage is given back (as it grows, and
//    at destruction) and as soon as a change leaves it beyond the end (as it shrinks), so freed
//    or spare storage never keeps a character.
//  - The characters live only in storage of their own, never inside the object, so no growth
//    leaves a piece of them behind where they were.
//  - It is not copied; the characters are read through view() and data().
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace starlume {

class SecureText {
public:
    SecureText() = default;
    ~SecureText();
    SecureText(const SecureText&) = delete;
    SecureText& operator=(const SecureText&) = delete;

    size_t size() const { return size_; }
    const char* data() const { return chars_.get(); }
    std::string_view view() const { return {chars_.get(), size_}; }

    // Puts `with` in place of the `count` characters from `start` (both within the text). `with`
    // is another text's characters, not a piece of this one.
    void replace(size_t start, size_t count, std::string_view with);
    void assign(std::string_view text) { replace(0, size_, text); }

private:
    std::unique_ptr<char[]> chars_;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

}  // namespace starlume
