/*
 * Sets up and tears down the process's single runtime, whose modules are built in the order the
 * header declares them.
 */
#include "runtime.h"

#include <algorithm>
#include <stdexcept>

#include "control.h"

namespace starlume {

Runtime* Runtime::current_ = nullptr;

Runtime::Runtime(Backend& backend, std::filesystem::path profileDirectory)
    : backend_(backend),
      scale_(std::clamp(backend.desktop_scale(), 1, kMaxFontScale)),
      gdi_(backend.screen_width(), backend.screen_height(), scale_),
      profiles_(std::move(profileDirectory)),
      sound_(backend.sound(), resources_),
      cursor_(backend),
      queue_(*this) {
    if (current_) throw std::logic_error("a runtime already exists in this process");
    // Set before the control classes are registered, so that current() already works during
    // registration. The throw above leaves the existing runtime's pointer in place.
    current_ = this;
    RegisterControlClasses();
}

Runtime::~Runtime() { current_ = nullptr; }

void Runtime::no_runtime() { throw std::logic_error("no runtime exists"); }

}  // namespace starlume
