#include "secure_text.h"

#include <algorithm>
#include <cstring>

#include "runtime/winapi.h"

namespace starlume {

namespace {

// memmove, for counts of 0 too (whose pointers may be null).
void Move(char* to, const char* from, size_t count) {
    if (count) std::memmove(to, from, count);
}

}  // namespace

SecureText::~SecureText() { SecureZeroMemory(chars_.get(), capacity_); }

void SecureText::replace(size_t start, size_t count, std::string_view with) {
    const size_t tail = size_ - start - count;
    const size_t size = start + with.size() + tail;
    if (size > capacity_) {
        // Put together in fresh storage; the old is cleared whole before it goes.
        const size_t capacity = std::max(size, capacity_ * 2);
        auto fresh = std::make_unique<char[]>(capacity);
        Move(fresh.get(), chars_.get(), start);
        Move(fresh.get() + start, with.data(), with.size());
        Move(fresh.get() + start + with.size(), chars_.get() + start + count, tail);
        SecureZeroMemory(chars_.get(), capacity_);
        chars_ = std::move(fresh);
        capacity_ = capacity;
    } else {
        // In place; what the text no longer reaches is cleared.
        Move(chars_.get() + start + with.size(), chars_.get() + start + count, tail);
        Move(chars_.get() + start, with.data(), with.size());
        if (size < size_) SecureZeroMemory(chars_.get() + size, size_ - size);
    }
    size_ = size;
}

}  // namespace starlume
