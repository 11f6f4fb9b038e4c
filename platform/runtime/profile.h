// Profile (INI) files with the Windows rules: sections and keys compared without regard to case
// after trimming blanks, values trimmed and one pair of matching quotes stripped when read, other
// sections, keys and comment lines kept as they were on write, CRLF and LF files both read.
// A bare file name lives in the store's directory; a write replaces the file atomically
// (new file, then rename), creating the directory as needed.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "winapi_types.h"

namespace starlume {

class ProfileStore {
public:
    explicit ProfileStore(std::filesystem::path directory);

    // Reads and writes of `name` (compared without regard to case) go to `path` instead.
    void map_file(const std::string& name, std::filesystem::path path);
    std::filesystem::path resolve(LPCSTR file) const;

    UINT get_int(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file) const;
    DWORD get_string(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size, LPCSTR file) const;
    // text null deletes the key; key null deletes the section.
    BOOL write_string(LPCSTR section, LPCSTR key, LPCSTR text, LPCSTR file);

private:
    // The value of the first matching key, trimmed and unquoted; nothing when absent or unreadable.
    std::optional<std::string> lookup(LPCSTR section, LPCSTR key, LPCSTR file) const;

    std::filesystem::path directory_;
    std::map<std::string, std::filesystem::path> mapped_;  // lower-cased name -> path
};

}  // namespace starlume
