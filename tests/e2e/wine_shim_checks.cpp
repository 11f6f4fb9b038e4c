// Checks of the Win32 build with the real Win32 API (run under Wine by wine_saver_test.sh): what
// the system code needs from 16-bit Windows behaves as it did there, and the resources that
// windres compiled are found as the system code looks for them, byte for byte those of the
// resource file that our runtime builds in. Prints one line per check and "N passed, N failed";
// exits 1 when any check failed.
//   wine-shim-checks.exe RESOURCE_FILE      (a scrncore.res, in a Windows path)
#include <cstdio>

#include <shlobj.h>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "display/display.h"
#include "profile_value.h"
#include "password/password.h"
#include "resources/scrncore.h"
#include "runtime/kernel/resource_table.h"
#include "shell/shell.h"
#include "tests/password/encoding_cases.h"

namespace {

// Running totals that Check alone raises; main prints them and takes the exit code from Failed.
int Passed = 0, Failed = 0;

// Records one result and carries on, so a failure never stops the run. It gives nothing back: a
// caller whose next steps rest on the outcome has to test the condition again, as
// CheckResourceFileBytes does with its parsed file.
void Check(bool ok, const std::string& what, const std::string& detail = "") {
    ++(ok ? Passed : Failed);
    // The detail, with its colon, is printed only when the check failed and a detail was given.
    std::printf("%s %s%s%s\n", ok ? "PASS" : "FAIL", what.c_str(), ok || detail.empty() ? "" : ": ", ok ? "" : detail.c_str());
}

// The value is widened to unsigned long long so that it fits %llx whatever the width of UINT_PTR
// in the build.
std::string Hex(UINT_PTR value) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

// A text with the bytes outside printable ASCII as \xNN, in quotes.
std::string Printable(const std::string& text) {
    // The quote and the backslash are escaped like unprintable bytes, so the ends of the text and
    // its escapes stay unambiguous: a"b comes out as "a\x22b".
    std::string printable = "\"";
    // Taken as unsigned char, a byte such as 0xA0 stays 160 and prints as \xA0; a negative char
    // would be widened to \xFFFFFFA0 and overrun the eight bytes of escaped.
    for (unsigned char c : text) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, c >= 0x20 && c < 0x7F && c != '"' && c != '\\' ? "%c" : "\\x%02X", c);
        printable += escaped;
    }
    return printable + "\"";
}

void CheckMoveTo() {
    // A memory DC needs no window, and its current position starts at (0, 0), which is what the
    // first move is expected to return.
    HDC dc = CreateCompatibleDC(nullptr);
    struct Move {
        int x, y;
        LONG previous;  // what MoveTo to (x, y) returns after the move before it
    };
    // Each row expects the point of the row before it, so the order matters. MAKELONG puts x in
    // the low word and y in the high one: (5, 7) is 0x00070005 and (-3, 900) is 0x0384FFFD. The
    // negative values show that the sign of one coordinate does not spill into the other.
    const Move moves[] = {{5, 7, MAKELONG(0, 0)}, {-3, 900, MAKELONG(5, 7)}, {0, -1, MAKELONG(-3, 900)},
                          {1, 1, MAKELONG(0, -1)}};
    for (const Move& m : moves) {
        DWORD got = MoveTo(dc, m.x, m.y);
        Check(got == static_cast<DWORD>(m.previous), "MoveTo(" + std::to_string(m.x) + ", " + std::to_string(m.y) + ") returns the previous position",
              "got " + Hex(got) + ", expected " + Hex(static_cast<DWORD>(m.previous)));
    }
    DeleteDC(dc);
}

// A dialog-like window holding a control that holds another, as a dialog's controls may.
struct WindowFamily {
    HWND top, control, inner;
};

constexpr char kTopClass[] = "ShimChecksTop";
constexpr int kExtraWord = 0;

// Makes the windows from the outside in, since each needs its parent's handle. None has
// WS_VISIBLE, so nothing appears on the screen. The handles are not tested here; main does that,
// and later destroys the top window, which takes the two children with it.
WindowFamily MakeFamily(HINSTANCE instance) {
    WNDCLASS wc = {};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = kTopClass;
    // Reserves the two bytes at offset kExtraWord that CheckWindowWords writes and reads; without
    // them the window would have no extra word.
    wc.cbWndExtra = sizeof(WORD);
    RegisterClass(&wc);
    WindowFamily f;
    f.top = CreateWindowEx(0, kTopClass, "checks", WS_POPUP | WS_CAPTION, 0, 0, 200, 100, nullptr, nullptr, instance, nullptr);
    f.control = CreateWindowEx(0, "STATIC", "", WS_CHILD, 0, 0, 100, 50, f.top, nullptr, instance, nullptr);
    f.inner = CreateWindowEx(0, "BUTTON", "", WS_CHILD, 0, 0, 50, 20, f.control, nullptr, instance, nullptr);
    return f;
}

// The results are compared at the full width of UINT_PTR, so a handle cut down to 16 bits fails as
// soon as it has any higher bit set.
void CheckWindowWords(const WindowFamily& f, HINSTANCE instance) {
    Check(GetWindowWord(f.inner, GWW_HWNDPARENT) == reinterpret_cast<UINT_PTR>(f.control),
          "GWW_HWNDPARENT of a nested control is its whole parent handle",
          "got " + Hex(GetWindowWord(f.inner, GWW_HWNDPARENT)));
    Check(GetWindowWord(f.control, GWW_HWNDPARENT) == reinterpret_cast<UINT_PTR>(f.top),
          "GWW_HWNDPARENT of a control is the dialog");
    Check(GetWindowWord(f.top, GWW_HINSTANCE) == reinterpret_cast<UINT_PTR>(instance),
          "GWW_HINSTANCE is the whole instance handle", "got " + Hex(GetWindowWord(f.top, GWW_HINSTANCE)));
    // 0xBEEF has its top bit set, so a word that came back sign-extended would differ from it and
    // fail.
    SetWindowWord(f.top, kExtraWord, 0xBEEF);
    Check(GetWindowWord(f.top, kExtraWord) == 0xBEEF, "an extra window word still reads as Win32 keeps it");
}

// The system's own F1 hook, installed as the system installs it.
bool HelpMessageReached(HWND expected) {
    // Empties the queue of help messages instead of stopping at the first match, so that one left
    // over from this key cannot be counted for the next. Messages for other windows are removed
    // too, but only those for the expected window count.
    MSG posted;
    bool found = false;
    while (PeekMessage(&posted, nullptr, HelpMessage, HelpMessage, PM_REMOVE)) found = found || posted.hwnd == expected;
    return found;
}

void CheckHelpHook(const WindowFamily& f) {
    // This has to come before any call of HelpMessageReached, which uses HelpMessage as both ends
    // of its filter: with zero there, PeekMessage would take messages of every kind off the queue.
    HelpMessage = RegisterWindowMessage("ScreenSaver.------");
    PrevFilterHook = SetWindowsHook(WH_MSGFILTER, HELPMESSAGEFILTERHOOKFUNCTION);
    Check(PrevFilterHook != nullptr, "SetWindowsHook installs the F1 hook");
    struct Key {
        HWND window;
        WPARAM key;
        bool taken;
        const char* what;
    };
    const Key keys[] = {
        {f.inner, VK_F1, true, "F1 in a nested control posts the help message to the dialog"},
        {f.control, VK_F1, true, "F1 in a control posts the help message to the dialog"},
        {f.inner, VK_F2, false, "another key passes the hook by"},
    };
    for (const Key& k : keys) {
        // The key press is never posted: CallMsgFilter hands it straight to the hook, with the
        // code that a dialog box's message loop would pass.
        MSG msg = {};
        msg.hwnd = k.window;
        msg.message = WM_KEYDOWN;
        msg.wParam = k.key;
        BOOL taken = CallMsgFilter(&msg, MSGF_DIALOGBOX);
        // Both signs must agree with the table: a taken key returns nonzero and leaves a help
        // message for the top window, while VK_F2 must do neither.
        Check(static_cast<bool>(taken) == k.taken && HelpMessageReached(f.top) == k.taken, k.what);
    }
    Check(UnhookWindowsHook(WH_MSGFILTER, HELPMESSAGEFILTERHOOKFUNCTION), "UnhookWindowsHook removes the F1 hook");
    MSG msg = {f.inner, WM_KEYDOWN, VK_F1, 0, 0, {}};
    // The same F1 in the same nested control was taken above, so only the removal of the hook can
    // account for the different result.
    Check(!CallMsgFilter(&msg, MSGF_DIALOGBOX) && !HelpMessageReached(f.top), "F1 is not taken once the hook is gone");
}

// Any failure to read the attributes counts as absent, and a folder counts as existing.
bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The steps build on one another: the first write makes the file and key that the reads after it
// look for.
void CheckProfileFiles() {
    char appData[MAX_PATH];
    DWORD length = GetEnvironmentVariableA("APPDATA", appData, sizeof appData);
    // The call returns 0 when the variable is not set, and the size it needs when the buffer is
    // too small, so a usable value lies strictly between the two limits.
    Check(length > 0 && length < sizeof appData, "APPDATA is set");
    const std::string saverFolder = std::string(appData) + "\\Starlume";
    const char section[] = "Screen saver.Fireworks";

    Check(WritePrivateProfileString(section, "NumRockets", "3", "SHIMCHK.INI"), "a bare profile name can be written");
    Check(FileExists(saverFolder + "\\SHIMCHK.INI"), "a bare profile name lives in %APPDATA%\\Starlume");
    // The default, 7, differs from the stored 3, so a read that misses the file or key cannot
    // pass. The name is in lower case here to show that its case does not matter.
    Check(GetPrivateProfileInt(section, "NumRockets", 7, "shimchk.ini") == 3, "GetPrivateProfileInt reads it back");
    char text[16] = {};
    GetPrivateProfileString(section, "NumRockets", "", text, sizeof text, "SHIMCHK.INI");
    Check(std::string(text) == "3", "GetPrivateProfileString reads it back", std::string("got \"") + text + "\"");
    Check(GetPrivateProfileInt(section, "Missing", 7, "SHIMCHK.INI") == 7, "a missing key gives the default");
    char path[MAX_PATH] = {};
    const std::string expectedPath = saverFolder + "\\SHIMCHK.INI";
    Check(GetPrivateProfilePath("SHIMCHK.INI", path, sizeof path) == expectedPath.size() && path == expectedPath,
          "GetPrivateProfilePath names a bare profile name's file in %APPDATA%\\Starlume", std::string("got \"") + path + "\"");
    // The size given is the path's length without its terminator, one byte too few. The buffer
    // still holds the full path from the call before, so the next check also shows that it was
    // overwritten.
    GetPrivateProfilePath("SHIMCHK.INI", path, static_cast<DWORD>(expectedPath.size()));
    Check(std::string(path) == "SHIMCHK.INI", "and the bare name when the path does not fit", std::string("got \"") + path + "\"");

    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    const std::string elsewhere = std::string(temp) + "shimchk-elsewhere.ini";
    // Removes what an earlier run may have left, so that the file found below was written by this
    // one.
    DeleteFileA(elsewhere.c_str());
    WritePrivateProfileString(section, "Rockets", "0", elsewhere.c_str());
    Check(FileExists(elsewhere) && !FileExists(saverFolder + "\\shimchk-elsewhere.ini"),
          "a profile name with a folder stays where it points");
    Check(GetPrivateProfileInt(section, "Rockets", 1, elsewhere.c_str()) == 0, "and reads back from there");
    DeleteFileA(elsewhere.c_str());
}

// Windows' own reader of a value gives what our rule says a reader gives: blanks (space, tab,
// vertical tab, form feed) trimmed, then one pair of matching quotes stripped, nothing more.
void CheckProfileReadRule() {
    // Some cases by the rule: a quoted text with blanks inside and outside its quotes loses only
    // the outer ones, ""x"" loses one pair and keeps "x", and "a' keeps both marks because they do
    // not match. The bytes 0xA0 and 0x01 are not among the blanks and stay.
    const std::string texts[] = {
        "plain", "  blanks  ", "\tTab\t", "\vvertical tab\f", "\"dq\"", "'sq'", "\"\"", "''", "\"\"\"\"", "\"\"x\"\"",
        " \" a \" ", "\"", "\"a'", "\"a", "a\"", "\xA0nbsp\xA0", "\x01control\x01", "'\xCFzO'",
    };
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    const std::string file = std::string(temp) + "shimchk-read-rule.ini";
    // The file is written byte by byte in binary mode, not through the profile functions, so the
    // reader meets exactly the texts listed above.
    if (FILE* out = std::fopen(file.c_str(), "wb")) {
        std::fputs("[s]\r\n", out);
        for (size_t i = 0; i < std::size(texts); ++i) std::fprintf(out, "k%zu=%s\r\n", i, texts[i].c_str());
        std::fclose(out);
    }
    for (size_t i = 0; i < std::size(texts); ++i) {
        char key[16], got[64] = {};
        std::snprintf(key, sizeof key, "k%zu", i);
        // The default is a text that no case stores, which tells a key that was not found from a
        // value that is rightly read as empty, such as "".
        GetPrivateProfileStringA("s", key, "<default>", got, sizeof got, file.c_str());
        const std::string expected(starlume::profile::ValueAsRead(texts[i]));
        Check(got == expected, std::string("Windows reads the stored text ") + Printable(texts[i]) + " as our rule does",
              "got " + Printable(got) + ", expected " + Printable(expected));
    }
    DeleteFileA(file.c_str());
}

// Every stored password reads back from a profile file through Windows' own reader as it was
// written, those that begin and end with the same quote too.
void CheckStoredPasswords() {
    for (const char* typed : STORED_PASSWORD_CASES) {
        // EncodePassword works in place, so the typed text is copied in first; each case must fit
        // this buffer together with its terminator.
        char encoded[PASSWORD_BUFFER_SIZE] = {};
        std::strcpy(encoded, typed);
        EncodePassword(encoded);
        const BOOL written = WritePrivateProfileString("ScreenSaver", "Password", encoded, "SHIMPW.INI");
        char stored[PASSWORD_BUFFER_SIZE] = {};
        GetPrivateProfileString("ScreenSaver", "Password", "", stored, sizeof stored, "SHIMPW.INI");
        Check(written && std::strcmp(stored, encoded) == 0,
              std::string("the password ") + Printable(typed) + " reads back from the profile as it was stored",
              "stored " + Printable(encoded) + ", read " + Printable(stored));
    }
    // Longer than the buffer, in quotes or not: its first 20 characters, as 16-bit Windows gave.
    for (const char* value : {"abcdefghijklmnopqrstuvwxyz", "\"abcdefghijklmnopqrstuvwxyz\"", " abcdefghijklmnopqrstuvwxyz"}) {
        WritePrivateProfileString("ScreenSaver", "Long", value, "SHIMPW.INI");
        char read[PASSWORD_BUFFER_SIZE] = {};
        const DWORD length = GetPrivateProfileString("ScreenSaver", "Long", "", read, sizeof read, "SHIMPW.INI");
        // The expected text is cut from the raw value, so a leading quote or blank counts as one
        // of the 20: the third value gives a blank and the letters a to s, not a to t.
        Check(length == 20 && std::string(read) == std::string(value, 20),
              std::string("a value of 26 or more characters, ") + Printable(value) + ", reads as its first 20",
              "read " + Printable(read));
    }
}

void CheckResources(HINSTANCE instance) {
    char text[64] = {};
    LoadString(instance, IDS_DESCRIPTION, text, sizeof text);
    Check(std::string(text) == "Starlume: Fireworks", "string 1 is the name the display settings show",
          std::string("got \"") + text + "\"");
    Check(LoadIcon(instance, MAKEINTRESOURCE(IDI_SAVER)) != nullptr, "the saver's icon loads");

    // LoadSoundBank takes no argument, so the module handle is put in the global before the call.
    AppInstance = instance;
    LoadSoundBank();
    for (int i = 0; i < SOUND_COUNT; ++i) {
        LPCSTR wave = SoundBank[i].sound;
        // A WAVE image starts with "RIFF", four bytes of size, then "WAVE" at offset 8. The null
        // test comes first because a sound that did not load has no bytes to compare.
        Check(wave && std::memcmp(wave, "RIFF", 4) == 0 && std::memcmp(wave + 8, "WAVE", 4) == 0,
              std::string("the sound bank holds the WAVE image of ") + SoundNames[i]);
    }
    ReleaseSoundBank();
    Check(!SoundBank[SOUND_BANG1].sound && !SoundBank[SOUND_BANG1].dataHandle, "ReleaseSoundBank lets the sounds go");
}

// A type or name as FindResource takes it in text.
std::string Spelled(const starlume::resources::NumberOrText& id) {
    // A number becomes a hash sign and its decimal digits, so 10 gives #10; the longest 16-bit
    // one, #65535, fits the buffer with its terminator.
    if (!id.numbered) return id.text;
    char number[8];
    std::snprintf(number, sizeof number, "#%u", static_cast<unsigned>(id.number));
    return number;
}

// For a text name the result points into id, so it is good only as long as id lives and is
// unchanged.
LPCSTR AsResourceName(const starlume::resources::NumberOrText& id) {
    return id.numbered ? MAKEINTRESOURCEA(id.number) : id.text.c_str();
}

// The innermost of three nested callbacks: types lead to names, and names to languages. Only this
// one counts, because the same type and name may exist in several languages, each a resource of
// its own. The last parameter carries the address of the caller's size_t through all three, and
// TRUE keeps each enumeration going.
BOOL CALLBACK CountLanguage(HMODULE, LPCSTR, LPCSTR, WORD, LONG_PTR count) {
    ++*reinterpret_cast<size_t*>(count);
    return TRUE;
}
BOOL CALLBACK CountNameLanguages(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR count) {
    EnumResourceLanguagesA(module, type, name, CountLanguage, count);
    return TRUE;
}
BOOL CALLBACK CountTypeResources(HMODULE module, LPSTR type, LONG_PTR count) {
    EnumResourceNamesA(module, type, CountNameLanguages, count);
    return TRUE;
}

// Every resource of the file is in this program with the same bytes, and the program has no
// other; Windows' LoadString gives the texts that our reader gives.
void CheckResourceFileBytes(HINSTANCE instance, const char* path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::optional<starlume::resources::ResourceFile> file = starlume::resources::ParseResourceFile(bytes);
    Check(file.has_value(), std::string("our reader reads the resource file ") + path);
    // Without a parsed file there is nothing to compare, and the failure has already been counted.
    if (!file) return;
    for (const starlume::resources::ResourceEntry& entry : file->entries) {
        const std::string what = "resource " + Spelled(entry.type) + " " + Spelled(entry.name) + " holds the file's " +
                                 std::to_string(entry.data.size()) + " bytes";
        // The lookup names the entry's own language, so another language's version of the same
        // resource is not taken for it.
        HRSRC found = FindResourceExA(instance, AsResourceName(entry.type), AsResourceName(entry.name), entry.language);
        const DWORD size = found ? SizeofResource(instance, found) : 0;
        const void* data = found ? LockResource(LoadResource(instance, found)) : nullptr;
        // The sizes are compared before the bytes, so memcmp never reads past the end of the
        // file's entry.
        Check(data && size == entry.data.size() && std::memcmp(data, entry.data.data(), size) == 0, what,
              found ? "found with " + std::to_string(size) + " bytes" : "not found");
    }
    // The loop above shows that each entry of the file is in the program; an equal count then
    // shows that the program holds no others.
    size_t own = 0;
    EnumResourceTypesA(instance, CountTypeResources, reinterpret_cast<LONG_PTR>(&own));
    Check(own == file->entries.size(), "the program has the file's " + std::to_string(file->entries.size()) + " resources",
          "it has " + std::to_string(own));
    for (const auto& [id, text] : file->strings) {
        // Cleared for each string, so one that does not load compares as empty text and not as the
        // one before it.
        char loaded[512] = {};
        LoadString(instance, id, loaded, sizeof loaded);
        Check(text == loaded, "LoadString " + std::to_string(id) + " gives the text our reader gives",
              std::string("got \"") + loaded + "\"");
    }
}

// Windows' own AnsiUpper under the encoding gives the stored forms that our runtime gives.
void CheckPasswordEncoding() {
    for (const EncodingCase& c : ENCODING_CASES) {
        char text[PASSWORD_BUFFER_SIZE] = {};
        std::strcpy(text, c.typed);
        EncodePassword(text);
        std::string typed;
        // The check's name shows the typed bytes in hex, each followed by a space: "AB" gives
        // "0x41 0x42 ". That is why the text after it starts without one.
        for (const char* p = c.typed; *p; ++p) typed += Hex(static_cast<unsigned char>(*p)) + " ";
        Check(std::strcmp(text, c.stored) == 0, "a password of bytes " + typed + "encodes as on our runtime");
    }
}

// The program's manifest, as Windows' loader read it into the process's activation context:
// DPI-aware, per monitor where Windows can.
void CheckManifest() {
    struct Setting {
        const wchar_t* schema;
        const wchar_t* name;
        std::wstring expected;
    };
    // The first setting is the older one, and Windows versions that know the second prefer it. The
    // second is a list in order of preference, from which Windows takes the first entry it knows.
    const Setting settings[] = {
        {L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware", L"true/pm"},
        {L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness", L"PerMonitorV2, PerMonitor"},
    };
    for (const Setting& s : settings) {
        wchar_t value[64] = {};
        SIZE_T written = 0;
        // The null handle asks for the activation context that is active now, so this reads what
        // the loader took from the manifest and not the manifest's text.
        const BOOL found = QueryActCtxSettingsW(0, nullptr, s.schema, s.name, value, std::size(value), &written);
        const std::wstring got = found ? value : L"(none)";
        Check(found && got == s.expected, "the manifest's " + std::string(s.name, s.name + wcslen(s.name)) + " setting is in effect",
              "got " + std::string(got.begin(), got.end()));
    }
}

// The program's own help: the page written where the user's local data lives, then opened.
void CheckHelp() {
    Check(WinHelp(nullptr, "control.hlp", HELP_QUIT, 0) != FALSE, "HELP_QUIT succeeds and closes nothing");
    Check(WinHelp(nullptr, "missing.hlp", HELP_CONTEXT, 1) == FALSE, "a help file the program does not carry fails");
    Check(WinHelp(nullptr, "..\\control.hlp", HELP_CONTEXT, 1) == FALSE, "a help file name with a folder fails");
    // The result is kept and checked last, so the checks of the two pages are made and reported
    // whether or not the browser started.
    const BOOL started = WinHelp(nullptr, "starlume.hlp", HELP_CONTEXT, HELP_CONTEXT_CONFIGURE);
    char folder[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder);
    // Reads a whole page from the help folder. A file that cannot be opened gives an empty text,
    // in which no topic is found, so the check on it fails without a separate test.
    const auto written = [&folder](const char* name) {
        std::string page;
        if (FILE* file = std::fopen((std::string(folder) + "\\Starlume\\Help\\" + name).c_str(), "rb")) {
            // The character is held in an int so that a byte of 0xFF is not mistaken for EOF.
            for (int c; (c = std::fgetc(file)) != EOF;) page += static_cast<char>(c);
            std::fclose(file);
        }
        return page;
    };
    Check(written("starlume.html").find("id=\"context-1304\"") != std::string::npos,
          "the configuration help page is written with its topic");
    Check(written("control.html").find("id=\"context-9000\"") != std::string::npos,
          "the password page it links to is written beside it");
    Check(started != FALSE, "HELP_CONTEXT starts the browser on the page");
}

}  // namespace

int main(int argc, char** argv) {
    HINSTANCE instance = GetModuleHandle(nullptr);
    CheckMoveTo();
    const WindowFamily family = MakeFamily(instance);
    Check(family.top && family.control && family.inner, "a dialog-like window with nested controls is made");
    CheckWindowWords(family, instance);
    CheckHelpHook(family);
    // The two checks above use the family's handles, so it is destroyed only after them.
    DestroyWindow(family.top);
    CheckProfileFiles();
    CheckProfileReadRule();
    CheckStoredPasswords();
    CheckResources(instance);
    // A missing argument counts as a failure, so a run that skips the comparison with the resource
    // file cannot exit with 0.
    Check(argc == 2, "a resource file to compare with is given");
    if (argc == 2) CheckResourceFileBytes(instance, argv[1]);
    CheckPasswordEncoding();
    CheckManifest();
    CheckHelp();
    std::printf("%d passed, %d failed\n", Passed, Failed);
    return Failed ? 1 : 0;
}
