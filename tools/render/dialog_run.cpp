#include "dialog_run.h"

#include <stdexcept>
#include <string>

#include "headless/headless_backend.h"
#include "password/password.h"
#include "private_profiles.h"
#include "resources/scrncore.h"
#include "runtime/gdi/gdi.h"
#include "runtime/kernel/profile.h"
#include "runtime/runtime.h"
#include "runtime/user/dialogs/dialog.h"
#include "runtime/user/window.h"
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
    const PrivateProfiles profiles(options.settingsFile);
    ScriptedMachine machine(options.width * options.scale, options.height * options.scale);
    machine.set_desktop_scale(options.scale);
    uint64_t at = kFirstInputMs;
    for (const InputEvent& event : options.input) machine.script(at += kInputStepMs, event);
    machine.stop_after(at + kSettleMs);
    Runtime runtime(machine, profiles.folder());
    std::string why;
    if (!DialogFontOpens(MAKEINTRESOURCE(options.dialog), why)) throw std::runtime_error("the dialog cannot be drawn: " + why);
    DialogPicture picture;
    runtime.set_help_shower([&picture](LPCSTR file, ULONG_PTR context) {
        picture.helpRequests.push_back({file ? file : "", context});
        return true;
    });
    ResetProgramState();
    AppInstance = runtime.instance();
    try {
        RunDialog(options.dialog);
    } catch (const ScriptPlayed&) {
    }
    for (const Window* w : runtime.windows().top_levels())
        if (WindowManager::is_shown(*w)) UnionRect(&picture.windows, &picture.windows, &w->rect);
    const Framebuffer& screen = runtime.gdi().screen();
    picture.width = screen.width();
    picture.height = screen.height();
    picture.pixels.assign(screen.pixels(), screen.pixels() + static_cast<size_t>(screen.width()) * screen.height());
    return picture;
}

}  // namespace starlume
