#include "profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <string_view>
#include <utility>

#include "profile_value.h"
#include "runtime/kernel/private_folder.h"
#include "runtime/kernel/replacement_file.h"
#include "runtime/kernel/strings.h"
#include "runtime/runtime.h"
#include "runtime/winapi.h"

namespace starlume {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr mode_t kNewFileMode = 0666;         // less the umask, as any file the user makes
constexpr mode_t kPrivateFileMode = 0600;     // whatever the umask, after every write
// The file that holds the stored password (the system names it by its string resource
// IDS_CONTROL_INI): nobody else may read it, whatever the umask allows or its mode was before.
constexpr std::string_view kPrivateFileName = "control.ini";

// ---- Text rules --------------------------------------------------------------------------------

using profile::IsBlank;
using profile::Trimmed;

std::string ascii_lowered(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) c = AsciiLower(c);
    return lowered;
}

// Both sides trimmed, then compared without regard to ASCII case.
bool same_name(std::string_view a, std::string_view b) { return EqualIgnoringAsciiCase(Trimmed(a), Trimmed(b)); }

// Decimal digits after blanks and an optional sign, wrapping modulo 2^32 as Windows does.
UINT read_decimal(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    UINT value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10u + static_cast<UINT>(text[i] - '0');
    return negative ? 0u - value : value;
}

// ---- The file as lines -------------------------------------------------------------------------

// One line of a file, as views into its bytes: the text without its line break, and the break
// ("\r\n", "\n", "\r", or none at the end of the file).
struct Line {
    size_t begin;  // offset of the text in the file's bytes
    std::string_view text;
    std::string_view ending;
    size_t end() const { return begin + text.size() + ending.size(); }
};

// A file's bytes walked line by line, nothing copied, so that a file of many short lines costs no
// more memory than its bytes. The one rule for where a line ends, for reads and writes alike: at
// CRLF, LF or a lone CR. A UTF-8 byte order mark before the first line is no part of it.
class Lines {
public:
    explicit Lines(std::string_view bytes) : bytes_(bytes), first_(bytes.starts_with(kUtf8Bom) ? kUtf8Bom.size() : 0) {}

    std::string_view bytes() const { return bytes_; }
    std::optional<Line> first() const { return at(first_); }
    std::optional<Line> after(const Line& line) const { return at(line.end()); }
    std::optional<Line> last() const {
        std::optional<Line> last;
        for (auto line = first(); line; line = after(*line)) last = line;
        return last;
    }
    // The break for lines a write adds: the first line's.
    std::string_view eol() const {
        const auto line = first();
        return line && !line->ending.empty() ? line->ending : "\n";
    }

private:
    std::optional<Line> at(size_t offset) const {
        if (offset >= bytes_.size()) return std::nullopt;
        const std::string_view rest = bytes_.substr(offset);
        const size_t end = std::min(rest.find_first_of("\r\n"), rest.size());
        size_t breakLength = 0;
        if (end < rest.size()) breakLength = rest.substr(end, 2) == "\r\n" ? 2 : 1;
        return Line{offset, rest.substr(0, end), rest.substr(end, breakLength)};
    }

    std::string_view bytes_;
    size_t first_;
};

std::optional<std::string_view> section_name(std::string_view line) {
    line = Trimmed(line);
    if (!line.starts_with('[')) return std::nullopt;
    const size_t close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return Trimmed(line.substr(1, close - 1));
}

std::optional<std::string_view> key_name(std::string_view line) {
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos || section_name(line)) return std::nullopt;
    return Trimmed(line.substr(0, equals));
}

bool is_key(const Line& line, std::string_view key) {
    const auto found = key_name(line.text);
    return found && same_name(*found, key);
}

// A section: its header line and the offset where its body ends (the next header, or the end).
struct Section {
    Line header;
    size_t end;
    bool holds(const Line& line) const { return line.begin >= header.end() && line.begin < end; }
};

std::optional<Section> find_section(const Lines& lines, std::string_view name) {
    for (auto line = lines.first(); line; line = lines.after(*line)) {
        const auto found = section_name(line->text);
        if (!found || !same_name(*found, name)) continue;
        auto next = lines.after(*line);
        while (next && !section_name(next->text)) next = lines.after(*next);
        return Section{*line, next ? next->begin : lines.bytes().size()};
    }
    return std::nullopt;
}

std::optional<Line> find_key(const Lines& lines, const Section& section, std::string_view key) {
    for (auto line = lines.after(section.header); line && section.holds(*line); line = lines.after(*line)) {
        if (is_key(*line, key)) return line;
    }
    return std::nullopt;
}

// What a read of `key` in `section` gives: the first matching key of the first matching section.
std::optional<std::string_view> find_value(const Lines& lines, std::string_view section, std::string_view key) {
    const auto found = find_section(lines, section);
    if (!found) return std::nullopt;
    const auto line = find_key(lines, *found, key);
    if (!line) return std::nullopt;
    return profile::ValueAsRead(line->text.substr(line->text.find('=') + 1));
}

// The bytes with [begin, end) replaced by `text`.
std::string spliced(std::string_view bytes, size_t begin, size_t end, std::string_view text) {
    std::string result;
    result.reserve(bytes.size() - (end - begin) + text.size());
    result.append(bytes.substr(0, begin)).append(text).append(bytes.substr(end));
    return result;
}

// The bytes with `text` and a line break added after `line`, giving `line` a break if it had none.
std::string inserted_after(const Lines& lines, const Line& line, std::string_view text) {
    const std::string_view eol = lines.eol();
    std::string added = line.ending.empty() ? std::string(eol) : std::string();
    added.append(text).append(eol);
    return spliced(lines.bytes(), line.end(), line.end(), added);
}

// The bytes with `value` stored (in its stored form) under the key: the key's first line in the
// section rewritten, else a line after the section's last key, else a new section at the end
// after a blank line.
std::string with_key_set(const Lines& lines, std::string_view section, std::string_view key, std::string_view value) {
    const std::string stored = profile::StoredValue(value);
    const auto found = find_section(lines, section);
    if (!found) {
        const std::string_view eol = lines.eol();
        std::string bytes(lines.bytes());
        const auto last = lines.last();
        if (last && last->ending.empty()) bytes.append(eol);
        if (last && !Trimmed(last->text).empty()) bytes.append(eol);
        bytes.append("[").append(Trimmed(section)).append("]").append(eol);
        bytes.append(Trimmed(key)).append("=").append(stored).append(eol);
        return bytes;
    }
    if (const auto line = find_key(lines, *found, key)) {
        const std::string text = std::string(*key_name(line->text)).append("=").append(stored);
        return spliced(lines.bytes(), line->begin, line->begin + line->text.size(), text);
    }
    Line position = found->header;
    for (auto line = lines.after(found->header); line && found->holds(*line); line = lines.after(*line)) {
        if (key_name(line->text)) position = *line;
    }
    return inserted_after(lines, position, std::string(Trimmed(key)).append("=").append(stored));
}

// The bytes without every line for which `drop` holds (the byte order mark stays).
template <typename Drop>
std::string without_lines(const Lines& lines, Drop drop) {
    const std::string_view bytes = lines.bytes();
    std::string result;
    result.reserve(bytes.size());
    const auto first = lines.first();
    result.append(bytes.substr(0, first ? first->begin : bytes.size()));
    for (auto line = first; line; line = lines.after(*line)) {
        if (!drop(*line)) result.append(bytes.substr(line->begin, line->end() - line->begin));
    }
    return result;
}

// Every copy of the key in the section that reads see, so that a later copy does not show through.
std::string without_key(const Lines& lines, std::string_view section, std::string_view key) {
    const auto found = find_section(lines, section);
    if (!found) return std::string(lines.bytes());
    return without_lines(lines, [&](const Line& line) { return found->holds(line) && is_key(line, key); });
}

// Every section of that name, so that a later one does not show through.
std::string without_section(const Lines& lines, std::string_view section) {
    bool dropping = false;
    return without_lines(lines, [&](const Line& line) {
        if (const auto name = section_name(line.text)) dropping = same_name(*name, section);
        return dropping;
    });
}

// Whether `bytes` read as the write meant: the key with exactly `text` as its value, the key gone,
// or the section gone. A name or text that would split its line, end a section name early or
// turn the key line into another kind of line fails this.
bool reads_back(std::string_view bytes, std::string_view section, LPCSTR key, LPCSTR text) {
    const Lines lines(bytes);
    if (!key) return !find_section(lines, section);
    const auto value = find_value(lines, section, key);
    if (!text) return !value;
    return value == std::string_view(text);
}

// Whether the caller's name, after its last separator of either kind, is the private file's.
bool is_private_file(LPCSTR file) {
    const std::string_view name = file;
    const size_t separator = name.find_last_of("/\\");
    return EqualIgnoringAsciiCase(separator == std::string_view::npos ? name : name.substr(separator + 1), kPrivateFileName);
}

// ---- Files -------------------------------------------------------------------------------------

// Opens `path` for reading when it is a regular file of at most kMostProfileBytes. Anything else
// is never opened: a FIFO would block the open and a device may act on it. The open is
// non-blocking and checked again, so a FIFO swapped in after the first look cannot block it either.
ProfileFileState open_for_reading(const std::filesystem::path& path, int& fd) {
    fd = -1;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return errno == ENOENT || errno == ENOTDIR ? ProfileFileState::Missing : ProfileFileState::Unreadable;
    }
    if (!S_ISREG(info.st_mode)) return ProfileFileState::NotRegular;
    if (static_cast<uintmax_t>(info.st_size) > kMostProfileBytes) return ProfileFileState::TooLarge;
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? ProfileFileState::Missing : ProfileFileState::Unreadable;
    ProfileFileState state = ProfileFileState::Regular;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) state = ProfileFileState::NotRegular;
    else if (static_cast<uintmax_t>(info.st_size) > kMostProfileBytes) state = ProfileFileState::TooLarge;
    if (state != ProfileFileState::Regular) ::close(std::exchange(fd, -1));
    return state;
}

struct FileContents {
    ProfileFileState state;
    std::string bytes;
};

// The bytes of a regular file; of any other, none. A read that fails partway makes it Unreadable,
// one that finds the file grown past the bound TooLarge.
FileContents read_file(const std::filesystem::path& path) {
    int fd = -1;
    FileContents contents{open_for_reading(path, fd), {}};
    if (fd < 0) return contents;
    char chunk[8192];
    ssize_t got = 0;
    while ((got = ::read(fd, chunk, sizeof chunk)) > 0 || (got < 0 && errno == EINTR)) {
        if (got <= 0) continue;
        if (contents.bytes.size() + static_cast<size_t>(got) > kMostProfileBytes) {
            contents = {ProfileFileState::TooLarge, {}};
            break;
        }
        contents.bytes.append(chunk, static_cast<size_t>(got));
    }
    if (got < 0) contents = {ProfileFileState::Unreadable, {}};
    ::close(fd);
    return contents;
}

}  // namespace

ProfileFileState profile_file_state(const std::filesystem::path& path) {
    int fd = -1;
    const ProfileFileState state = open_for_reading(path, fd);
    if (fd >= 0) ::close(fd);
    return state;
}

ProfileStore::ProfileStore(std::filesystem::path directory) : directory_(std::move(directory)) {}

void ProfileStore::map_file(const std::string& name, std::filesystem::path path) {
    mapped_[ascii_lowered(name)] = std::move(path);
}

std::filesystem::path ProfileStore::resolve(LPCSTR file) const {
    if (!file) return {};
    if (const auto mapped = mapped_.find(ascii_lowered(file)); mapped != mapped_.end()) return mapped->second;
    const std::filesystem::path path = file;
    if (path.is_absolute() || std::strpbrk(file, "/\\")) return path;
    return directory_ / path;
}

std::optional<std::string> ProfileStore::lookup(LPCSTR section, LPCSTR key, LPCSTR file) const {
    if (!section || !key || !file) return std::nullopt;
    try {
        const FileContents contents = read_file(resolve(file));
        const auto value = find_value(Lines(contents.bytes), section, key);
        return value ? std::optional<std::string>(*value) : std::nullopt;
    } catch (const std::bad_alloc&) {
        return std::nullopt;  // as an unreadable file: the defaults
    }
}

UINT ProfileStore::get_int(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file) const {
    const auto value = lookup(section, key, file);
    if (!value || value->empty()) return static_cast<UINT>(defaultValue);
    return read_decimal(*value);
}

DWORD ProfileStore::get_string(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR file) const {
    if (!buffer || size == 0) return 0;
    std::optional<std::string> value;
    if (section && key) value = lookup(section, key, file);
    const std::string_view text = value ? std::string_view(*value) : section && key && defaultValue ? defaultValue : "";
    return static_cast<DWORD>(CopyToBuffer(text, buffer, size));
}

BOOL ProfileStore::write_string(LPCSTR section, LPCSTR key, LPCSTR text, LPCSTR file) {
    if (!section || !file) return FALSE;
    try {
        const std::filesystem::path path = resolve(file);
        const FileContents old = read_file(path);
        // Never replace what could not be read whole, nor anything but a regular file.
        if (old.state != ProfileFileState::Regular && old.state != ProfileFileState::Missing) return FALSE;

        const Lines lines(old.bytes);
        const std::string bytes = !key   ? without_section(lines, section)
                                  : !text ? without_key(lines, section, key)
                                          : with_key_set(lines, section, key, text);
        // Success means the value reads back exactly, so what would not is refused with nothing written.
        if (!reads_back(bytes, section, key, text)) return FALSE;
        if (bytes == old.bytes) return TRUE;  // nothing changed (a deletion of nothing creates no file)
        // A file the write would take past the bound could not be read again.
        if (bytes.size() > kMostProfileBytes) return FALSE;

        const std::filesystem::path directory = path.parent_path();
        if (!directory.empty() && !MakeFolders(directory)) return FALSE;
        const bool replaced = is_private_file(file)
                                  ? ReplaceFileContents(path, bytes, kPrivateFileMode, FileModeRule::Exact)
                                  : ReplaceFileContents(path, bytes, kNewFileMode, FileModeRule::KeepExisting);
        return replaced ? TRUE : FALSE;
    } catch (const std::bad_alloc&) {
        return FALSE;  // nothing was replaced
    }
}

}  // namespace starlume

using starlume::Runtime;

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file) {
    return Runtime::current().profiles().get_int(section, key, defaultValue, file);
}

DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size, LPCSTR file) {
    return Runtime::current().profiles().get_string(section, key, defaultValue, buffer, size, file);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR text, LPCSTR file) {
    return Runtime::current().profiles().write_string(section, key, text, file);
}
