#include "profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "replacement_file.h"
#include "runtime.h"
#include "strings.h"
#include "winapi.h"

namespace starlume {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr mode_t kNewFileMode = 0666;         // less the umask, as any file the user makes
constexpr mode_t kPrivateFileMode = 0600;     // whatever the umask, after every write
constexpr mode_t kNewDirectoryMode = 0700;
// The file that holds the stored password (the system names it by its string resource
// IDS_CONTROL_INI): nobody else may read it, whatever the umask allows or its mode was before.
constexpr std::string_view kPrivateFileName = "control.ini";

// ---- Text rules --------------------------------------------------------------------------------

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

std::string ascii_lowered(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) c = AsciiLower(c);
    return lowered;
}

// Both sides trimmed, then compared without regard to ASCII case.
bool same_name(std::string_view a, std::string_view b) { return EqualIgnoringAsciiCase(trim(a), trim(b)); }

std::string_view strip_quotes(std::string_view value) {
    const bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                        value.back() == value.front();
    return quoted ? value.substr(1, value.size() - 2) : value;
}

// Decimal digits after blanks and an optional sign, wrapping modulo 2^32 as Windows does.
UINT read_decimal(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && is_blank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    UINT value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10u + static_cast<UINT>(text[i] - '0');
    return negative ? 0u - value : value;
}

// ---- The file as lines -------------------------------------------------------------------------

struct Line {
    std::string text;    // without its line break
    std::string ending;  // "\r\n", "\n", "\r" or "" (no final line break)
};

struct Document {
    std::string bom;
    std::vector<Line> lines;
    std::string eol = "\n";  // used for lines we add: the first line's break
};

// The one rule for where a line ends, for reads and writes alike: at CRLF, LF or a lone CR.
Document parse(std::string_view bytes) {
    Document doc;
    if (bytes.starts_with(kUtf8Bom)) {
        doc.bom = kUtf8Bom;
        bytes.remove_prefix(kUtf8Bom.size());
    }
    while (!bytes.empty()) {
        const size_t end = std::min(bytes.find_first_of("\r\n"), bytes.size());
        size_t breakLength = 0;
        if (end < bytes.size()) breakLength = bytes.substr(end, 2) == "\r\n" ? 2 : 1;
        doc.lines.push_back({std::string(bytes.substr(0, end)), std::string(bytes.substr(end, breakLength))});
        bytes.remove_prefix(end + breakLength);
    }
    if (!doc.lines.empty() && !doc.lines.front().ending.empty()) doc.eol = doc.lines.front().ending;
    return doc;
}

std::string serialize(const Document& doc) {
    std::string bytes = doc.bom;
    for (const Line& line : doc.lines) bytes += line.text + line.ending;
    return bytes;
}

std::optional<std::string_view> section_name(std::string_view line) {
    line = trim(line);
    if (!line.starts_with('[')) return std::nullopt;
    const size_t close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return trim(line.substr(1, close - 1));
}

std::optional<std::string_view> key_name(std::string_view line) {
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos || section_name(line)) return std::nullopt;
    return trim(line.substr(0, equals));
}

std::string_view value_of(std::string_view keyLine) {
    return strip_quotes(trim(keyLine.substr(keyLine.find('=') + 1)));
}

// A section's lines: its header at `header`, its body up to (not including) `end`.
struct Section {
    size_t header;
    size_t end;
};

std::optional<Section> find_section(const Document& doc, std::string_view name) {
    for (size_t i = 0; i < doc.lines.size(); ++i) {
        const auto found = section_name(doc.lines[i].text);
        if (!found || !same_name(*found, name)) continue;
        size_t end = i + 1;
        while (end < doc.lines.size() && !section_name(doc.lines[end].text)) ++end;
        return Section{i, end};
    }
    return std::nullopt;
}

bool is_key(const Line& line, std::string_view key) {
    const auto found = key_name(line.text);
    return found && same_name(*found, key);
}

std::optional<size_t> find_key(const Document& doc, Section section, std::string_view key) {
    for (size_t i = section.header + 1; i < section.end; ++i) {
        if (is_key(doc.lines[i], key)) return i;
    }
    return std::nullopt;
}

// What a read of `key` in `section` gives: the first matching key of the first matching section.
std::optional<std::string_view> find_value(const Document& doc, std::string_view section, std::string_view key) {
    const auto found = find_section(doc, section);
    if (!found) return std::nullopt;
    const auto line = find_key(doc, *found, key);
    if (!line) return std::nullopt;
    return value_of(doc.lines[*line].text);
}

// Inserts a line before `position`, giving the line before it a line break if it had none.
void insert_line(Document& doc, size_t position, std::string text) {
    if (position > 0 && doc.lines[position - 1].ending.empty()) doc.lines[position - 1].ending = doc.eol;
    doc.lines.insert(doc.lines.begin() + static_cast<std::ptrdiff_t>(position), Line{std::move(text), doc.eol});
}

void set_key(Document& doc, std::string_view section, std::string_view key, std::string_view text) {
    const auto found = find_section(doc, section);
    if (!found) {
        if (!doc.lines.empty() && !trim(doc.lines.back().text).empty()) insert_line(doc, doc.lines.size(), "");
        insert_line(doc, doc.lines.size(), "[" + std::string(trim(section)) + "]");
        insert_line(doc, doc.lines.size(), std::string(trim(key)) + "=" + std::string(text));
        return;
    }
    if (const auto line = find_key(doc, *found, key)) {
        doc.lines[*line].text = std::string(*key_name(doc.lines[*line].text)) + "=" + std::string(text);
        return;
    }
    size_t position = found->header + 1;
    for (size_t i = position; i < found->end; ++i) {
        if (key_name(doc.lines[i].text)) position = i + 1;
    }
    insert_line(doc, position, std::string(trim(key)) + "=" + std::string(text));
}

// Every copy of the key in the section that reads see, so that a later copy does not show through.
void delete_key(Document& doc, std::string_view section, std::string_view key) {
    const auto found = find_section(doc, section);
    if (!found) return;
    const auto first = doc.lines.begin() + static_cast<std::ptrdiff_t>(found->header + 1);
    const auto last = doc.lines.begin() + static_cast<std::ptrdiff_t>(found->end);
    doc.lines.erase(std::remove_if(first, last, [key](const Line& line) { return is_key(line, key); }), last);
}

// Every section of that name, so that a later one does not show through.
void delete_section(Document& doc, std::string_view section) {
    while (const auto found = find_section(doc, section)) {
        doc.lines.erase(doc.lines.begin() + static_cast<std::ptrdiff_t>(found->header),
                        doc.lines.begin() + static_cast<std::ptrdiff_t>(found->end));
    }
}

// Whether `bytes` read as the write meant: the key with `text` as its value (trimmed and unquoted
// as reads give it), the key gone, or the section gone. A name or text that would split its line,
// end a section name early or turn the key line into another kind of line fails this.
bool reads_back(std::string_view bytes, std::string_view section, LPCSTR key, LPCSTR text) {
    const Document doc = parse(bytes);
    if (!key) return !find_section(doc, section);
    const auto value = find_value(doc, section, key);
    if (!text) return !value;
    return value == strip_quotes(trim(text));
}

// Whether the caller's name, after its last separator of either kind, is the private file's.
bool is_private_file(LPCSTR file) {
    const std::string_view name = file;
    const size_t separator = name.find_last_of("/\\");
    return EqualIgnoringAsciiCase(separator == std::string_view::npos ? name : name.substr(separator + 1), kPrivateFileName);
}

// ---- Files -------------------------------------------------------------------------------------

// Opens `path` for reading when it is a regular file. Anything else is never opened: a FIFO would
// block the open and a device may act on it. The open is non-blocking and checked again, so a
// FIFO swapped in after the first look cannot block it either.
ProfileFileState open_for_reading(const std::filesystem::path& path, int& fd) {
    fd = -1;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return errno == ENOENT || errno == ENOTDIR ? ProfileFileState::Missing : ProfileFileState::Unreadable;
    }
    if (!S_ISREG(info.st_mode)) return ProfileFileState::NotRegular;
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? ProfileFileState::Missing : ProfileFileState::Unreadable;
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (!regular) ::close(std::exchange(fd, -1));
    return regular ? ProfileFileState::Regular : ProfileFileState::NotRegular;
}

struct FileContents {
    ProfileFileState state;
    std::string bytes;
};

// The bytes of a regular file; of any other, none. A read that fails partway makes it Unreadable.
FileContents read_file(const std::filesystem::path& path) {
    int fd = -1;
    FileContents contents{open_for_reading(path, fd), {}};
    if (fd < 0) return contents;
    char chunk[8192];
    ssize_t got = 0;
    while ((got = ::read(fd, chunk, sizeof chunk)) > 0 || (got < 0 && errno == EINTR)) {
        if (got > 0) contents.bytes.append(chunk, static_cast<size_t>(got));
    }
    if (got < 0) contents = {ProfileFileState::Unreadable, {}};
    ::close(fd);
    return contents;
}

// Creates the missing directories of `directory` with mode 0700.
bool ensure_directory(const std::filesystem::path& directory) {
    std::filesystem::path prefix;
    for (const auto& part : directory) {
        prefix /= part;
        if (::mkdir(prefix.c_str(), kNewDirectoryMode) != 0 && errno != EEXIST) return false;
    }
    std::error_code error;
    return std::filesystem::is_directory(directory, error);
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
    const Document doc = parse(read_file(resolve(file)).bytes);
    const auto value = find_value(doc, section, key);
    return value ? std::optional<std::string>(*value) : std::nullopt;
}

UINT ProfileStore::get_int(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file) const {
    const auto value = lookup(section, key, file);
    if (!value || value->empty()) return static_cast<UINT>(defaultValue);
    return read_decimal(*value);
}

DWORD ProfileStore::get_string(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR file) const {
    if (!buffer || size == 0) return 0;
    std::string value;
    if (section && key) value = lookup(section, key, file).value_or(defaultValue ? defaultValue : "");
    const size_t copied = std::min<size_t>(value.size(), size - 1);
    std::memcpy(buffer, value.data(), copied);
    buffer[copied] = '\0';
    return static_cast<DWORD>(copied);
}

BOOL ProfileStore::write_string(LPCSTR section, LPCSTR key, LPCSTR text, LPCSTR file) {
    if (!section || !file) return FALSE;
    const std::filesystem::path path = resolve(file);
    const FileContents old = read_file(path);
    // Never replace what could not be read, nor anything but a regular file.
    if (old.state != ProfileFileState::Regular && old.state != ProfileFileState::Missing) return FALSE;

    Document doc = parse(old.bytes);
    if (!key) {
        delete_section(doc, section);
    } else if (!text) {
        delete_key(doc, section, key);
    } else {
        set_key(doc, section, key, text);
    }
    const std::string bytes = serialize(doc);
    // Success means the value reads back, so what would not is refused with nothing written.
    if (!reads_back(bytes, section, key, text)) return FALSE;
    if (bytes == old.bytes) return TRUE;  // nothing changed (a deletion of nothing creates no file)

    const std::filesystem::path directory = path.parent_path();
    if (!directory.empty() && !ensure_directory(directory)) return FALSE;
    const bool replaced = is_private_file(file)
                              ? ReplaceFileContents(path, bytes, kPrivateFileMode, FileModeRule::Exact)
                              : ReplaceFileContents(path, bytes, kNewFileMode, FileModeRule::KeepExisting);
    return replaced ? TRUE : FALSE;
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
