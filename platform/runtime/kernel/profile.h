// Profile (INI) files with the Windows rules: sections and keys compared without regard to case
// after trimming blanks (space, tab, vertical tab, form feed), values trimmed and one pair of
// matching quotes stripped when read (platform/profile_value.h), other sections, keys and comment
// lines kept as they were on write. A value that those rules would change is written inside one
// more pair of double quotes, so that every value reads back exactly as written. A line ends at
// CRLF, LF or a lone CR, for reads and writes alike; lines a write adds end as the file's first
// line does. Memory goes with the file's bytes, not its number of lines.
// A file of more than kMostProfileBytes reads as the defaults, and a write to it, or one that
// would make a file larger, returns FALSE and leaves it as it was; so does a write that runs out
// of memory, and a read that does reads as the defaults.
// A bare file name lives in the store's directory. A write replaces the file whole (see
// ReplacementFile: through links, refusing a read-only file), creating the directories as needed
// (0700). A new file gets 0666 less the umask and an existing one keeps its mode, but control.ini,
// which holds the stored password, is 0600 after every write, whatever it was before (through a
// link, its target is). A write returns TRUE only when its change reads back exactly.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "runtime/winapi_types.h"

namespace starlume {

// Settings files hold a few hundred bytes; this bounds what a read takes in.
inline constexpr std::uintmax_t kMostProfileBytes = 4 * 1024 * 1024;

// What a profile file is to reads and writes. A Missing file reads as empty and a write creates
// it; one that is NotRegular (a folder, FIFO, device), TooLarge (above kMostProfileBytes) or
// Unreadable reads as the defaults, is never opened if not regular, and a write to it returns
// FALSE and leaves it.
enum class ProfileFileState { Regular, Missing, NotRegular, TooLarge, Unreadable };
ProfileFileState profile_file_state(const std::filesystem::path& path);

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
