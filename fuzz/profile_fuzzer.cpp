// The profile files through the Windows API: a file of any bytes, then one write to it (a value,
// or the deletion of a key or a section). A write that reports success changes no other entry, and
// a value written reads back exactly as written, whatever blanks or quotes it begins or ends with
// (after a deletion a later copy of the key or section in the file may show through, so what a
// deletion reads back is not checked); a write that reports failure leaves the file as it was.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "headless/headless_backend.h"
#include "profile_value.h"
#include "runtime/runtime.h"
#include "runtime/winapi.h"
#include "scratch_folder.h"

namespace {

// What a read gives for an absent key: no stored value can hold a line break.
constexpr const char* kAbsent = "\n";

std::string Read(const char* section, const char* key, const std::string& file, size_t capacity) {
    std::string value(capacity, '\0');
    DWORD length = GetPrivateProfileString(section, key, kAbsent, value.data(), static_cast<DWORD>(value.size()),
                                           file.c_str());
    value.resize(length);
    return value;
}

std::string Bytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Section and key names compare as the profile rules say: blanks trimmed, ASCII case ignored.
std::string NameKey(std::string_view name) {
    std::string folded(starlume::profile::Trimmed(name));
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

// A name or value as a C string literal, for the report.
std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (unsigned char c : text) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, c >= 0x20 && c < 0x7F && c != '"' && c != '\\' ? "%c" : "\\x%02X", c);
        quoted += escaped;
    }
    return quoted + "\"";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static starlume::HeadlessBackend backend(64, 64);
    static starlume::Runtime runtime(backend, ScratchFolder());
    static const std::string file = (ScratchFolder() / "fuzz.ini").string();

    FuzzedDataProvider input(data, size);
    // C strings: the API cannot pass a NUL inside a name or value.
    std::string section = input.ConsumeRandomLengthString().c_str();
    std::string key = input.ConsumeRandomLengthString().c_str();
    std::string text = input.ConsumeRandomLengthString().c_str();
    std::string otherSection = input.ConsumeRandomLengthString().c_str();
    std::string otherKey = input.ConsumeRandomLengthString().c_str();
    enum class Write { Value, DeleteKey, DeleteSection } write = input.PickValueInArray(
        {Write::Value, Write::DeleteKey, Write::DeleteSection});
    std::string before = input.ConsumeRemainingBytesAsString();

    std::ofstream(file, std::ios::binary | std::ios::trunc) << before;
    const size_t capacity = size + 64;  // more than any value the file can hold, before or after
    std::string otherBefore = Read(otherSection.c_str(), otherKey.c_str(), file, capacity);

    const char* keyArgument = write == Write::DeleteSection ? nullptr : key.c_str();
    const char* textArgument = write == Write::Value ? text.c_str() : nullptr;
    auto fail = [&](const char* what, const std::string& got) {
        std::fprintf(stderr, "profile fuzzer: %s\n  section %s, key %s, text %s (%s)\n  other entry %s %s: %s\n"
                     "  file before: %s\n  file after: %s\n  read: %s\n",
                     what, Quoted(section).c_str(), Quoted(key).c_str(), Quoted(text).c_str(),
                     write == Write::Value ? "a value" : write == Write::DeleteKey ? "key deleted" : "section deleted",
                     Quoted(otherSection).c_str(), Quoted(otherKey).c_str(), Quoted(otherBefore).c_str(),
                     Quoted(before).c_str(), Quoted(Bytes(file)).c_str(), Quoted(got).c_str());
        std::abort();
    };
    if (!WritePrivateProfileString(section.c_str(), keyArgument, textArgument, file.c_str())) {
        if (Bytes(file) != before) fail("a write that reported failure changed the file", "");
        return 0;
    }
    if (write == Write::Value) {
        std::string got = Read(section.c_str(), key.c_str(), file, capacity);
        if (got != text) fail("a written value does not read back exactly as written", got);
    }
    bool sameSection = NameKey(otherSection) == NameKey(section);
    bool touched = sameSection && (write == Write::DeleteSection || NameKey(otherKey) == NameKey(key));
    std::string otherAfter = Read(otherSection.c_str(), otherKey.c_str(), file, capacity);
    if (!touched && otherAfter != otherBefore) fail("a write changed another entry", otherAfter);
    return 0;
}
