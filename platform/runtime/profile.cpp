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

namespace starlume {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr mode_t kNewFileMode = 0600;
constexpr mode_t kNewDirectoryMode = 0700;

// ---- Text rules --------------------------------------------------------------------------------

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string ascii_lowered(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) c = ascii_lower(c);
    return lowered;
}

// Both sides trimmed, then compared without regard to ASCII case.
bool same_name(std::string_view a, std::string_view b) {
    a = trim(a);
    b = trim(b);
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    }
    return true;
}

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
    std::string ending;  // "\r\n", "\n", "\r" (a last line ending in CR) or "" (no final newline)
};

struct Document {
    std::string bom;
    std::vector<Line> lines;
    std::string eol = "\n";  // used for lines we add
};

Document parse(std::string_view bytes) {
    Document doc;
    if (bytes.starts_with(kUtf8Bom)) {
        doc.bom = kUtf8Bom;
        bytes.remove_prefix(kUtf8Bom.size());
    }
    while (!bytes.empty()) {
        const size_t newline = bytes.find('\n');
        const size_t end = newline == std::string_view::npos ? bytes.size() : newline + 1;
        std::string_view raw = bytes.substr(0, end);
        bytes.remove_prefix(end);
        size_t breakLength = 0;
        if (raw.ends_with('\n')) ++breakLength;
        if (raw.size() > breakLength && raw[raw.size() - breakLength - 1] == '\r') ++breakLength;
        doc.lines.push_back({std::string(raw.substr(0, raw.size() - breakLength)),
                             std::string(raw.substr(raw.size() - breakLength))});
    }
    if (!doc.lines.empty() && doc.lines.front().ending == "\r\n") doc.eol = "\r\n";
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

std::optional<size_t> find_key(const Document& doc, Section section, std::string_view key) {
    for (size_t i = section.header + 1; i < section.end; ++i) {
        const auto found = key_name(doc.lines[i].text);
        if (found && same_name(*found, key)) return i;
    }
    return std::nullopt;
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

void delete_key(Document& doc, std::string_view section, std::string_view key) {
    const auto found = find_section(doc, section);
    if (!found) return;
    if (const auto line = find_key(doc, *found, key)) doc.lines.erase(doc.lines.begin() + static_cast<std::ptrdiff_t>(*line));
}

void delete_section(Document& doc, std::string_view section) {
    const auto found = find_section(doc, section);
    if (!found) return;
    doc.lines.erase(doc.lines.begin() + static_cast<std::ptrdiff_t>(found->header),
                    doc.lines.begin() + static_cast<std::ptrdiff_t>(found->end));
}

// A name or text that would not read back as written (it would split the line, end the section
// name early, or turn the key line into something else) is refused rather than stored.
bool storable(std::string_view section, LPCSTR key, LPCSTR text) {
    const auto breaks_line = [](std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; };
    if (breaks_line(section) || section.find(']') != std::string_view::npos) return false;
    if (key) {
        const std::string_view k = key;
        if (breaks_line(k) || k.find('=') != std::string_view::npos || trim(k).starts_with('[')) return false;
    }
    return !text || !breaks_line(text);
}

// ---- Files -------------------------------------------------------------------------------------

enum class ReadStatus { Read, Missing, Failed };

struct FileContents {
    ReadStatus status;
    std::string bytes;
    mode_t mode = kNewFileMode;  // permission bits of an existing file
};

FileContents read_file(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed, {}};
    FileContents contents{ReadStatus::Failed, {}};
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        contents.mode = info.st_mode & 07777;
        char chunk[8192];
        ssize_t got = 0;
        while ((got = ::read(fd, chunk, sizeof chunk)) > 0 || (got < 0 && errno == EINTR)) {
            if (got > 0) contents.bytes.append(chunk, static_cast<size_t>(got));
        }
        if (got == 0) contents.status = ReadStatus::Read;
    }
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

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(put));
    }
    return true;
}

// Writes a temporary file next to `path`, syncs it and renames it over `path`, so the target is
// always either the old file or the complete new one.
bool replace_file(const std::filesystem::path& path, std::string_view bytes, mode_t mode) {
    const std::filesystem::path directory = path.parent_path().empty() ? "." : path.parent_path();
    std::string temporary = (directory / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return false;
    bool written = ::fchmod(fd, mode) == 0 && write_all(fd, bytes) && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    // Make the rename itself durable; the new file is already in place if this fails.
    const int directoryFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directoryFd >= 0) {
        ::fsync(directoryFd);
        ::close(directoryFd);
    }
    return true;
}

}  // namespace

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
    const FileContents contents = read_file(resolve(file));
    if (contents.status != ReadStatus::Read) return std::nullopt;
    const Document doc = parse(contents.bytes);
    const auto found = find_section(doc, section);
    if (!found) return std::nullopt;
    const auto line = find_key(doc, *found, key);
    if (!line) return std::nullopt;
    return std::string(value_of(doc.lines[*line].text));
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
    if (!section || !file || !storable(section, key, text)) return FALSE;
    const std::filesystem::path path = resolve(file);
    const FileContents old = read_file(path);
    if (old.status == ReadStatus::Failed) return FALSE;  // never replace a file we could not read

    Document doc = parse(old.bytes);
    if (!key) {
        delete_section(doc, section);
    } else if (!text) {
        delete_key(doc, section, key);
    } else {
        set_key(doc, section, key, text);
    }
    const std::string bytes = serialize(doc);
    if (bytes == old.bytes) return TRUE;  // nothing changed (a deletion of nothing creates no file)

    const std::filesystem::path directory = path.parent_path();
    if (!directory.empty() && !ensure_directory(directory)) return FALSE;
    return replace_file(path, bytes, old.mode) ? TRUE : FALSE;
}

}  // namespace starlume
