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

// The page of help file `file`, or an empty view when the program carries none.
std::string_view CarriedPage(const std::string& file) {
    HRSRC found = FindResource(nullptr, help::ResourceName(file).c_str(), help::kResourceType);
    const void* page = found ? LockResource(LoadResource(nullptr, found)) : nullptr;
    return page ? std::string_view(static_cast<const char*>(page), SizeofResource(nullptr, found)) : std::string_view();
}

bool OpenTopic(LPCSTR file, ULONG_PTR context) {
    if (!help::IsHelpFileName(file)) return false;
    const std::string_view page = CarriedPage(file);
    const std::filesystem::path cache = BaseFolder("XDG_CACHE_HOME", ".cache");
    if (page.empty() || cache.empty()) return false;
    // The pages go only into a folder no one else can reach, and replace whatever is at their
    // names there: a link or FIFO planted in their place is never written through.
    std::string why;
    const std::filesystem::path folder = cache / kHelpFolderInCache;
    const auto write = [&](const std::string& name, std::string_view text) {
        return ReplaceFileContents(folder / help::PageFileName(name), text, 0644, FileModeRule::KeepExisting, &why,
                                   TargetLinks::Replaced);
    };
    bool written = MakePrivateFolder(cache, kHelpFolderInCache, &why) && write(file, page);
    for (const std::string& linked : help::LinkedHelpFiles(page)) {
        if (!written) break;
        if (const std::string_view text = CarriedPage(linked); !text.empty()) written = write(linked, text);
    }
    if (!written) {
        std::fprintf(stderr, "starlume: cannot write the help page: %s\n", why.c_str());
        return false;
    }
    const std::filesystem::path path = folder / help::PageFileName(file);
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
