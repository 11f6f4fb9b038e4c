// One of the program's dialogs on the headless machine, driven by scripted keys and clicks as a
// person would, then pictured. The dialogs run through the program's own procedures: the settings
// dialog as configuration mode runs it (WinMain with an empty command line), the password dialogs
// by themselves. Whatever boxes the script opens are on the screen when it has run out. The run
// has profile files of its own (private_profiles.h), and the help it is asked for is recorded,
// not opened.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "runtime/backend.h"
#include "runtime/winapi_types.h"

namespace starlume {

struct DialogRunOptions {
    int width = 640;
    int height = 480;
    int dialog = 2003;
    // The desktop's scale (1 to kMaxFontScale): the screen is `scale` times `width` and `height`,
    // and the dialogs are drawn that many times larger on it.
    int scale = 1;
    // Copied to be read as the saver's settings file, with the control.ini beside it
    // (private_profiles.h); without it every setting has its default and there is no password.
    std::optional<std::filesystem::path> settingsFile;
    // The input, one event after another (the --keys script read by input::ParseKeyScript).
    std::vector<InputEvent> input;
};

// The dialogs a run can show.
bool IsRenderableDialog(int id);

// A topic the program asked WinHelp to show (HELP_CONTEXT).
struct HelpRequest {
    std::string file;
    ULONG_PTR context = 0;
};

struct DialogPicture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, row by row
    RECT windows{};  // what the program's shown top-level windows cover, in the picture's pixels
    std::vector<HelpRequest> helpRequests;  // in the order asked
};

// Runs the dialog, plays the input 60 ms apart and lets the screen settle; the screen afterwards.
// Throws std::runtime_error when the dialog's font cannot be had (it would show no text), and as
// PrivateProfiles does.
DialogPicture RenderDialog(const DialogRunOptions& options);

}  // namespace starlume
