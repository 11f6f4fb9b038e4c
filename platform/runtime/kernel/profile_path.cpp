// Where the profile calls keep a file, as the user finds it: the store's path made absolute.
#include <filesystem>
#include <string>
#include <system_error>

#include "profile.h"
#include "runtime/kernel/strings.h"
#include "runtime/runtime.h"
#include "runtime/winapi.h"

DWORD GetPrivateProfilePath(LPCSTR file, LPSTR buffer, DWORD size) {
    if (!buffer || size == 0) return 0;
    std::string path;
    if (file) {
        const std::filesystem::path resolved = starlume::Runtime::current().profiles().resolve(file);
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(resolved, error);
        path = (error ? resolved : absolute).string();
        if (path.size() >= size) path = file;
    }
    return static_cast<DWORD>(starlume::CopyToBuffer(path, buffer, size));
}
