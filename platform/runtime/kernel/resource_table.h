// The reader of compiled resource files (.res, as windres -O res writes them): the program's
// resources are such a file, built in. It depends on nothing of the runtime, so that the Win32
// build's checks can read the same file with it.
//
// The file: a 32-byte empty entry, then one entry per resource, each a header and the data, both
// padded to 4 bytes. A header holds DataSize and HeaderSize (32-bit), the type and the name (each
// 0xFFFF and a 16-bit number, or zero-terminated UTF-16 text), padding to 4 bytes, then
// DataVersion (32), MemoryFlags (16), LanguageId (16), Version (32) and Characteristics (32).
//
// ParseResourceFile reads all of it at once, and the content of the types that the program
// reads, string tables, dialog templates and icon groups, along with it. The file is rejected
// whole (nullopt) when any of it cannot be read as that format: nothing is read outside the
// bytes given, and nothing half-read is handed out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace starlume::resources {

// Resource type numbers.
inline constexpr uint16_t kTypeIcon = 3;
inline constexpr uint16_t kTypeDialog = 5;
inline constexpr uint16_t kTypeString = 6;
inline constexpr uint16_t kTypeGroupIcon = 14;
inline constexpr uint16_t kTypeVersion = 16;

// The predefined control classes, as templates give them by number.
inline constexpr uint16_t kClassButton = 0x0080;
inline constexpr uint16_t kClassEdit = 0x0081;
inline constexpr uint16_t kClassStatic = 0x0082;
inline constexpr uint16_t kClassListBox = 0x0083;
inline constexpr uint16_t kClassScrollBar = 0x0084;
inline constexpr uint16_t kClassComboBox = 0x0085;

// A dialog style bit: the template holds a font.
inline constexpr uint32_t kDialogStyleSetFont = 0x40;

// A 16-bit number or a text: how the file names types and resources, and how templates give
// menus, classes and control texts. Texts are in Windows-1252 (see Windows1252FromUtf16).
struct NumberOrText {
    bool numbered = false;
    uint16_t number = 0;
    std::string text;

    static NumberOrText Number(uint16_t n) { return {true, n, {}}; }
    static NumberOrText Text(std::string t) { return {false, 0, std::move(t)}; }
    bool operator==(const NumberOrText&) const = default;
};

struct ResourceEntry {
    NumberOrText type;
    NumberOrText name;
    uint16_t language = 0;
    uint16_t memoryFlags = 0;
    uint32_t dataVersion = 0;
    uint32_t version = 0;
    uint32_t characteristics = 0;
    std::span<const uint8_t> data;  // within the bytes that were parsed
};

// One control of a dialog template (DLGITEMTEMPLATE and what follows it).
struct DialogItem {
    uint32_t style = 0;
    uint32_t extendedStyle = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    uint16_t id = 0;                       // -1 reads as 0xFFFF
    NumberOrText windowClass;              // a kClass number or a registered class name
    NumberOrText text;                     // the text, or a number such as an SS_ICON's icon
    std::vector<uint8_t> creationData;     // after its leading size word, which counts itself too
};

// A dialog template in the standard form (DLGTEMPLATE); the extended form is not read.
struct DialogTemplate {
    uint32_t style = 0;
    uint32_t extendedStyle = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    NumberOrText menu;                     // an empty text: no menu
    NumberOrText windowClass;              // an empty text: the dialog class
    std::string caption;
    uint16_t fontPoints = 0;  // the font, when the style has kDialogStyleSetFont
    std::string fontFace;
    std::vector<DialogItem> items;  // in template order, which is the tab order
};

// One image of an icon group (GRPICONDIRENTRY): the RT_ICON resource that holds it.
struct IconImage {
    uint8_t width = 0, height = 0, colours = 0;
    uint16_t planes = 0, bitsPerPixel = 0;
    uint32_t bytes = 0;
    uint16_t iconId = 0;
};

struct ResourceFile {
    std::vector<ResourceEntry> entries;  // in file order
    // Every non-empty string of the string tables by its id, in Windows-1252.
    std::map<uint16_t, std::string> strings;
    // The content of the dialog and icon group entries, by the index of their entry.
    std::map<size_t, DialogTemplate> dialogs;
    std::map<size_t, std::vector<IconImage>> iconGroups;
};

// Reads a whole resource file (see the top of this file). Besides the layout, it rejects: a
// string table with a text name, a block number outside 1-4096, or strings past its data; a
// dialog template that is extended or runs past its data; an icon group that is not one, runs
// past its data, or names an RT_ICON that is missing or of another size.
std::optional<ResourceFile> ParseResourceFile(std::span<const uint8_t> bytes);

// UTF-16 text in the program's 8-bit character set, Windows-1252: its characters map to their
// bytes (0x80-0x9F included, as € ‚ ƒ ... Ÿ; its five unassigned bytes stand for U+0081, U+008D,
// U+008F, U+0090 and U+009D, as Windows maps them); every other character, a surrogate pair as
// one, becomes '?'.
std::string Windows1252FromUtf16(std::u16string_view text);

}  // namespace starlume::resources
