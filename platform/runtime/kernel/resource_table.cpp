#include "resource_table.h"

#include <array>
#include <cstring>

namespace starlume::resources {

namespace {

// Little-endian reads within one span. A read past the end reads as 0 and fails the reader for
// good, so that a structure is read field by field and checked once, at its end.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }
    size_t left() const { return ok_ ? bytes_.size() - at_ : 0; }

    uint8_t u8() { return static_cast<uint8_t>(take(1)); }
    uint16_t u16() { return static_cast<uint16_t>(take(2)); }
    uint32_t u32() { return take(4); }
    int16_t i16() { return static_cast<int16_t>(u16()); }

    std::span<const uint8_t> bytes(size_t count) {
        if (count > left()) {
            ok_ = false;
            return {};
        }
        at_ += count;
        return bytes_.subspan(at_ - count, count);
    }

    // Moves on to the next multiple of `boundary` from the start of the span.
    void align(size_t boundary) { bytes((boundary - at_ % boundary) % boundary); }

    // Zero-terminated UTF-16, after a first unit that was already read.
    std::string text_from(uint16_t first) {
        std::u16string units;
        for (uint16_t unit = first; ok_ && unit != 0; unit = u16()) units += static_cast<char16_t>(unit);
        return Windows1252FromUtf16(units);
    }
    std::string text() { return text_from(u16()); }

    NumberOrText number_or_text() {
        const uint16_t first = u16();
        if (first == 0xFFFF) return NumberOrText::Number(u16());
        return NumberOrText::Text(text_from(first));
    }

private:
    uint32_t take(size_t count) {
        if (count > left()) {
            ok_ = false;
            return 0;
        }
        uint32_t value = 0;
        for (size_t i = 0; i < count; ++i) value |= static_cast<uint32_t>(bytes_[at_ + i]) << (8 * i);
        at_ += count;
        return value;
    }

    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
    bool ok_ = true;
};

constexpr size_t kAlignment = 4;
constexpr uint16_t kStringsPerBlock = 16;
constexpr uint16_t kStringBlocks = 4096;   // 65536 ids / 16
constexpr uint16_t kIconGroupType = 1;

// The entry that opens every 32-bit resource file: no data, a 32-byte header, type 0 and name 0,
// and zero fixed fields.
constexpr std::array<uint8_t, 32> kOpeningEntry = {0, 0, 0, 0, 32, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0};

size_t Padded(size_t size) { return size + (kAlignment - size % kAlignment) % kAlignment; }

bool IsType(const ResourceEntry& entry, uint16_t type) { return entry.type.numbered && entry.type.number == type; }

// One entry from `at`; the offset of the next one is set into `next`.
std::optional<ResourceEntry> ParseEntry(std::span<const uint8_t> file, size_t at, size_t& next) {
    Reader sizes(file.subspan(at));
    const uint32_t dataSize = sizes.u32();
    const uint32_t headerSize = sizes.u32();
    if (!sizes.ok() || headerSize > file.size() - at) return std::nullopt;

    Reader header(file.subspan(at, headerSize));
    header.bytes(8);
    ResourceEntry entry;
    entry.type = header.number_or_text();
    entry.name = header.number_or_text();
    header.align(kAlignment);
    entry.dataVersion = header.u32();
    entry.memoryFlags = header.u16();
    entry.language = header.u16();
    entry.version = header.u32();
    entry.characteristics = header.u32();
    // The header size must be the size of what it holds, and a type or name that is text has some.
    const bool emptyText = (!entry.type.numbered && entry.type.text.empty()) ||
                           (!entry.name.numbered && entry.name.text.empty());
    if (!header.ok() || header.left() != 0 || emptyText) return std::nullopt;

    const size_t room = file.size() - at - headerSize;
    if (dataSize > room || Padded(dataSize) > room) return std::nullopt;  // the first keeps Padded from wrapping
    entry.data = file.subspan(at + headerSize, dataSize);
    next = at + headerSize + Padded(dataSize);
    return entry;
}

// A block of 16 strings, each a 16-bit length and that many UTF-16 units; zero-length ones are absent.
bool ParseStringBlock(const ResourceEntry& entry, std::map<uint16_t, std::string>& strings) {
    if (!entry.name.numbered || entry.name.number == 0 || entry.name.number > kStringBlocks) return false;
    Reader block(entry.data);
    const uint16_t firstId = static_cast<uint16_t>((entry.name.number - 1) * kStringsPerBlock);
    for (uint16_t i = 0; i < kStringsPerBlock; ++i) {
        const uint16_t length = block.u16();
        std::u16string text;
        for (uint16_t unit = 0; unit < length && block.ok(); ++unit) text += static_cast<char16_t>(block.u16());
        if (!block.ok()) return false;
        if (!text.empty()) strings.emplace(static_cast<uint16_t>(firstId + i), Windows1252FromUtf16(text));
    }
    return true;
}

std::optional<DialogTemplate> ParseDialog(std::span<const uint8_t> data) {
    constexpr uint16_t kExtendedVersion = 1;
    Reader r(data);
    DialogTemplate dialog;
    dialog.style = r.u32();
    if ((dialog.style & 0xFFFF) == kExtendedVersion && dialog.style >> 16 == 0xFFFF) return std::nullopt;
    dialog.extendedStyle = r.u32();
    const uint16_t count = r.u16();
    dialog.x = r.i16();
    dialog.y = r.i16();
    dialog.cx = r.i16();
    dialog.cy = r.i16();
    dialog.menu = r.number_or_text();
    dialog.windowClass = r.number_or_text();
    dialog.caption = r.text();
    if (dialog.style & kDialogStyleSetFont) {
        dialog.fontPoints = r.u16();
        dialog.fontFace = r.text();
    }
    for (uint16_t i = 0; i < count && r.ok(); ++i) {
        r.align(kAlignment);
        DialogItem item;
        item.style = r.u32();
        item.extendedStyle = r.u32();
        item.x = r.i16();
        item.y = r.i16();
        item.cx = r.i16();
        item.cy = r.i16();
        item.id = r.u16();
        item.windowClass = r.number_or_text();
        item.text = r.number_or_text();
        if (const uint16_t creationSize = r.u16(); creationSize != 0) {
            if (creationSize < sizeof(uint16_t)) return std::nullopt;
            const std::span<const uint8_t> creation = r.bytes(creationSize - sizeof(uint16_t));
            item.creationData.assign(creation.begin(), creation.end());
        }
        dialog.items.push_back(std::move(item));
    }
    if (!r.ok()) return std::nullopt;
    return dialog;
}

// An icon group (GRPICONDIR and its entries), its images checked against the RT_ICON sizes.
std::optional<std::vector<IconImage>> ParseIconGroup(std::span<const uint8_t> data,
                                                     const std::map<uint16_t, size_t>& iconSizes) {
    Reader r(data);
    const uint16_t reserved = r.u16();
    const uint16_t type = r.u16();
    const uint16_t count = r.u16();
    if (!r.ok() || reserved != 0 || type != kIconGroupType) return std::nullopt;
    std::vector<IconImage> images;
    for (uint16_t i = 0; i < count && r.ok(); ++i) {
        IconImage image;
        image.width = r.u8();
        image.height = r.u8();
        image.colours = r.u8();
        r.u8();
        image.planes = r.u16();
        image.bitsPerPixel = r.u16();
        image.bytes = r.u32();
        image.iconId = r.u16();
        const auto icon = iconSizes.find(image.iconId);
        if (icon == iconSizes.end() || icon->second != image.bytes) return std::nullopt;
        images.push_back(image);
    }
    if (!r.ok()) return std::nullopt;
    return images;
}

}  // namespace

std::optional<ResourceFile> ParseResourceFile(std::span<const uint8_t> bytes) {
    if (bytes.size() < kOpeningEntry.size() || std::memcmp(bytes.data(), kOpeningEntry.data(), kOpeningEntry.size()) != 0)
        return std::nullopt;
    ResourceFile file;
    for (size_t at = kOpeningEntry.size(), next = 0; at < bytes.size(); at = next) {
        std::optional<ResourceEntry> entry = ParseEntry(bytes, at, next);
        if (!entry) return std::nullopt;
        file.entries.push_back(std::move(*entry));
    }

    std::map<uint16_t, size_t> iconSizes;  // by number; the first of a number counts, as for lookups
    for (const ResourceEntry& entry : file.entries)
        if (IsType(entry, kTypeIcon) && entry.name.numbered) iconSizes.emplace(entry.name.number, entry.data.size());

    for (size_t i = 0; i < file.entries.size(); ++i) {
        const ResourceEntry& entry = file.entries[i];
        if (IsType(entry, kTypeString)) {
            if (!ParseStringBlock(entry, file.strings)) return std::nullopt;
        } else if (IsType(entry, kTypeDialog)) {
            std::optional<DialogTemplate> dialog = ParseDialog(entry.data);
            if (!dialog) return std::nullopt;
            file.dialogs.emplace(i, std::move(*dialog));
        } else if (IsType(entry, kTypeGroupIcon)) {
            std::optional<std::vector<IconImage>> images = ParseIconGroup(entry.data, iconSizes);
            if (!images) return std::nullopt;
            file.iconGroups.emplace(i, std::move(*images));
        }
    }
    return file;
}

std::string Windows1252FromUtf16(std::u16string_view text) {
    // The characters of bytes 0x80-0x9F; the unassigned bytes map to the C1 controls of their number.
    static constexpr char16_t kHighControls[32] = {
        u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
        u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
        u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
        u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178'};
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        char byte = '?';
        if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
            byte = static_cast<char>(unit);
        } else {
            for (size_t b = 0; b < std::size(kHighControls); ++b)
                if (kHighControls[b] == unit) byte = static_cast<char>(0x80 + b);
            // A surrogate pair is one character, outside the code page.
            const bool pairs = unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                               text[i + 1] <= 0xDFFF;
            if (pairs) ++i;
        }
        bytes += byte;
    }
    return bytes;
}

}  // namespace starlume::resources
