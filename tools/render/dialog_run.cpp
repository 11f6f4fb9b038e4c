#include "dialog_run.h"

#include <stdexcept>
#include <system_error>

#include "headless/headless_backend.h"
#include "password/password.h"
#include "resources/scrncore.h"
#include "runtime/kernel/profile.h"
#include "runtime/runtime.h"
#include "saver_run.h"
#include "settings/settings.h"
#include "shell/shell.h"
#include "shell/shell_strings.h"

namespace starlume {

namespace {

constexpr uint64_t kFirstInputMs = 300;   // the dialog is up and has its focus by then
constexpr uint64_t kInputStepMs = 60;
constexpr uint64_t kSettleMs = 700;       // what the last input starts has been drawn by then

// Thrown out of the program's message loops once the script has run and the screen settled.
struct ScriptPlayed {};

// The headless machine that ends the run when the script has run out and the screen had time to
// settle, or when the program would wait for input that will never come.
class ScriptedMachine : public HeadlessBackend {
public:
    using HeadlessBackend::HeadlessBackend;
    void stop_after(uint64_t ms) { stopAt_ = ms; }
    std::optional<InputEvent> wait_event(std::optional<uint64_t> deadline_ms) override {
        if (!has_scripted_input() && (!deadline_ms || *deadline_ms >= stopAt_)) throw ScriptPlayed{};
        return HeadlessBackend::wait_event(deadline_ms);
    }

private:
    uint64_t stopAt_ = 0;
};

void RunDialog(int id) {
    LoadString(AppInstance, IDS_DESCRIPTION, SaverName, sizeof SaverName);
    LoadShellStrings();
    switch (id) {
    case DLG_CONFIGURE: {
        char commandLine[] = "";
        WinMain(AppInstance, nullptr, commandLine, SW_SHOWNORMAL);
        break;
    }
    case DLG_CHANGE_PASSWORD: DialogBox(AppInstance, MAKEINTRESOURCE(id), nullptr, DLGCHANGEPASSWORD); break;
    case DLG_PASSWORD_PROMPT: DialogBox(AppInstance, MAKEINTRESOURCE(id), nullptr, DLGGETPASSWORD); break;
    case DLG_INVALID_PASSWORD: DialogBox(AppInstance, MAKEINTRESOURCE(id), nullptr, DLGINVALIDPASSWORD); break;
    default: throw std::invalid_argument("no dialog " + std::to_string(id));
    }
}

}  // namespace

bool IsRenderableDialog(int id) {
    return id == DLG_CONFIGURE || id == DLG_CHANGE_PASSWORD || id == DLG_PASSWORD_PROMPT || id == DLG_INVALID_PASSWORD;
}

DialogPicture RenderDialog(const DialogRunOptions& options) {
    const std::filesystem::path profiles = MakeProfileDirectory();
    struct RemoveOnExit {
        const std::filesystem::path& folder;
        ~RemoveOnExit() {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    } removeProfiles{profiles};

    ScriptedMachine machine(options.width * options.scale, options.height * options.scale);
    machine.set_desktop_scale(options.scale);
    uint64_t at = kFirstInputMs;
    for (const InputEvent& event : options.input) machine.script(at += kInputStepMs, event);
    machine.stop_after(at + kSettleMs);
    Runtime runtime(machine, profiles);
    if (options.settingsFile) runtime.profiles().map_file(SETTINGS_FILE, *options.settingsFile);
    ResetProgramState();
    AppInstance = runtime.instance();
    try {
        RunDialog(options.dialog);
    } catch (const ScriptPlayed&) {
    }
    const Framebuffer& screen = runtime.gdi().screen();
    DialogPicture picture{screen.width(), screen.height(), {}};
    picture.pixels.assign(screen.pixels(), screen.pixels() + static_cast<size_t>(screen.width()) * screen.height());
    return picture;
}

}  // namespace starlume
