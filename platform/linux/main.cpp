// The start-up of the Linux program: it sets up the runtime on the real machine and calls
// WinMain with the command line, as the Windows start-up code does for a Windows program.
// Configuration mode needs the dialogs' font: without one it says so in one line and ends with 1.
#include <cstdio>
#include <string>

#include "desktop_scale.h"
#include "instance_lock.h"
#include "resources/scrncore.h"
#include "runtime/gdi/font.h"
#include "runtime/kernel/resource.h"
#include "runtime/runtime.h"
#include "runtime/user/dialogs/dialog.h"
#include "sdl/sdl_backend.h"
#include "settings_folder.h"
#include "shell/shell.h"

int main(int argc, char** argv) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    std::filesystem::path settings = starlume::SettingsFolder();
    starlume::InstanceLock lock(starlume::InstanceLockFile(settings));

    // Meanwhile the screen opens and the saver starts, so that its password prompt shows at once.
    starlume::StartFontLookup();
    starlume::SdlBackend backend(starlume::X11DesktopScale);
    if (!backend.has_screen()) std::fprintf(stderr, "starlume: no display to show the saver on (%s)\n", backend.error().c_str());
    starlume::Runtime runtime(backend, settings);
    // Another running copy stands in for the previous instance of Windows.
    HINSTANCE previous = lock.another_copy_runs() ? runtime.instance() : nullptr;
    if (ModeFromCommandLine(commandLine.c_str()) != MODE_SAVER) {
        const starlume::resources::DialogTemplate* settings = runtime.resources().dialog(MAKEINTRESOURCE(DLG_CONFIGURE));
        std::string error;
        if (!settings || !starlume::Font::open(starlume::DialogFontRequest(*settings, runtime.scale()), &error)) {
            std::fprintf(stderr, "starlume: the settings dialog cannot be shown: %s\n", error.c_str());
            return 1;
        }
    }
    return WinMain(runtime.instance(), previous, commandLine.data(), SW_SHOWNORMAL);
}
