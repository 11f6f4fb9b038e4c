#include "runtime.h"

#include <algorithm>
#include <stdexcept>

#include "runtime/backend.h"
#include "runtime/gdi/font.h"
#include "runtime/gdi/gdi.h"
#include "runtime/gdi/icon.h"
#include "runtime/kernel/profile.h"
#include "runtime/kernel/resource.h"
#include "runtime/mmsystem/sound.h"
#include "runtime/user/caret.h"
#include "runtime/user/controls/control.h"
#include "runtime/user/cursor.h"
#include "runtime/user/dialogs/dialog.h"
#include "runtime/user/help.h"
#include "runtime/user/hook.h"
#include "runtime/user/message_queue.h"
#include "runtime/user/registered_messages.h"
#include "runtime/user/system_menu.h"
#include "runtime/user/timer.h"
#include "runtime/user/window.h"

namespace starlume {

Runtime* Runtime::current_ = nullptr;

// The parts are made in the order of their members, as before: the sound player reads the
// resources, and the queue, made last, may reach all the others.
Runtime::Runtime(Backend& backend, std::filesystem::path profileDirectory)
    : backend_(backend),
      scale_(std::clamp(backend.desktop_scale(), 1, kMaxFontScale)),
      windows_(std::make_unique<WindowManager>()),
      timers_(std::make_unique<TimerTable>()),
      gdi_(std::make_unique<Gdi>(backend.screen_width(), backend.screen_height(), scale_)),
      profiles_(std::make_unique<ProfileStore>(std::move(profileDirectory))),
      resources_(std::make_unique<ResourceStore>()),
      sound_(std::make_unique<SoundPlayer>(backend.sound(), *resources_)),
      hooks_(std::make_unique<HookChain>()),
      cursor_(std::make_unique<Cursor>(backend)),
      caret_(std::make_unique<Caret>()),
      registeredMessages_(std::make_unique<RegisteredMessages>()),
      dialogs_(std::make_unique<DialogTable>()),
      systemMenus_(std::make_unique<SystemMenus>()),
      icons_(std::make_unique<IconCache>()),
      helpOpeners_(std::make_unique<HelpOpeners>()),
      queue_(std::make_unique<MessageQueue>(*this)) {
    if (current_) throw std::logic_error("a runtime already exists in this process");
    current_ = this;
    RegisterControlClasses();
}

// The parts go in the reverse order of their making, the queue first, as members do.
Runtime::~Runtime() { current_ = nullptr; }

void Runtime::no_runtime() { throw std::logic_error("no runtime exists"); }

}  // namespace starlume
