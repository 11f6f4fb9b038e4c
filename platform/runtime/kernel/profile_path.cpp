// Where the profile calls keep a file, as the user finds it: the store's path made absolute.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "profile.h"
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
    const size_t copied = std::min<size_t>(path.size(), size - 1);
    std::memcpy(buffer, path.data(), copied);
    buffer[copied] = '\0';
    return static_cast<DWORD>(copied);
}
