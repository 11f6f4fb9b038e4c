#include "win16_shim.h"

#include <shlobj.h>
#include <shlwapi.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>

#include "help_page.h"
#include "profile_value.h"

DWORD MoveTo(HDC hdc, int x, int y) {
    POINT previous = {};
    if (!MoveToEx(hdc, x, y, &previous)) return 0;
    return static_cast<DWORD>(MAKELONG(previous.x, previous.y));
}

UINT_PTR Win16GetWindowWord(HWND hwnd, int index) {
    if (index == GWW_HWNDPARENT || index == GWW_HINSTANCE) return static_cast<UINT_PTR>(GetWindowLongPtrA(hwnd, index));
    return (GetWindowWord)(hwnd, index);  // in parentheses: Win32's own function, for the extra words
}

int64_t CurrentTimeSeconds() { return static_cast<int64_t>(std::time(nullptr)); }

namespace {

// A name without a folder: 16-bit Windows looked for it in the Windows folder.
bool IsBareFileName(LPCSTR file) { return file && *file && !std::strpbrk(file, "\\/:"); }

// The file that a profile call names, as Win32 gets it: a bare name inside %APPDATA%\Starlume
// (made before a write; a write that cannot make it fails), any other name as it is. Without an
// application data folder a bare name stays bare, as Win32 takes it.
class ProfileFile {
public:
    ProfileFile(LPCSTR file, bool writing) : file_(file) {
        char appData[MAX_PATH];
        if (!IsBareFileName(file) ||
            FAILED(SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData)))
            return;
        std::string folder = std::string(appData) + "\\Starlume";
        if (writing) CreateDirectoryA(folder.c_str(), nullptr);
        path_ = folder + "\\" + file;
    }
    LPCSTR name() const { return path_.empty() ? file_ : path_.c_str(); }

private:
    LPCSTR file_;
    std::string path_;
};

}  // namespace

UINT Win16GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file) {
    return GetPrivateProfileIntA(section, key, defaultValue, ProfileFile(file, false).name());
}

DWORD Win16GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                                   LPCSTR file) {
    const std::string name = ProfileFile(file, false).name();
    // Win32 gives a value in quotes that just fills the buffer one character short: it reads
    // with one more, and the value is cut to the caller's buffer here. Lists of names (a null
    // section or key) go to Win32 as they are.
    if (!section || !key || !buffer || size == 0)
        return GetPrivateProfileStringA(section, key, defaultValue, buffer, size, name.c_str());
    std::string value(size + 1, '\0');
    const DWORD length = GetPrivateProfileStringA(section, key, defaultValue, value.data(), size + 1, name.c_str());
    const DWORD copied = length < size ? length : size - 1;
    std::memcpy(buffer, value.data(), copied);
    buffer[copied] = '\0';
    return copied;
}

namespace {

// Names as Win32 compares them: trimmed, without regard to case.
bool EqualNames(const std::string& a, LPCSTR b) {
    return lstrcmpiA(std::string(starlume::profile::Trimmed(a)).c_str(), std::string(starlume::profile::Trimmed(b)).c_str()) == 0;
}

// Whether the file on the disk holds `text` under `key` in `section`, as a fresh read would find
// it: the first key of that name in the first section of that name, names compared trimmed and
// without regard to case.
bool FileHoldsValue(LPCSTR path, LPCSTR section, LPCSTR key, LPCSTR text) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    std::string bytes;
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) bytes.append(chunk, got);
    CloseHandle(file);

    bool inSection = false, sectionSeen = false;
    for (size_t start = 0; start < bytes.size();) {
        const size_t end = std::min(bytes.find_first_of("\r\n", start), bytes.size());
        const std::string line(starlume::profile::Trimmed(std::string_view(bytes).substr(start, end - start)));
        start = end + 1;
        if (line.starts_with('[')) {
            if (inSection) return false;  // the first section of that name ended without the key
            const size_t close = line.find(']');
            inSection = !sectionSeen && close != std::string::npos &&
                        EqualNames(line.substr(1, close - 1), section);
            sectionSeen = sectionSeen || inSection;
            continue;
        }
        const size_t equals = line.find('=');
        if (inSection && equals != std::string::npos && EqualNames(line.substr(0, equals), key))
            return starlume::profile::ValueAsRead(std::string_view(line).substr(equals + 1)) == text;
    }
    return false;
}

}  // namespace

// Windows can report a write done that the disk did not take (under Wine a full disk leaves the
// file empty or cut and the call TRUE), so a value written must be in the file when it is read anew.
BOOL Win16WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR text, LPCSTR file) {
    const ProfileFile profile(file, true);
    const std::string stored = text ? starlume::profile::StoredValue(text) : std::string();
    if (!WritePrivateProfileStringA(section, key, text ? stored.c_str() : nullptr, profile.name())) return FALSE;
    if (!section || !key || !text || IsBareFileName(profile.name())) return TRUE;
    return FileHoldsValue(profile.name(), section, key, text) ? TRUE : FALSE;
}

DWORD GetPrivateProfilePath(LPCSTR file, LPSTR buffer, DWORD size) {
    if (!buffer || size == 0) return 0;
    const ProfileFile profile(file, false);
    LPCSTR path = profile.name() && std::strlen(profile.name()) < size ? profile.name() : file;
    lstrcpynA(buffer, path ? path : "", static_cast<int>(size));
    return static_cast<DWORD>(std::strlen(buffer));
}

namespace {

// Writes the page beside its place and moves it there, so a browser never reads half a page.
bool WritePage(const std::string& path, const void* bytes, DWORD size) {
    const std::string temporary = path + ".tmp";
    HANDLE file = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool complete = WriteFile(file, bytes, size, &written, nullptr) && written == size;
    CloseHandle(file);
    if (complete && MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    DeleteFileA(temporary.c_str());
    return false;
}

}  // namespace

BOOL Win16WinHelp(HWND hwnd, LPCSTR file, UINT command, ULONG_PTR) {
    namespace help = starlume::help;
    if (command == HELP_QUIT) return TRUE;
    if (command != HELP_CONTEXT || !help::IsHelpFileName(file)) return FALSE;
    HMODULE module = GetModuleHandleA(nullptr);
    const auto carried = [module](const std::string& name) {
        HRSRC found = FindResourceA(module, help::ResourceName(name).c_str(), help::kResourceType);
        HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
        const void* page = loaded ? LockResource(loaded) : nullptr;
        return page ? std::string_view(static_cast<const char*>(page), SizeofResource(module, found)) : std::string_view();
    };
    const std::string_view page = carried(file);
    char localAppData[MAX_PATH];
    if (page.empty() || FAILED(SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, localAppData)))
        return FALSE;
    std::string folder = std::string(localAppData) + "\\Starlume";
    CreateDirectoryA(folder.c_str(), nullptr);
    folder += "\\Help";
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string path = folder + "\\" + help::PageFileName(file);
    if (!WritePage(path, page.data(), static_cast<DWORD>(page.size()))) return FALSE;
    for (const std::string& linked : help::LinkedHelpFiles(page))
        if (const std::string_view text = carried(linked);
            !text.empty() && !WritePage(folder + "\\" + help::PageFileName(linked), text.data(), static_cast<DWORD>(text.size())))
            return FALSE;
    // The page is given to the web browser, as a file URL: a file URL handed to the shell itself
    // opens only where .html files have an application. The topic's anchor stays off: each page
    // begins at its topic, and some browsers' launchers refuse a file URL with an anchor.
    char browser[MAX_PATH];
    DWORD size = sizeof browser;
    const INT_PTR started =
        SUCCEEDED(AssocQueryStringA(ASSOCF_NONE, ASSOCSTR_EXECUTABLE, "http", "open", browser, &size))
            ? reinterpret_cast<INT_PTR>(ShellExecuteA(hwnd, "open", browser, help::PageUrl(path).c_str(), nullptr, SW_SHOWNORMAL))
            : reinterpret_cast<INT_PTR>(ShellExecuteA(hwnd, "open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return started > 32;
}
