// The command line of starlume-hack, the display module for the host screen locker, in the
// host's manner: single-dash options (a double dash is taken for one), the window to draw in,
// and settings that override those of STLM-SCR.INI. Sound is off unless the command line asks.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "windows_api.h"

namespace starlume {

// A command line that cannot be run; what() is one line saying why.
struct HackUsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Where the display draws: a window of its own, the window the host names (-root: the one in
// XSCREENSAVER_WINDOW, else the root window), or the window -window-id names.
enum class HackTarget { OwnWindow, Root, WindowId };

struct HackOptions {
    HackTarget target = HackTarget::OwnWindow;
    unsigned long windowId = 0;  // with WindowId
    bool help = false;
    // Settings keys and the values the command line gives them, the last given winning.
    std::map<std::string, WORD> overrides{{"Sound", 0}};
};

HackOptions ParseHackOptions(int argc, const char* const* argv);

// An X window id as the host writes it: decimal, or hexadecimal after 0x. Nothing when it is not one.
std::optional<unsigned long> ParseWindowId(std::string_view text);

// The X window to draw in: -window-id's, else with -root the one XSCREENSAVER_WINDOW names
// (`hostWindow`, null when it is not set), else none: the root window with -root, a window of its
// own without. A host window that is no window id throws std::runtime_error.
std::optional<unsigned long> ChosenWindow(const HackOptions& options, const char* hostWindow);

// The settings as the module reads them: a private copy of the user's settings file with the
// command line's values written over it, in a folder of its own that goes with the object. A user
// file that is not a regular file (a folder, a FIFO) or cannot be read gives the defaults, as it
// does to the saver; the user's file is only read. Throws std::runtime_error when the copy cannot
// be made.
class SettingsOverlay {
public:
    SettingsOverlay(const std::filesystem::path& userFile, const std::map<std::string, WORD>& overrides);
    ~SettingsOverlay();
    SettingsOverlay(const SettingsOverlay&) = delete;
    SettingsOverlay& operator=(const SettingsOverlay&) = delete;

    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path folder_, file_;
};

extern const char* const kHackUsage;

}  // namespace starlume
