#include "help.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "help_page.h"
#include "runtime/kernel/base_folders.h"
#include "runtime/kernel/private_folder.h"
#include "runtime/kernel/replacement_file.h"
#include "runtime/runtime.h"
#include "runtime/winapi.h"

extern char** environ;

namespace starlume {
namespace {

constexpr char kHelpFolderInCache[] = "starlume/help";

bool OpenTopic(LPCSTR file, ULONG_PTR context) {
    if (!help::IsHelpFileName(file)) return false;
    HRSRC found = FindResource(nullptr, help::ResourceName(file).c_str(), help::kResourceType);
    const void* page = found ? LockResource(LoadResource(nullptr, found)) : nullptr;
    const std::filesystem::path cache = BaseFolder("XDG_CACHE_HOME", ".cache");
    if (!page || cache.empty()) return false;
    // The page goes only into a folder no one else can reach, and replaces whatever is at its
    // name there: a link or FIFO planted in its place is never written through.
    std::string why;
    const std::filesystem::path path = cache / kHelpFolderInCache / help::PageFileName(file);
    if (!MakePrivateFolder(cache, kHelpFolderInCache, &why) ||
        !ReplaceFileContents(path, std::string_view(static_cast<const char*>(page), SizeofResource(nullptr, found)),
                             0644, FileModeRule::KeepExisting, &why, TargetLinks::Replaced)) {
        std::fprintf(stderr, "starlume: cannot write the help page: %s\n", why.c_str());
        return false;
    }
    std::string url = help::TopicUrl(path.string(), context);
    char* argv[] = {const_cast<char*>(kHelpOpener), url.data(), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, kHelpOpener, nullptr, nullptr, argv, environ) != 0) {
        std::fprintf(stderr, "starlume: cannot start %s for the help page\n", kHelpOpener);
        return false;
    }
    if (!Runtime::current().help_openers().keep(pid)) ::waitpid(pid, nullptr, 0);  // too many still open: wait for this one
    return true;
}

}  // namespace

HelpOpeners::~HelpOpeners() { collect_ended(); }

void HelpOpeners::collect_ended() {
    for (int& kept : started_)
        if (kept && ::waitpid(kept, nullptr, WNOHANG) != 0) kept = 0;
}

bool HelpOpeners::keep(int pid) {
    collect_ended();
    for (int& kept : started_)
        if (!kept) return (kept = pid), true;
    return false;
}

}  // namespace starlume

BOOL WinHelp(HWND, LPCSTR file, UINT command, ULONG_PTR data) {
    const starlume::HelpShower& shower = starlume::Runtime::current().help_shower();
    switch (command) {
    case HELP_CONTEXT: return (shower ? shower(file, data) : starlume::OpenTopic(file, data)) ? TRUE : FALSE;
    case HELP_QUIT: return TRUE;  // the browser's page is the user's to close
    default: return FALSE;
    }
}
