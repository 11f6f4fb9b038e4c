// The runtime: one instance per process, as the Windows model has one per task. It owns every
// module and the backend it runs on; the API functions of winapi.h reach it through current().
// It starts with the system's window classes registered: BUTTON, STATIC and EDIT (control.h).
#pragma once

#include <filesystem>
#include <utility>

#include "backend.h"
#include "caret.h"
#include "cursor.h"
#include "dialog.h"
#include "gdi.h"
#include "help.h"
#include "hook.h"
#include "message_queue.h"
#include "profile.h"
#include "registered_messages.h"
#include "resource.h"
#include "sound.h"
#include "system_menu.h"
#include "timer.h"
#include "window.h"

namespace starlume {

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
    WindowManager& windows() { return windows_; }
    MessageQueue& queue() { return queue_; }
    TimerTable& timers() { return timers_; }
    Gdi& gdi() { return gdi_; }
    ProfileStore& profiles() { return profiles_; }
    const ResourceStore& resources() const { return resources_; }
    SoundPlayer& sound() { return sound_; }
    HookChain& hooks() { return hooks_; }
    Cursor& cursor() { return cursor_; }
    Caret& caret() { return caret_; }
    RegisteredMessages& registered_messages() { return registeredMessages_; }
    DialogTable& dialogs() { return dialogs_; }
    SystemMenus& system_menus() { return systemMenus_; }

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
    WindowManager windows_;
    TimerTable timers_;
    Gdi gdi_;
    ProfileStore profiles_;
    ResourceStore resources_;
    SoundPlayer sound_;
    HookChain hooks_;
    Cursor cursor_;
    Caret caret_;
    RegisteredMessages registeredMessages_;
    DialogTable dialogs_;
    SystemMenus systemMenus_;
    MessageQueue queue_;
    CallObserver* observer_ = nullptr;
    HelpShower helpShower_;
};

}  // namespace starlume
