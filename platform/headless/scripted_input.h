// The input a script gives the headless machine: the events of keys, typed characters, clicks and
// the desktop's requests, built in one call each, and the text form of a key script that
// starlume-render's --keys reads. Part of the headless machine: the shipped program has none of it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/backend.h"

namespace starlume::input {

// The modifiers held with a key.
struct Held {
    bool shift = false;
    bool control = false;
    bool alt = false;
};

InputEvent KeyDown(UINT virtualKey, Held held = {});
InputEvent KeyUp(UINT virtualKey, Held held = {});
// The characters a key or an input method typed, UTF-8 (cut to what an event holds).
InputEvent Typed(std::string_view utf8);
// A key pressed and let go: down, the text it typed (if any), up.
std::vector<InputEvent> Press(UINT virtualKey, Held held = {}, std::string_view typed = {});

// A movement or a button of the mouse at a screen point.
InputEvent Mouse(InputEvent::Kind kind, int x, int y, InputEvent::Button button = InputEvent::Button::Left);
// The pointer moved to a point and the left button pressed and let go there.
std::vector<InputEvent> Click(int x, int y);

// What the machine itself asks of a window (Close, FocusLost, FocusGained), through the desktop
// window `window` or, with none, the screen.
InputEvent Request(InputEvent::Kind kind, HWND window = nullptr);
// The desktop moved the desktop window: its client area's top-left is now (x, y).
InputEvent Moved(HWND window, int x, int y);

// The events of a key script: words apart by spaces, each a key name (Tab, Return, Escape, space,
// BackSpace, Delete, Home, End, Left, Right, Up, Down, F1) with optional shift+, ctrl+ and alt+ in
// front; a single character, typed; or click:X,Y, a left click at that screen point. Throws
// std::invalid_argument naming the first word it cannot read.
std::vector<InputEvent> ParseKeyScript(const std::string& script);

}  // namespace starlume::input
