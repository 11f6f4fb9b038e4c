#include "dialog_run.h"

#include <charconv>
#include <cstring>
#include <map>
#include <stdexcept>
#include <system_error>

#include "password/password.h"
#include "resources/scrncore.h"
#include "runtime/headless_backend.h"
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

InputEvent Key(InputEvent::Kind kind, UINT virtualKey, bool shift, bool control, bool alt) {
    InputEvent event;
    event.kind = kind;
    event.virtualKey = virtualKey;
    event.shift = shift;
    event.control = control;
    event.alt = alt;
    return event;
}

const std::map<std::string, UINT>& KeyNames() {
    static const std::map<std::string, UINT> names = {
        {"Tab", VK_TAB},   {"Return", VK_RETURN}, {"Escape", VK_ESCAPE}, {"space", VK_SPACE},
        {"BackSpace", VK_BACK}, {"Delete", 0x2E}, {"Home", 0x24},      {"End", 0x23},
        {"Left", VK_LEFT}, {"Right", VK_RIGHT},   {"Up", VK_UP},         {"Down", VK_DOWN},
        {"F1", VK_F1},
    };
    return names;
}

// A character's key: letters by their capital, digits by themselves, the rest with no key of its own.
UINT KeyOfCharacter(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<UINT>(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<UINT>(c);
    return 0;
}

void AddWord(std::vector<InputEvent>& events, std::string word) {
    if (word.rfind("click:", 0) == 0) {
        const std::string at = word.substr(6);
        const size_t comma = at.find(',');
        int x = -1, y = -1;
        const bool read = comma != std::string::npos &&
                          std::from_chars(at.data(), at.data() + comma, x).ptr == at.data() + comma &&
                          std::from_chars(at.data() + comma + 1, at.data() + at.size(), y).ptr == at.data() + at.size();
        if (!read || x < 0 || y < 0) throw std::invalid_argument("cannot read the click \"" + word + "\" (click:X,Y)");
        InputEvent event;
        event.x = x;
        event.y = y;
        event.kind = InputEvent::Kind::MouseMove;
        events.push_back(event);
        event.kind = InputEvent::Kind::ButtonDown;
        events.push_back(event);
        event.kind = InputEvent::Kind::ButtonUp;
        events.push_back(event);
        return;
    }
    bool shift = false, control = false, alt = false;
    for (;;) {
        if (word.size() > 6 && word.rfind("shift+", 0) == 0) shift = true, word.erase(0, 6);
        else if (word.size() > 5 && word.rfind("ctrl+", 0) == 0) control = true, word.erase(0, 5);
        else if (word.size() > 4 && word.rfind("alt+", 0) == 0) alt = true, word.erase(0, 4);
        else break;
    }
    UINT key = 0;
    std::string typed;
    if (auto named = KeyNames().find(word); named != KeyNames().end()) {
        key = named->second;
        if (key == VK_SPACE) typed = " ";
    } else if (word.size() == 1) {
        key = KeyOfCharacter(word[0]);
        typed = word;
    } else {
        throw std::invalid_argument("unknown key \"" + word + "\"");
    }
    events.push_back(Key(InputEvent::Kind::KeyDown, key, shift, control, alt));
    // A key with Ctrl or Alt types nothing, as on a desktop.
    if (!typed.empty() && !control && !alt) {
        InputEvent text;
        text.kind = InputEvent::Kind::TextInput;
        std::strncpy(text.text, typed.c_str(), sizeof text.text - 1);
        events.push_back(text);
    }
    events.push_back(Key(InputEvent::Kind::KeyUp, key, shift, control, alt));
}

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

std::vector<InputEvent> ParseInputScript(const std::string& script) {
    std::vector<InputEvent> events;
    size_t at = 0;
    while (at < script.size()) {
        const size_t start = script.find_first_not_of(' ', at);
        if (start == std::string::npos) break;
        const size_t end = std::min(script.find(' ', start), script.size());
        AddWord(events, script.substr(start, end - start));
        at = end;
    }
    return events;
}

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
    } catch (const WaitForever&) {
    }
    const Framebuffer& screen = runtime.gdi().screen();
    DialogPicture picture{screen.width(), screen.height(), {}};
    picture.pixels.assign(screen.pixels(), screen.pixels() + static_cast<size_t>(screen.width()) * screen.height());
    return picture;
}

}  // namespace starlume
