// WinHelp on the desktop: the topic's page, a resource of the program (platform/help_page.h), is
// written to $XDG_CACHE_HOME/starlume/help (default ~/.cache, see base_folders.h) and handed to the
// desktop's opener, xdg-open, as a file URL with the topic's anchor. The folders are the user's
// alone (see MakePrivateFolder): one that is a link, another user's or writable by others is not
// used and the help fails; what is at the page's name there is replaced, never written through.
// The opener is found on PATH and started without a shell, so no name or path can become a command.
// A runtime given a help shower of its own (Runtime::set_help_shower) hands each topic to that
// instead: nothing is written or started.
#pragma once

namespace starlume {

inline constexpr char kHelpOpener[] = "xdg-open";

// The openers a runtime started that may still run (Runtime::help_openers). They end on their own
// once the browser has the page; those that have are collected, so that none stays a zombie.
class HelpOpeners {
public:
    HelpOpeners() = default;
    ~HelpOpeners();  // collects those that have ended
    HelpOpeners(const HelpOpeners&) = delete;
    HelpOpeners& operator=(const HelpOpeners&) = delete;

    // Keeps `pid` to collect later, making room by collecting those that have ended; false when
    // all places hold openers still running.
    bool keep(int pid);

private:
    void collect_ended();

    static constexpr int kMostKept = 16;
    int started_[kMostKept] = {};
};

}  // namespace starlume
