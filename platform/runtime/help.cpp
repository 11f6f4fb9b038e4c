/*
 * Opens a help topic in the user's browser. WinHelp passes a context request to OpenTopic, which
 * finds the page among the program's resources, writes it to a cache folder and starts the opener
 * on its URL. Started openers are remembered in a fixed table and reaped on later calls, so no
 * call normally waits for one.
 */
#include "help.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "help_page.h"
#include "replacement_file.h"
#include "winapi.h"

extern char** environ;

namespace starlume {
namespace {

constexpr int kMostOpenersKept = 16;
pid_t StartedOpeners[kMostOpenersKept];

// Openers end on their own once the browser has the page; collect those that have, so that none
// stays behind as a zombie, and make room for the next.
bool KeepOpener(pid_t pid) {
    // With WNOHANG, waitpid returns 0 only while the child still runs; its pid or an error both
    // free the slot.
    for (pid_t& kept : StartedOpeners)
        if (kept && ::waitpid(kept, nullptr, WNOHANG) != 0) kept = 0;
    for (pid_t& kept : StartedOpeners)
        if (!kept) return (kept = pid), true;
    return false;
}

std::filesystem::path HelpFolder() {
    // A relative XDG_CACHE_HOME is passed over, as the XDG specification asks. With no usable
    // variable the path is empty, and OpenTopic gives up.
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache && *cache == '/') return std::filesystem::path(cache) / "starlume" / "help";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".cache" / "starlume" / "help";
    return {};
}

bool OpenTopic(LPCSTR file, ULONG_PTR context) {
    if (!help::IsHelpFileName(file)) return false;
    HRSRC found = FindResource(nullptr, help::ResourceName(file).c_str(), help::kResourceType);
    const void* page = found ? LockResource(LoadResource(nullptr, found)) : nullptr;
    const std::filesystem::path folder = HelpFolder();
    if (!page || folder.empty()) return false;
    std::error_code error;
    // The error is not read here: a folder that could not be made shows as a failed write below.
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path path = folder / help::PageFileName(file);
    std::string why;
    if (!ReplaceFileContents(path, std::string_view(static_cast<const char*>(page), SizeofResource(nullptr, found)),
                             0644, FileModeRule::KeepExisting, &why)) {
        std::fprintf(stderr, "starlume: cannot write the help page: %s\n", why.c_str());
        return false;
    }
    std::string url = help::TopicUrl(path.string(), context);
    char* argv[] = {const_cast<char*>(kHelpOpener), url.data(), nullptr};
    pid_t pid = 0;
    // Returns once the opener is started, found through PATH; how it ends is not reported.
    if (::posix_spawnp(&pid, kHelpOpener, nullptr, nullptr, argv, environ) != 0) {
        std::fprintf(stderr, "starlume: cannot start %s for the help page\n", kHelpOpener);
        return false;
    }
    if (!KeepOpener(pid)) ::waitpid(pid, nullptr, 0);  // too many still open: wait for this one
    return true;
}

}  // namespace
}  // namespace starlume

BOOL WinHelp(HWND, LPCSTR file, UINT command, ULONG_PTR data) {
    switch (command) {
    case HELP_CONTEXT: return starlume::OpenTopic(file, data) ? TRUE : FALSE;
    case HELP_QUIT: return TRUE;  // the browser's page is the user's to close
    default: return FALSE;
    }
}
