// The program's resource file as the runtime reads and serves it: the bytes built in are the
// build's scrncore.res; its strings, sounds, icon and dialog templates; and files that cannot be
// read, cut short or corrupted, rejected whole.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "resources/scrncore.h"
#include "runtime/kernel/resource.h"
#include "runtime/kernel/resource_table.h"
#include "runtime/runtime.h"
#include "runtime/winapi.h"
#include "support/saver_fixture.h"

#ifndef STARLUME_RESOURCE_FILE
#error "STARLUME_RESOURCE_FILE must name the build's scrncore.res"
#endif

namespace starlume::resources {
namespace {

using Bytes = std::vector<uint8_t>;

// A file that cannot be opened comes back empty, so callers check the size before they rely on the
// bytes.
Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Copies the view into a vector, because spans have no equality operator and the tests compare
// whole contents.
Bytes Data(std::span<const uint8_t> data) { return Bytes(data.begin(), data.end()); }

// Control and dialog styles, as Windows numbers them.
constexpr uint32_t kChild = WS_CHILD, kVisible = WS_VISIBLE, kDisabled = WS_DISABLED, kBorder = WS_BORDER,
                   kGroup = WS_GROUP, kTabStop = WS_TABSTOP;
// Button kinds are values that exclude each other, not flags to be combined, so a control's style
// holds just one of them. kPushButton is 0 and adds nothing to the word; it is named to make the
// tables readable.
constexpr uint32_t kPushButton = 0x0, kDefPushButton = 0x1, kAutoCheckBox = 0x3, kGroupBox = 0x7,
                   kAutoRadioButton = 0x9;
constexpr uint32_t kEditPassword = 0x20, kEditAutoHScroll = 0x80;
constexpr uint32_t kStaticLeft = 0x0, kStaticIcon = 0x3, kStaticBlackFrame = 0x7;
constexpr uint32_t kModalFrame = 0x80;
constexpr uint16_t kOk = 1, kCancel = 2;

// Icon handles are compared by value: the store gives a program icon the number of its group as
// its handle.
HICON IconHandle(uintptr_t number) { return reinterpret_cast<HICON>(number); }

// The built-in file is parsed once, on first use, and the tests share the result. They only read
// from it, so their order does not matter.
const ResourceStore& Program() {
    static const ResourceStore store;
    return store;
}

TEST(ProgramResources, TheBytesBuiltInAreTheBuildsResourceFile) {
    const Bytes file = ReadFile(STARLUME_RESOURCE_FILE);
    // A wrong path reads as an empty file; stopping here says so more clearly than a long
    // difference of bytes.
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(Data(ProgramResourceFile()), file);
}

TEST(ProgramResources, StringsAreTheOnesTheSystemCodeLoads) {
    const std::vector<std::pair<UINT, std::string>> strings = {
        {IDS_DESCRIPTION, "Starlume: Fireworks"},
        {IDS_PWPROTECTED_KEY, "PWProtected"},
        {IDS_CONTROL_INI, "control.ini"},
        {IDS_PASSWORD_SECTION, "ScreenSaver"},
        {IDS_PASSWORD_KEY, "Password"},
        {IDS_MISMATCH_TEXT, "The values for New Password and Retype New Password do not match.\n\nTry again."},
        {IDS_CHANGE_PASSWORD_CAPTION, "Change Password"},
        {IDS_WRONG_OLD_PASSWORD,
         "The value for Old Password is not correct.\n\nCheck your screen-saver password, and then try again."},
        {IDS_HELP_MESSAGE_NAME, "ScreenSaver.------"},
        {IDS_NO_HELP_MEMORY,
         "Not enough memory to start Help.\n\nQuit one or more applications to increase available memory, and then "
         "try again."},
        {IDS_PASSWORD_HELP_FILE, "control.hlp"},
        {IDS_SETTINGS_NOT_SAVED,
         "The settings could not be saved in\n%s\n\nThe file or its folder may be read-only, or the disk full. Make "
         "the change possible, then choose OK again, or choose Cancel."},
        {IDS_PASSWORD_NOT_SAVED,
         "The password could not be saved in\n%s\n\nThe file or its folder may be read-only, or the disk full. Make "
         "the change possible, then choose OK again, or choose Cancel."},
    };
    for (const auto& [id, text] : strings) {
        char buffer[256];
        // The result counts the characters without the closing zero, so it equals the length of
        // the string, and the buffer must have room for one more.
        EXPECT_EQ(Program().load_string(id, buffer, sizeof buffer), static_cast<int>(text.size())) << id;
        EXPECT_EQ(std::string(buffer), text) << id;
    }
    EXPECT_EQ(Program().file().strings.size(), strings.size());  // nothing else, nothing twice
}

TEST(ProgramResources, LoadStringCutsToTheBufferAndEmptiesItForAMissingString) {
    char buffer[8] = "xxxxxxx";
    // Room for 5 means 4 characters and the closing zero, and the result is the number copied, not
    // the full length of the string.
    EXPECT_EQ(Program().load_string(IDS_DESCRIPTION, buffer, 5), 4);
    EXPECT_STREQ(buffer, "Star");
    EXPECT_EQ(Program().load_string(2, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    // String ids are 16 bits wide. An id cut down to its low 16 bits would find the description
    // here, so the larger number must count as missing.
    EXPECT_EQ(Program().load_string(IDS_DESCRIPTION + 0x10000, buffer, sizeof buffer), 0);
    buffer[0] = 'x';
    // With a size of 0 there is no room even for the closing zero, so the buffer must stay
    // untouched.
    EXPECT_EQ(Program().load_string(IDS_DESCRIPTION, buffer, 0), 0);
    EXPECT_EQ(buffer[0], 'x');
}

// The looked-up names and the type are given in mixed case, while name_of_data must return the
// spelling held in the file.
TEST(ProgramResources, SoundsAreTheWaveFilesFoundByNameInAnyCase) {
    struct Sound {
        const char* lookedUp;
        const char* name;  // as the file holds it, and traces show it
        const char* file;
    };
    const Sound sounds[] = {{"ID_BANG1", "ID_BANG1", "bang1.wav"},
                            {"id_bang2", "ID_BANG2", "bang2.wav"},
                            {"Id_Pop", "ID_POP", "pop.wav"},
                            {"ID_SPARKLE", "ID_SPARKLE", "sparkle.wav"},
                            {"ID_FOUNTAIN", "ID_FOUNTAIN", "fountain.wav"},
                            {"id_alert", "ID_ALERT", "alert.wav"}};
    for (const Sound& sound : sounds) {
        const HRSRC found = Program().find(sound.lookedUp, "wave");
        ASSERT_TRUE(found) << sound.lookedUp;
        // Finding gives a handle, loading and locking turn it into a pointer to the resource's
        // bytes. That pointer is all that size_of_data and name_of_data are given to identify the
        // resource.
        const auto* data = static_cast<const uint8_t*>(Program().lock(Program().load(found)));
        const Bytes wave = ReadFile(std::string(STARLUME_SOUNDS_DIR) + "/" + sound.file);
        // Has to stop the test on a difference, since the next line reads as many bytes from the
        // resource as the wave file has.
        ASSERT_EQ(Program().size_of_data(data), wave.size()) << sound.name;
        EXPECT_EQ(Bytes(data, data + wave.size()), wave) << sound.name;
        EXPECT_STREQ(Program().name_of_data(data), sound.name);
    }
    EXPECT_FALSE(Program().find("ID_BANG3", "WAVE"));
    // A type must match in full, not just by its beginning, and a number never matches a resource
    // named by text.
    EXPECT_FALSE(Program().find("ID_BANG1", "WAV"));
    EXPECT_FALSE(Program().find(MAKEINTRESOURCE(1), "WAVE"));
    // A pointer that does not belong to a resource is answered with null and 0.
    EXPECT_EQ(Program().name_of_data("not a resource"), nullptr);
    EXPECT_EQ(Program().size_of_data("not a resource"), 0u);
}

// The icon's images are the images of resources/starlume.ico, as its directory gives them.
TEST(ProgramResources, TheIconGroupHoldsTheImagesOfTheIconFile) {
    const Bytes ico = ReadFile(std::string(STARLUME_RESOURCES_DIR) + "/starlume.ico");
    // An icon file opens with 6 bytes: a reserved word, the type and the number of images. A
    // missing file would fail here.
    ASSERT_GE(ico.size(), 6u);
    // Numbers in the file are little-endian. The checked at() throws for an offset past the end,
    // so a short file ends the test instead of reading beyond the buffer.
    const auto le16 = [&](size_t at) { return static_cast<uint16_t>(ico.at(at) | ico.at(at + 1) << 8); };
    const auto le32 = [&](size_t at) { return static_cast<uint32_t>(le16(at) | le16(at + 2) << 16); };

    const HRSRC group = Program().find(MAKEINTRESOURCE(IDI_SAVER), MAKEINTRESOURCE(kTypeGroupIcon));
    ASSERT_TRUE(group);
    // A resource handle is the entry's index plus one, which keeps null free to mean not found;
    // iconGroups is keyed by the index itself.
    const std::vector<IconImage>& images = Program().file().iconGroups.at(reinterpret_cast<uintptr_t>(group) - 1);
    ASSERT_EQ(images.size(), le16(4));
    for (size_t i = 0; i < images.size(); ++i) {
        // Directory records of 16 bytes follow the 6-byte opening, so the second image's record
        // starts at 22. In a record the bits per pixel are at 6, the size at 8 and the image's
        // offset at 12.
        const size_t directory = 6 + 16 * i;
        EXPECT_EQ(images[i].width, ico[directory]);
        EXPECT_EQ(images[i].bitsPerPixel, le16(directory + 6));
        const uint32_t size = le32(directory + 8), offset = le32(directory + 12);
        // Must hold before the comparison below, which reads this many bytes from the resource.
        ASSERT_EQ(images[i].bytes, size);
        // The icon file points to an image by its offset, the group by the number of a separate
        // icon resource, so each image has to be looked up by that number.
        const HRSRC icon = Program().find(MAKEINTRESOURCE(images[i].iconId), RT_ICON);
        ASSERT_TRUE(icon);
        const auto* data = static_cast<const uint8_t*>(Program().lock(Program().load(icon)));
        EXPECT_EQ(Bytes(data, data + size), Bytes(ico.begin() + offset, ico.begin() + offset + size));
    }
    EXPECT_EQ(Program().load_icon(MAKEINTRESOURCE(IDI_SAVER)), IconHandle(IDI_SAVER));
    EXPECT_EQ(Program().load_icon(MAKEINTRESOURCE(IDI_SAVER + 1)), nullptr);
    EXPECT_EQ(Program().load_icon(MAKEINTRESOURCE(images[0].iconId)), nullptr);  // an image is no group
}

// One control as its template must hold it; text nullptr: an empty text.
struct Control {
    uint16_t id;
    uint16_t windowClass;
    uint32_t style;
    int16_t x, y, cx, cy;
    const char* text;
};

// What the expected dialog must hold. Facts that the dialogs have in common are not listed here
// but checked as constants in the test: no menu, no class of its own, a font of 8 points and no
// extended style.
struct Dialog {
    UINT id;
    uint32_t style;
    int16_t x, y, cx, cy;
    const char* caption;
    const char* font;
    std::vector<Control> controls;  // in template order
};

// This is -1 in 16 bits, the usual id for controls that the program never addresses, so several
// controls of one dialog may share it.
constexpr uint16_t kNoId = 0xFFFF;
constexpr uint32_t kPopupDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | kModalFrame | kDialogStyleSetFont;
constexpr uint32_t kShown = kChild | kVisible;
// WS_GROUP begins a new group of controls and thereby ends the one before, which bounds how far
// the arrow keys move.
constexpr uint32_t kLabel = kShown | kStaticLeft | kGroup;
constexpr uint32_t kButton = kShown | kTabStop | kPushButton;
constexpr uint32_t kDefaultButton = kShown | kTabStop | kDefPushButton;
constexpr uint32_t kCheckBox = kShown | kTabStop | kAutoCheckBox;
constexpr uint32_t kPasswordField = kShown | kBorder | kTabStop | kEditPassword;
constexpr uint32_t kNumberField = kShown | kBorder | kTabStop | kEditAutoHScroll;
// The sum is popup 0x80000000, visible 0x10000000, caption 0x00C00000, system menu 0x00080000,
// modal frame 0x80 and font 0x40. A changed constant above is caught here, before it can shift the
// expected styles.
static_assert((kPopupDialog | kVisible) == 0x90C800C0, "the settings dialog's style word");

// Positions and sizes are in dialog units, and texts are compared to the letter, runs of spaces
// included. Ids count within one dialog only: 109 is the Set Password button in the first and the
// Help button in the last. The smoke choices leave out kVisible and so start hidden.
const std::vector<Dialog>& Dialogs() {
    static const std::vector<Dialog> dialogs = {
        {DLG_CONFIGURE, kPopupDialog | kVisible, 80, 69, 192, 174, "Starlume: Fireworks", "Helv",
         {
             {kNoId, kClassButton, kShown | kGroupBox, 2, 0, 137, 143, "Options"},
             {2007, kClassButton, kCheckBox, 5, 11, 46, 10, "Fountains"},
             {2008, kClassButton, kCheckBox, 5, 21, 46, 10, "Rockets"},
             {kNoId, kClassStatic, kShown | kStaticBlackFrame, 22, 36, 98, 1, nullptr},
             {kNoId, kClassStatic, kLabel, 14, 52, 109, 20, "THIS SPACE RESERVED FOR FUTURE FUNCTIONALITY"},
             {2009, kClassButton, kChild | kAutoRadioButton | kGroup, 6, 40, 129, 10, "No smoke"},
             {2015, kClassButton, kChild | kAutoRadioButton | kDisabled, 6, 50, 129, 10, "Grey smoke"},
             {2014, kClassButton, kChild | kAutoRadioButton | kDisabled, 6, 60, 129, 10,
              "Faqe away - outside in (256 colors)"},
             {2012, kClassButton, kChild | kAutoRadioButton | kDisabled, 6, 70, 129, 10,
              "Fade away - inside out (256 colors)"},
             {kNoId, kClassStatic, kShown | kStaticBlackFrame, 20, 84, 98, 1, nullptr},
             {2016, kClassButton, kCheckBox, 5, 90, 65, 10, "Strobe sparkles"},
             {kNoId, kClassStatic, kLabel, 5, 102, 104, 8, "Number of sparks (50 - 500):"},
             {2017, kClassEdit, kNumberField, 106, 100, 24, 12, nullptr},
             {kNoId, kClassStatic, kLabel, 5, 114, 92, 8, "Number of fireworks (1 - 3):"},
             {2018, kClassEdit, kNumberField, 106, 113, 24, 12, nullptr},
             {2006, kClassButton, kCheckBox, 5, 127, 130, 11, "Sound effects (Sound card required)"},
             {kNoId, kClassButton, kShown | kGroupBox, 2, 142, 187, 30, "Password Options"},
             {109, kClassButton, kButton, 116, 151, 66, 16, "&Set Password..."},
             {108, kClassButton, kCheckBox, 10, 155, 78, 10, "&Password Protected"},
             {kOk, kClassButton, kDefaultButton | kGroup, 141, 4, 50, 14, "OK"},
             {kCancel, kClassButton, kButton, 141, 20, 50, 14, "Cancel"},
             {110, kClassButton, kButton, 141, 42, 50, 14, "&Help"},
         }},
        {DLG_PASSWORD_PROMPT, kPopupDialog, 250, 175, 170, 96, "<name of screensaver>", "MS Sans Serif",
         {
             {kNoId, kClassStatic, kLabel, 31, 3, 140, 40,
              "The screen saver you are using is password protected.  You must type in the screen saver password to "
              "turn off the screen saver."},
             {103, kClassStatic, kLabel, 31, 45, 40, 14, "Password:"},
             {107, kClassEdit, kPasswordField, 71, 45, 80, 14, nullptr},
             {kOk, kClassButton, kDefaultButton, 31, 66, 40, 14, "OK"},
             {kCancel, kClassButton, kButton, 111, 66, 40, 14, "Cancel"},
             {108, kClassStatic, kShown | kStaticIcon, 3, 3, 32, 32, nullptr},
         }},
        {DLG_INVALID_PASSWORD, kPopupDialog, 8, 16, 174, 79, "<name of screen saver>", "MS Sans Serif",
         {
             {108, kClassStatic, kShown | kStaticIcon, 3, 3, 0, 0, nullptr},
             {kNoId, kClassStatic, kLabel, 40, 3, 130, 40,
              "Incorrect password;         \n         \nCheck your screen saver password and try again."},
             {kOk, kClassButton, kDefaultButton, 70, 50, 40, 14, "OK"},
         }},
        {DLG_CHANGE_PASSWORD, kPopupDialog, 8, 16, 174, 79, "Change Password", "MS Sans Serif",
         {
             {100, kClassStatic, kLabel, 4, 3, 80, 14, "&Old Password:"},
             {104, kClassEdit, kPasswordField, 84, 3, 80, 14, nullptr},
             {101, kClassStatic, kLabel, 4, 21, 80, 14, "&New Password:"},
             {105, kClassEdit, kPasswordField, 84, 21, 80, 14, nullptr},
             {102, kClassStatic, kLabel, 4, 39, 80, 14, "&Retype New Password:"},
             {106, kClassEdit, kPasswordField, 84, 39, 80, 14, nullptr},
             {kOk, kClassButton, kDefaultButton, 4, 59, 40, 14, "OK"},
             {109, kClassButton, kButton, 64, 59, 40, 14, "&Help"},
             {kCancel, kClassButton, kButton, 124, 59, 40, 14, "Cancel"},
         }},
    };
    return dialogs;
}

TEST(ProgramResources, DialogTemplatesHoldTheirControlsInTabOrder) {
    for (const Dialog& want : Dialogs()) {
        // The trace adds the dialog, and further down the control, to any failure message, which
        // would otherwise show just two differing values.
        SCOPED_TRACE("dialog " + std::to_string(want.id));
        const DialogTemplate* got = Program().dialog(MAKEINTRESOURCE(want.id));
        ASSERT_TRUE(got);
        EXPECT_EQ(got->style, want.style);
        EXPECT_EQ(got->extendedStyle, 0u);
        // Comparing the four numbers as one list shows the whole rectangle when any of them is
        // wrong.
        EXPECT_EQ(std::vector<int>({got->x, got->y, got->cx, got->cy}), std::vector<int>({want.x, want.y, want.cx, want.cy}));
        EXPECT_EQ(got->menu, NumberOrText::Text(""));
        EXPECT_EQ(got->windowClass, NumberOrText::Text(""));
        EXPECT_EQ(got->caption, want.caption);
        EXPECT_EQ(got->fontPoints, 8);
        EXPECT_EQ(got->fontFace, want.font);
        // Stops the test on a different count, because the loop indexes both lists with the same
        // i. The index is also the tab order, so two swapped controls fail.
        ASSERT_EQ(got->items.size(), want.controls.size());
        for (size_t i = 0; i < want.controls.size(); ++i) {
            const Control& c = want.controls[i];
            const DialogItem& item = got->items[i];
            SCOPED_TRACE("control " + std::to_string(i) + ", id " + std::to_string(c.id));
            EXPECT_EQ(item.id, c.id);
            EXPECT_EQ(item.windowClass, NumberOrText::Number(c.windowClass));
            EXPECT_EQ(item.style, c.style) << std::hex << item.style << " " << c.style;
            EXPECT_EQ(item.extendedStyle, 0u);
            EXPECT_EQ(std::vector<int>({item.x, item.y, item.cx, item.cy}), std::vector<int>({c.x, c.y, c.cx, c.cy}));
            EXPECT_EQ(item.text, NumberOrText::Text(c.text ? c.text : ""));
            EXPECT_TRUE(item.creationData.empty());
        }
    }
    // Together with the lookups above, the equal count shows that the file holds no dialog missing
    // from the table.
    EXPECT_EQ(Program().file().dialogs.size(), Dialogs().size());
    EXPECT_EQ(Program().dialog(MAKEINTRESOURCE(2004)), nullptr);
    // A name of "#" and decimal digits stands for the number, so this asks for dialog 2003.
    EXPECT_NE(Program().dialog("#2003"), nullptr);
}

// The Windows calls on a runtime serve the program's resources.
class ResourceCalls : public testing::HeadlessTest<64, 64> {};

// Takes the calls in the order a Windows program makes them, find, load, lock and free, then
// probes the edges of the handle range.
TEST_F(ResourceCalls, FindLoadLockAndFreeAsTheSystemCodeCallsThem) {
    char text[32];
    EXPECT_EQ(LoadString(runtime.instance(), IDS_PASSWORD_KEY, text, sizeof text), 8);
    EXPECT_STREQ(text, "Password");

    const HRSRC found = FindResource(runtime.instance(), "id_sparkle", "Wave");
    ASSERT_TRUE(found);
    const HGLOBAL loaded = LoadResource(runtime.instance(), found);
    const auto* wave = static_cast<const char*>(LockResource(loaded));
    ASSERT_TRUE(wave);
    // A wave file opens with the letters RIFF, so the locked pointer stands at the very first byte
    // of the sound.
    EXPECT_EQ(std::memcmp(wave, "RIFF", 4), 0);
    // Returns FALSE and releases nothing; the lock after it must still give the same pointer.
    EXPECT_FALSE(FreeResource(loaded));
    EXPECT_EQ(LockResource(loaded), wave);  // resources stay with the program

    // Handles run from 1 to the number of entries, so the count itself is the last valid one, and
    // one more must be refused, as must null.
    const uintptr_t entries = runtime.resources().file().entries.size();
    EXPECT_NE(LoadResource(runtime.instance(), reinterpret_cast<HRSRC>(entries)), nullptr);
    EXPECT_EQ(LoadResource(runtime.instance(), reinterpret_cast<HRSRC>(entries + 1)), nullptr);
    EXPECT_EQ(LoadResource(runtime.instance(), nullptr), nullptr);
    EXPECT_EQ(LockResource(nullptr), nullptr);
    EXPECT_EQ(FindResource(runtime.instance(), nullptr, "WAVE"), nullptr);
    EXPECT_EQ(FindResource(runtime.instance(), "#100", "#14"), FindResource(runtime.instance(), MAKEINTRESOURCE(100),
                                                                            MAKEINTRESOURCE(kTypeGroupIcon)));
    // After "#" the rest must be digits to the end; "#1x" must not be read as 1.
    EXPECT_EQ(FindResource(runtime.instance(), "#1x", "#14"), nullptr);
}

// The instance decides where a number is looked up: in the program's icon groups, or among the
// system's icons when it is null. Neither falls back to the other.
TEST_F(ResourceCalls, LoadIconGivesTheProgramsIconsWithAnInstanceAndTheSystemsWithout) {
    EXPECT_EQ(LoadIcon(runtime.instance(), MAKEINTRESOURCE(IDI_SAVER)), IconHandle(IDI_SAVER));
    EXPECT_EQ(LoadIcon(runtime.instance(), IDI_HAND), nullptr);
    // The icon is stored under a number, so the constant's name given as text finds nothing.
    EXPECT_EQ(LoadIcon(runtime.instance(), "IDI_SAVER"), nullptr);
    EXPECT_EQ(LoadIcon(nullptr, IDI_HAND), IconHandle(32513));
    EXPECT_EQ(LoadIcon(nullptr, IDI_EXCLAMATION), IconHandle(32515));
    EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(IDI_SAVER)), nullptr);
}

// --- Files made here, to reach what the program's own file does not hold ---

void Put16(Bytes& b, uint16_t v) {
    // Low byte first, as resource files store numbers: 0x1030 becomes 30 10.
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
// The low word goes first, which keeps the four bytes little-endian.
void Put32(Bytes& b, uint32_t v) {
    Put16(b, static_cast<uint16_t>(v));
    Put16(b, static_cast<uint16_t>(v >> 16));
}
// Texts are UTF-16 units closed by a zero unit, so an empty text is a single zero word.
void PutText(Bytes& b, std::u16string_view text) {
    for (char16_t unit : text) Put16(b, unit);
    Put16(b, 0);
}
// A type, name or class is either the word 0xFFFF and a number, or a text closed by zero; the
// reader tells them apart by the first word.
void PutId(Bytes& b, const NumberOrText& id) {
    if (id.numbered) {
        Put16(b, 0xFFFF);
        Put16(b, id.number);
    } else {
        // Widens each char to one unit, which is right for the plain ASCII names used here.
        PutText(b, std::u16string(id.text.begin(), id.text.end()));
    }
}
// Fills up to the next multiple of 4. It counts from the start of the vector, so what it aligns
// must begin at a multiple of 4 in the finished file.
void Pad(Bytes& b) {
    while (b.size() % 4) b.push_back(0);
}

NumberOrText N(uint16_t n) { return NumberOrText::Number(n); }
NumberOrText T(const char* text) { return NumberOrText::Text(text); }

struct MadeEntry {
    NumberOrText type, name;
    Bytes data;
};

// Builds a resource file from its entries: an empty opening entry of 32 bytes, then for each entry
// the data size, the header size, the header and the padded data.
Bytes ResFile(const std::vector<MadeEntry>& entries) {
    // Data size 0, header size 32, then type 0 and name 0 in their numbered form. The resize below
    // adds the remaining 16 bytes, the fixed fields, as zeros.
    Bytes file = {0, 0, 0, 0, 32, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0};
    file.resize(32, 0);
    for (const MadeEntry& e : entries) {
        // Built apart from the file because its size has to be written ahead of it. The 8 added to
        // its length below are the two size words, which the header size counts as well.
        Bytes header;
        PutId(header, e.type);
        PutId(header, e.name);
        while ((header.size() + 8) % 4) header.push_back(0);
        // The 16 bytes of fixed fields start on a multiple of 4. For type "WAVE" and name "A" the
        // ids take 10 and 4 bytes, 2 of padding follow, and with the fixed fields and both size
        // words the header size is 40.
        Put32(header, 0);       // DataVersion
        Put16(header, 0x1030);  // MemoryFlags
        Put16(header, 0x0409);  // LanguageId
        Put32(header, 0);       // Version
        Put32(header, 0);       // Characteristics
        // The size of the data alone; the padding after it is not counted, so a reader has to
        // round up to find the next header.
        Put32(file, static_cast<uint32_t>(e.data.size()));
        Put32(file, static_cast<uint32_t>(header.size() + 8));
        file.insert(file.end(), header.begin(), header.end());
        file.insert(file.end(), e.data.begin(), e.data.end());
        Pad(file);
    }
    return file;
}

// A string block: the texts of its 16 ids, in order; fewer leave the block short.
Bytes StringBlock(const std::vector<std::u16string>& texts) {
    Bytes b;
    for (const std::u16string& text : texts) {
        // A string is its length and then its units, without a closing zero. An empty one is
        // therefore a single zero word.
        Put16(b, static_cast<uint16_t>(text.size()));
        for (char16_t unit : text) Put16(b, unit);
    }
    return b;
}

// A valid block holds 16 strings, so the 15 after the first are written as empty. FullBlock(u"a")
// is 17 words, or 34 bytes.
Bytes FullBlock(std::u16string first) {
    std::vector<std::u16string> texts(16);
    texts[0] = std::move(first);
    return StringBlock(texts);
}

// A template with a font and one control of class "Spin", an icon number as its text and two
// bytes of creation data; `count` is the number of controls it claims.
Bytes OneControlDialog(uint16_t count = 1, uint16_t creationSize = 4) {
    Bytes b;
    // The font style announces the point size and face name after the caption; without this bit a
    // reader expects the controls there.
    Put32(b, WS_POPUP | kDialogStyleSetFont);
    Put32(b, 0x8);  // WS_EX_TOPMOST
    Put16(b, count);
    for (int16_t v : {1, 2, 3, 4}) Put16(b, static_cast<uint16_t>(v));
    PutId(b, N(7));      // menu
    PutId(b, T("Box"));  // class
    PutText(b, u"Title");
    Put16(b, 10);
    PutText(b, u"Face");
    // Each control starts on a multiple of 4. The template's head takes 54 bytes here, so 2 are
    // added and the control begins at 56.
    Pad(b);
    Put32(b, kShown);
    Put32(b, 0);
    // The negative x checks that positions are read as signed numbers; read as unsigned it would
    // become 65531.
    for (int16_t v : {-5, 6, 7, 8}) Put16(b, static_cast<uint16_t>(v));
    Put16(b, 42);
    PutId(b, T("Spin"));
    PutId(b, N(100));
    // The size word counts itself: 4 stands for its own 2 bytes and the 2 that follow. A value of
    // 1 is thus below the least possible, and 6 reaches 2 bytes past the end of the template.
    Put16(b, creationSize);
    b.push_back(0xAB);
    b.push_back(0xCD);
    return b;
}

// Writes the 6-byte opening and always exactly one 14-byte image record, whatever `count` claims.
// A count of 2 therefore needs 34 bytes where 20 are present.
Bytes IconGroup(uint16_t reserved, uint16_t type, uint16_t count, uint32_t bytes, uint16_t iconId) {
    Bytes b;
    Put16(b, reserved);
    Put16(b, type);
    Put16(b, count);
    for (uint8_t v : {32, 32, 0, 0}) b.push_back(v);
    Put16(b, 1);
    Put16(b, 32);
    Put32(b, bytes);
    Put16(b, iconId);
    return b;
}

// The length, 12, is what a group must state for icon 9. The first test below accepts these bytes,
// so reading a group does not depend on valid picture data.
const Bytes kIconImage(12, 0x5A);

TEST(ResourceFileReader, ReadsWhatTheProgramsFileDoesNotHold) {
    const Bytes file = ResFile({
        {N(kTypeString), N(3), FullBlock(u"caf\u00E9 \u20AC")},
        {T("Custom"), T("Thing"), {1, 2, 3}},
        {N(kTypeDialog), T("Named"), OneControlDialog()},
        {N(kTypeIcon), N(9), kIconImage},
        {N(kTypeGroupIcon), N(1), IconGroup(0, 1, 1, 12, 9)},
    });
    // The entries' data are views into the given bytes, so `file` has to outlive the parsed
    // result.
    const std::optional<ResourceFile> parsed = ParseResourceFile(file);
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->entries.size(), 5u);
    // The fifteen empty strings of the block do not appear in the map. The texts arrive in
    // Windows-1252, where the euro sign is the single byte 0x80.
    EXPECT_EQ(parsed->strings, (std::map<uint16_t, std::string>{{32, "caf\xE9 \x80"}}));  // block 3 holds 32-47
    EXPECT_EQ(parsed->entries[1].type, T("Custom"));
    EXPECT_EQ(parsed->entries[1].name, T("Thing"));
    EXPECT_EQ(Data(parsed->entries[1].data), Bytes({1, 2, 3}));
    EXPECT_EQ(parsed->entries[1].language, 0x0409);
    EXPECT_EQ(parsed->entries[1].memoryFlags, 0x1030);

    // Dialogs and icon groups are keyed by the position of their entry in the file, counted from
    // 0: the dialog is the third entry and the group, read below, the fifth.
    const DialogTemplate& dialog = parsed->dialogs.at(2);
    EXPECT_EQ(dialog.style, WS_POPUP | kDialogStyleSetFont);
    EXPECT_EQ(dialog.extendedStyle, 0x8u);
    EXPECT_EQ(dialog.menu, N(7));
    EXPECT_EQ(dialog.windowClass, T("Box"));
    EXPECT_EQ(dialog.caption, "Title");
    EXPECT_EQ(dialog.fontPoints, 10);
    EXPECT_EQ(dialog.fontFace, "Face");
    ASSERT_EQ(dialog.items.size(), 1u);
    EXPECT_EQ(dialog.items[0].x, -5);
    EXPECT_EQ(dialog.items[0].id, 42);
    EXPECT_EQ(dialog.items[0].windowClass, T("Spin"));
    EXPECT_EQ(dialog.items[0].text, N(100));
    // The bytes come without the size word that precedes them in the template.
    EXPECT_EQ(dialog.items[0].creationData, Bytes({0xAB, 0xCD}));

    ASSERT_EQ(parsed->iconGroups.at(4).size(), 1u);
    EXPECT_EQ(parsed->iconGroups.at(4)[0].iconId, 9);
    EXPECT_EQ(parsed->iconGroups.at(4)[0].bytes, 12u);

    ResourceStore store(file);
    // Entry 1 has handle 2, and names and types given as text match in any case.
    EXPECT_EQ(store.find("thing", "CUSTOM"), reinterpret_cast<HRSRC>(2));
    // The pointer leads to the store's own parsed template, not to a copy.
    EXPECT_EQ(store.dialog("NAMED"), &store.file().dialogs.at(2));
    EXPECT_EQ(store.load_icon(MAKEINTRESOURCE(1)), IconHandle(1));
}

TEST(ResourceFileReader, TextsBecomeWindows1252) {
    // From U+00A0 to U+00FF a character keeps its number as its byte; others, such as the euro
    // sign, have a place between 0x80 and 0x9F. What has no place becomes one question mark. The
    // last literal is split because a hex escape would otherwise take the letter a as another
    // digit.
    const std::vector<std::pair<std::u16string, std::string>> cases = {
        {u"plain ~", "plain ~"},
        {u"\u00A0\u00E9\u00FF", "\xA0\xE9\xFF"},
        {u"\u20AC\u201A\u0192\u2122\u0161\u0178", "\x80\x82\x83\x99\x9A\x9F"},
        {u"\u0081\u008D\u008F\u0090\u009D", "\x81\x8D\x8F\x90\x9D"},  // the unassigned bytes, as Windows maps them
        {u"\u0080\u0085\u009F", "???"},                               // other C1 controls are not in the code page
        {u"\u4E2D\u0100", "??"},
        {u"a\U0001F386b", "a?b"},   // a surrogate pair is one character
        {u"\xD800" u"a\xDC00", "?a?"},  // lone surrogates
    };
    for (const auto& [utf16, expected] : cases) EXPECT_EQ(Windows1252FromUtf16(utf16), expected);
}

TEST(ResourceFileReader, RejectsMadeFilesItCannotRead) {
    Bytes unterminated = ResFile({{T("WAVE"), T("A"), {1, 2, 3, 4}}});
    unterminated.resize(unterminated.size() - 8);  // cuts the data and the header's end off
    Bytes overlong = StringBlock(std::vector<std::u16string>(15));
    Put16(overlong, 5);  // the 16th string: 5 units, of which one is there
    Put16(overlong, 'a');
    // Version 1 and 0xFFFF open an extended template; read as a standard one, this would be one
    // of no controls, without menu, class, caption or font.
    Bytes extended = {1, 0, 0xFF, 0xFF};
    // 24 bytes are just what the smallest standard template needs: 18 of fixed fields and one zero
    // word each for menu, class and caption. The template thus has to be refused for its form and
    // not for being short.
    extended.resize(24, 0);
    // A header 4 bytes longer than what it holds, the header size counting them.
    Bytes longHeader = ResFile({{T("WAVE"), T("A"), {1, 2, 3, 4}}});
    longHeader.insert(longHeader.begin() + 32 + 8 + 4 + 4 + 16, 4, 0);
    // The low byte of the first entry's header size, which goes from 40 to 44 and so needs no
    // carry into the next byte.
    longHeader[32 + 4] += 4;
    Bytes cutInCaption = OneControlDialog();
    // The caption begins at byte 30, after 18 bytes of fixed fields, 4 for the numbered menu and 8
    // for the class "Box"; 4 more bytes hold two letters.
    cutInCaption.resize(34);  // "Ti" of "Title"
    // Block n holds the ids from (n - 1) * 16 on, so block 4096 ends at 65535, the last 16-bit id,
    // and 4097 would start past it, while block 0 would start below 0. The groups come with a good
    // icon 9, so that the group itself has to be the reason for refusal.
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"an empty file", {}},
        {"a text type without characters", ResFile({{T(""), N(1), {}}})},
        {"a text name without characters", ResFile({{T("WAVE"), T(""), {}}})},
        {"a string table named by text", ResFile({{N(kTypeString), T("ONE"), FullBlock(u"a")}})},
        {"a string block numbered 0", ResFile({{N(kTypeString), N(0), FullBlock(u"a")}})},
        {"a string block numbered past 4096", ResFile({{N(kTypeString), N(4097), FullBlock(u"a")}})},
        {"a string block of 15 strings", ResFile({{N(kTypeString), N(1), StringBlock(std::vector<std::u16string>(15))}})},
        {"a string longer than its block", ResFile({{N(kTypeString), N(1), overlong}})},
        {"an extended dialog template", ResFile({{N(kTypeDialog), N(1), extended}})},
        {"a dialog claiming more controls than it has", ResFile({{N(kTypeDialog), N(1), OneControlDialog(2)}})},
        {"creation data of a size below its size word", ResFile({{N(kTypeDialog), N(1), OneControlDialog(1, 1)}})},
        {"creation data past the template", ResFile({{N(kTypeDialog), N(1), OneControlDialog(1, 6)}})},
        {"a dialog cut in its caption", ResFile({{N(kTypeDialog), N(1), cutInCaption}})},
        {"an icon group with a reserved word", ResFile({{N(kTypeIcon), N(9), kIconImage},
                                                        {N(kTypeGroupIcon), N(1), IconGroup(1, 1, 1, 12, 9)}})},
        {"a cursor group for an icon group", ResFile({{N(kTypeIcon), N(9), kIconImage},
                                                      {N(kTypeGroupIcon), N(1), IconGroup(0, 2, 1, 12, 9)}})},
        {"an icon group claiming two images", ResFile({{N(kTypeIcon), N(9), kIconImage},
                                                       {N(kTypeGroupIcon), N(1), IconGroup(0, 1, 2, 12, 9)}})},
        {"an icon group naming a missing icon", ResFile({{N(kTypeIcon), N(9), kIconImage},
                                                         {N(kTypeGroupIcon), N(1), IconGroup(0, 1, 1, 12, 8)}})},
        {"an icon group giving another size", ResFile({{N(kTypeIcon), N(9), kIconImage},
                                                       {N(kTypeGroupIcon), N(1), IconGroup(0, 1, 1, 13, 9)}})},
        {"a header cut before its end", unterminated},
        {"a header longer than what it holds", longHeader},
    };
    for (const auto& [what, file] : cases) {
        EXPECT_FALSE(ParseResourceFile(file)) << what;
        // The parser reports a bad file by an empty result, the store by an exception, so a store
        // that exists has a readable file behind it.
        EXPECT_THROW(ResourceStore{file}, std::runtime_error) << what;
    }
}

// --- The program's own file, cut short and corrupted ---

struct Placed {
    size_t header, data, size;  // offsets of the entry's header and data in the file; the data's size
};

// Recovers where each entry lies in the file, which the parsed result does not give directly, so
// that the tests below can cut or change chosen bytes. Positions come in file order and match the
// indexes of the parsed entries.
std::vector<Placed> Entries(std::span<const uint8_t> file) {
    const std::optional<ResourceFile> parsed = ParseResourceFile(file);
    std::vector<Placed> placed;
    // The first real header follows the 32 bytes of the opening entry.
    size_t at = 32;
    for (const ResourceEntry& entry : parsed.value().entries) {
        // The data is a view into `file`, so the difference of the two pointers is its offset.
        // This would be meaningless if the parser copied the data.
        const size_t data = static_cast<size_t>(entry.data.data() - file.data());
        placed.push_back({at, data, entry.data.size()});
        // The next header starts at the next multiple of 4: data of 13 bytes takes up 16.
        at = data + (entry.data.size() + 3) / 4 * 4;
    }
    // Ending exactly at the file's size confirms the offsets and shows that the last entry is
    // padded too.
    EXPECT_EQ(at, file.size());
    return placed;
}

// Compares type and name as stored, without regard for other spellings. The index also fits the
// list from Entries, which is made from the same bytes.
size_t IndexOf(const NumberOrText& type, const NumberOrText& name) {
    const std::vector<ResourceEntry>& entries = Program().file().entries;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].type == type && entries[i].name == name) return i;
    // Marks the test as failed but lets it go on with entry 0, since a function that returns a
    // value cannot use the ASSERT macros.
    ADD_FAILURE() << "no such resource";
    return 0;
}

size_t IndexOf(UINT type, UINT name) { return IndexOf(N(static_cast<uint16_t>(type)), N(static_cast<uint16_t>(name))); }

TEST(ResourceFileReader, RejectsTheProgramsFileCutWithinAnyEntry) {
    const Bytes file = Data(ProgramResourceFile());
    for (const Placed& e : Entries(file)) {
        // The cuts fall inside the data size, after each of the two size words, in the last fixed
        // field, halfway through the data and one byte before its end. The last one drops just the
        // padding where there is any, and otherwise cuts the header one byte short. A cut right at
        // a header is left out, since only whole entries would remain.
        for (size_t cut : {e.header + 1, e.header + 4, e.header + 8, e.data - 2, e.data + e.size / 2, e.data + e.size - 1,
                           (e.size % 4 ? e.data + e.size : e.data - 1)}) {
            const Bytes cutShort(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(cut));
            EXPECT_FALSE(ParseResourceFile(cutShort)) << "cut at " << cut;
        }
    }
    // One byte less than the opening entry needs.
    EXPECT_FALSE(ParseResourceFile(Bytes(file.begin(), file.begin() + 31)));
}

TEST(ResourceFileReader, RejectsTheProgramsFileCorrupted) {
    const Bytes file = Data(ProgramResourceFile());
    const std::vector<Placed> placed = Entries(file);
    // Overwrites in place, low byte first, so the file keeps its length and the other offsets stay
    // valid.
    const auto put32 = [](Bytes& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    const auto put16 = [](Bytes& b, size_t at, uint16_t v) {
        b[at] = static_cast<uint8_t>(v);
        b[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    const Placed wave = placed[IndexOf(NumberOrText::Text("WAVE"), NumberOrText::Text("ID_BANG1"))];
    const Placed last = placed.back();
    const Placed configure = placed[IndexOf(kTypeDialog, DLG_CONFIGURE)];
    // Block numbers start at 1 and a block holds 16 ids, so id 35 would be in block 35 / 16 + 1 =
    // 3.
    const Placed strings = placed[IndexOf(kTypeString, IDS_PWPROTECTED_KEY / 16 + 1)];
    const Placed icon = placed[IndexOf(kTypeGroupIcon, IDI_SAVER)];
    // The distance from header to data is the right header size, both size words included; the
    // cases below move it by small steps.
    const uint32_t waveHeader = static_cast<uint32_t>(wave.data - wave.header);
    // The changes go to known places. The fixed fields fill the 16 bytes before the data, so data
    // - 18 is the closing zero of the name. A dialog's control count is at 8, and 23 is one more
    // than the settings dialog has. In a group, 6 + 8 is the first image's size and 6 + 12 its
    // icon number.
    const std::vector<std::pair<const char*, std::function<void(Bytes&)>>> cases = {
        {"an opening entry with data", [](Bytes& b) { b[0] = 4; }},
        {"an opening entry of another size", [](Bytes& b) { b[4] = 0x24; }},
        {"a header size 4 too large", [&](Bytes& b) { put32(b, wave.header + 4, waveHeader + 4); }},
        {"a header size 4 too small", [&](Bytes& b) { put32(b, wave.header + 4, waveHeader - 4); }},
        {"a header size off the alignment", [&](Bytes& b) { put32(b, wave.header + 4, waveHeader + 1); }},
        {"a header size of 0", [&](Bytes& b) { put32(b, wave.header + 4, 0); }},
        {"a header size past the file", [&](Bytes& b) { put32(b, wave.header + 4, 0xFFFFFFFF); }},
        {"a data size past the file", [&](Bytes& b) { put32(b, wave.header, 0xFFFFFFFF); }},
        {"the last data size 1 past the file", [&](Bytes& b) { put32(b, last.header, static_cast<uint32_t>(b.size() - last.data + 1)); }},
        {"a name running into the fixed fields", [&](Bytes& b) { put16(b, wave.data - 18, 'X'); }},
        {"a string past its block", [&](Bytes& b) { put16(b, strings.data, 0xFFFF); }},
        {"a dialog claiming another control", [&](Bytes& b) { put16(b, configure.data + 8, 23); }},
        {"a dialog in the extended form", [&](Bytes& b) { put32(b, configure.data, 0xFFFF0001); }},
        {"an icon group's image of another size", [&](Bytes& b) { b[icon.data + 6 + 8] ^= 1; }},
        {"an icon group naming a missing icon", [&](Bytes& b) { put16(b, icon.data + 6 + 12, 99); }},
    };
    for (const auto& [what, corrupt] : cases) {
        // Each case starts from a fresh copy, so that one change cannot hide or cause the refusal
        // of another.
        Bytes corrupted = file;
        corrupt(corrupted);
        // Guards against a change that writes the value already there, which would leave a good
        // file and make the refusal below fail for a misleading reason.
        ASSERT_NE(corrupted, file) << what;
        EXPECT_FALSE(ParseResourceFile(corrupted)) << what;
    }
}

}  // namespace
}  // namespace starlume::resources
