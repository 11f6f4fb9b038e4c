// The runtime: one instance per process, as the Windows model has one per task. It owns every
// module and the backend it runs on; the API functions of winapi.h reach it through current().
// It starts with the system's window classes registered: BUTTON, STATIC and EDIT (control.h).
// Its header names the parts only: a file includes the headers of the parts it uses.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <utility>

#include "runtime/winapi_types.h"

namespace starlume {

class Backend;
class CallObserver;
class Caret;
class Cursor;
class DialogTable;
class Gdi;
class HelpOpeners;
class HookChain;
class IconCache;
class MessageQueue;
class ProfileStore;
class RegisteredMessages;
class ResourceStore;
class SoundPlayer;
class SystemMenus;
class TimerTable;
class WindowManager;

// What WinHelp(HELP_CONTEXT) does with a help file's topic; its result is WinHelp's.
using HelpShower = std::function<bool(LPCSTR file, ULONG_PTR context)>;

class Runtime {
public:
    Runtime(Backend& backend, std::filesystem::path profileDirectory);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime of this process; one must exist while the API is used.
    static Runtime& current() {
        if (!current_) no_runtime();
        return *current_;
    }

    Backend& backend() { return backend_; }
    // The backend's desktop scale as the runtime started, kept to 1..kMaxFontScale: the scale of
    // every dialog, message box, frame and stock font (font.h).
    int scale() const { return scale_; }
    WindowManager& windows() { return *windows_; }
    MessageQueue& queue() { return *queue_; }
    TimerTable& timers() { return *timers_; }
    Gdi& gdi() { return *gdi_; }
    ProfileStore& profiles() { return *profiles_; }
    const ResourceStore& resources() const { return *resources_; }
    SoundPlayer& sound() { return *sound_; }
    HookChain& hooks() { return *hooks_; }
    Cursor& cursor() { return *cursor_; }
    Caret& caret() { return *caret_; }
    RegisteredMessages& registered_messages() { return *registeredMessages_; }
    DialogTable& dialogs() { return *dialogs_; }
    SystemMenus& system_menus() { return *systemMenus_; }
    IconCache& icons() { return *icons_; }
    HelpOpeners& help_openers() { return *helpOpeners_; }
    // The warning beeps asked for (beep.h).
    long& warning_beeps() { return warningBeeps_; }

    CallObserver* observer() const { return observer_; }
    void set_observer(CallObserver* observer) { observer_ = observer; }

    // Where WinHelp sends the topics asked for (help.h); empty, as it starts, for the desktop's
    // browser.
    const HelpShower& help_shower() const { return helpShower_; }
    void set_help_shower(HelpShower shower) { helpShower_ = std::move(shower); }

    HINSTANCE instance() const { return reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x400000)); }

private:
    [[noreturn]] static void no_runtime();
    static Runtime* current_;

    Backend& backend_;
    int scale_;
    std::unique_ptr<WindowManager> windows_;
    std::unique_ptr<TimerTable> timers_;
    std::unique_ptr<Gdi> gdi_;
    std::unique_ptr<ProfileStore> profiles_;
    std::unique_ptr<ResourceStore> resources_;
    std::unique_ptr<SoundPlayer> sound_;
    std::unique_ptr<HookChain> hooks_;
    std::unique_ptr<Cursor> cursor_;
    std::unique_ptr<Caret> caret_;
    std::unique_ptr<RegisteredMessages> registeredMessages_;
    std::unique_ptr<DialogTable> dialogs_;
    std::unique_ptr<SystemMenus> systemMenus_;
    std::unique_ptr<IconCache> icons_;
    std::unique_ptr<HelpOpeners> helpOpeners_;
    std::unique_ptr<MessageQueue> queue_;
    CallObserver* observer_ = nullptr;
    long warningBeeps_ = 0;
    HelpShower helpShower_;
};

}  // namespace starlume
