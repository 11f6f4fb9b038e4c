#include "win16_shim.h"

#include <shlobj.h>

#include <cstring>
#include <ctime>
#include <string>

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
    return GetPrivateProfileStringA(section, key, defaultValue, buffer, size, ProfileFile(file, false).name());
}

BOOL Win16WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR text, LPCSTR file) {
    return WritePrivateProfileStringA(section, key, text, ProfileFile(file, true).name());
}
