// A search of the test process's own memory for text that should be gone: the heap and the
// anonymous writable mappings (where freed blocks, queues and controls' storage lie), not the
// files' mappings nor the stack, so that a test can keep the text it looks for on its stack.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

// AddressSanitizer's fake stack, where it keeps the frames of functions while it looks for uses
// after return: the stack, moved into an anonymous mapping. Without the sanitizer, no function.
extern "C" void* __asan_get_current_fake_stack() __attribute__((weak));

namespace starlume::testing {

// Mappings larger than this are the sanitizers' shadow memory, reserved by the terabyte and
// holding no program data: they are left out.
constexpr uintptr_t kLargestSearchedMapping = uintptr_t{1} << 30;

struct MemoryRange {
    const unsigned char* begin;
    const unsigned char* end;
};

// The heap and the anonymous writable mappings, from /proc/self/maps; the one that holds a fake
// stack is the stack and left out.
inline std::vector<MemoryRange> WritableDataRanges() {
    const auto fakeStack =
        reinterpret_cast<uintptr_t>(__asan_get_current_fake_stack ? __asan_get_current_fake_stack() : nullptr);
    std::vector<MemoryRange> ranges;
    std::FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps) return ranges;
    char line[512];
    while (std::fgets(line, sizeof line, maps)) {
        uintptr_t begin = 0, end = 0;
        char permissions[5] = {};
        int pathAt = 0;
        if (std::sscanf(line, "%lx-%lx %4s %*s %*s %*s %n", &begin, &end, permissions, &pathAt) < 3) continue;
        const std::string_view path = std::string_view(line + pathAt).substr(0, std::string_view(line + pathAt).find('\n'));
        if (permissions[0] != 'r' || permissions[1] != 'w' || (!path.empty() && path != "[heap]")) continue;
        if (end - begin > kLargestSearchedMapping || (fakeStack >= begin && fakeStack < end)) continue;
        ranges.push_back({reinterpret_cast<const unsigned char*>(begin), reinterpret_cast<const unsigned char*>(end)});
    }
    std::fclose(maps);
    return ranges;
}

// Where any `run` characters in a row of `secret` lie in those ranges, or nullptr. Freed and unused
// memory is read on purpose (that is where leftovers lie), so AddressSanitizer is told not to
// check these reads; the comparison is written out, as the sanitizer checks memcmp's.
__attribute__((no_sanitize("address"))) inline const void* FindRunInMemory(std::string_view secret, size_t run) {
    if (secret.size() < run || run == 0) return nullptr;
    bool startsAPiece[256] = {};
    for (size_t k = 0; k + run <= secret.size(); ++k) startsAPiece[static_cast<unsigned char>(secret[k])] = true;
    for (const MemoryRange& range : WritableDataRanges()) {
        for (const unsigned char* p = range.begin; p + run <= range.end; ++p) {
            if (!startsAPiece[*p]) continue;
            for (size_t k = 0; k + run <= secret.size(); ++k) {
                size_t same = 0;
                while (same < run && p[same] == static_cast<unsigned char>(secret[k + same])) ++same;
                if (same == run) return p;
            }
        }
    }
    return nullptr;
}

}  // namespace starlume::testing
