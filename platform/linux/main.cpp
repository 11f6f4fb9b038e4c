// The start-up of the Linux program: it sets up the runtime on the real machine and calls
// WinMain with the command line, as the Windows start-up code does for a Windows program.
// Saver mode on a Wayland compositor that offers layer surfaces runs on the Wayland backend, unless
// SDL_VIDEODRIVER asks for one of SDL's drivers; every other run is on SDL's. Either mode needs a
// display, and configuration mode the dialogs' font: without one the program says so in one line
// and ends with 1, so that whoever started it can tell that it never ran.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "desktop_scale.h"
#include "instance_lock.h"
#include "resources/scrncore.h"
#include "runtime/gdi/font.h"
#include "runtime/kernel/profile.h"
#include "runtime/kernel/resource.h"
#include "runtime/runtime.h"
#include "runtime/user/dialogs/dialog.h"
#include "sdl/sdl_backend.h"
#include "settings/settings.h"
#include "settings_folder.h"
#include "shell/shell.h"
#include "wayland/wayland_backend.h"

int main(int argc, char** argv) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    std::filesystem::path settings = starlume::SettingsFolder();
    starlume::InstanceLock lock(starlume::InstanceLockFile(settings));

    // Meanwhile the screen opens and the saver starts, so that the dialogs, and the saver's
    // password prompt, show at once. A saver without a password shows no text, and never loads
    // the fonts (a megabyte, and a scan of them all when fontconfig's caches are stale); one
    // given a password while it runs looks them up at its prompt.
    const bool saverMode = ModeFromCommandLine(commandLine.c_str()) == MODE_SAVER;
    if (!saverMode || starlume::ProfileStore(settings).get_int(SETTINGS_SECTION, "PWProtected", 0, SETTINGS_FILE))
        starlume::StartFontLookup();
    std::unique_ptr<starlume::Backend> backend;
    if (saverMode && std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        backend = starlume::WaylandBackend::Open();
    if (!backend) {
        auto sdl = std::make_unique<starlume::SdlBackend>(starlume::X11DesktopScale);
        if (!sdl->has_screen()) {
            std::fprintf(stderr, "starlume: %s\n", sdl->error().c_str());
            return 1;
        }
        backend = std::move(sdl);
    }
    starlume::Runtime runtime(*backend, settings);
    // Another running copy stands in for the previous instance of Windows.
    HINSTANCE previous = lock.another_copy_runs() ? runtime.instance() : nullptr;
    if (!saverMode) {
        std::string error;
        if (!starlume::DialogFontOpens(MAKEINTRESOURCE(DLG_CONFIGURE), error)) {
            std::fprintf(stderr, "starlume: the settings dialog cannot be shown: %s\n", error.c_str());
            return 1;
        }
    }
    return WinMain(runtime.instance(), previous, commandLine.data(), SW_SHOWNORMAL);
}
