// The Wayland end-to-end tests' input devices: one virtual keyboard and one virtual pointer on the
// compositor's seat, kept for the whole test (a keyboard that comes and goes with each key leaves
// clients with a keymap that vanished; a headless seat without a pointer device offers its clients
// no pointer at all). Commands, one a line, come from the named pipe given as the argument:
//   key NAME         the key whose US-layout symbol is NAME (xkb keysym names: Escape, Return, a,
//                    A) pressed and released, with Shift held when the symbol needs it; NAME may
//                    begin with modifiers held round it: alt+p, ctrl+shift+Tab
//   type TEXT        each character of TEXT as such a key
//   move DX DY       the pointer moved by so many pixels of the layout
//   button left|right  that button pressed and released
// Each command, once the compositor has taken it, is answered by a line "ok" on the standard
// output (or "error: WHY"), so that a test waits for the answer rather than for a while.
// The pointer's absolute place is set through the compositor (`swaymsg seat - cursor set X Y`).
#include <linux/input-event-codes.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace {

struct Globals {
    wl_seat* seat = nullptr;
    zwp_virtual_keyboard_manager_v1* keyboards = nullptr;
    zwlr_virtual_pointer_manager_v1* pointers = nullptr;
};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals->seat)
        globals->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
        globals->keyboards = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        globals->pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
}

uint32_t NowMs() {
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void OnGlobalRemoved(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener{OnGlobal, OnGlobalRemoved};

// Where a symbol is on the keymap: the evdev code of its key, and whether Shift is needed.
struct KeyPlace {
    uint32_t evdevCode;
    bool shifted;
};

class Keyboard {
public:
    Keyboard(wl_display* display, zwp_virtual_keyboard_v1* keyboard, xkb_keymap* keymap)
        : display_(display), keyboard_(keyboard), keymap_(keymap) {}

    // A modifier as a key held down: its left key and the mask it sets.
    struct Modifier {
        uint32_t evdevCode;
        uint32_t mask;
    };
    // The modifier named shift, ctrl or alt; nothing for any other name.
    std::optional<Modifier> modifier(const std::string& name) const {
        static constexpr struct {
            const char* name;
            const char* xkbName;
            xkb_keysym_t key;
        } kModifiers[] = {{"shift", XKB_MOD_NAME_SHIFT, XKB_KEY_Shift_L},
                          {"ctrl", XKB_MOD_NAME_CTRL, XKB_KEY_Control_L},
                          {"alt", XKB_MOD_NAME_ALT, XKB_KEY_Alt_L}};
        for (const auto& known : kModifiers) {
            if (name != known.name) continue;
            const std::optional<KeyPlace> place = find(known.key);
            if (!place) return std::nullopt;
            return Modifier{place->evdevCode, 1u << xkb_keymap_mod_get_index(keymap_, known.xkbName)};
        }
        return std::nullopt;
    }

    // The keymap goes to the compositor in a file of its own, as a keyboard's does.
    bool upload_keymap() {
        char* text = xkb_keymap_get_as_string(keymap_, XKB_KEYMAP_FORMAT_TEXT_V1);
        if (!text) return false;
        const size_t size = std::strlen(text) + 1;
        const int fd = memfd_create("wayland-input-keymap", MFD_CLOEXEC);
        const bool written = fd >= 0 && write(fd, text, size) == static_cast<ssize_t>(size);
        std::free(text);
        if (written) zwp_virtual_keyboard_v1_keymap(keyboard_, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, size);
        if (fd >= 0) close(fd);
        return written && wl_display_roundtrip(display_) >= 0;
    }

    // The key pressed and released with the held modifiers down round it, each pressed in turn
    // as a person holds them, then let go in the opposite order.
    bool press(xkb_keysym_t symbol, const std::vector<Modifier>& held = {}) {
        const std::optional<KeyPlace> place = find(symbol);
        if (!place) return false;
        std::vector<Modifier> down = held;
        if (place->shifted) down.push_back(*modifier("shift"));
        uint32_t mask = 0;
        for (const Modifier& key : down) {
            zwp_virtual_keyboard_v1_key(keyboard_, NowMs(), key.evdevCode, WL_KEYBOARD_KEY_STATE_PRESSED);
            mask |= key.mask;
            zwp_virtual_keyboard_v1_modifiers(keyboard_, mask, 0, 0, 0);
        }
        zwp_virtual_keyboard_v1_key(keyboard_, NowMs(), place->evdevCode, WL_KEYBOARD_KEY_STATE_PRESSED);
        zwp_virtual_keyboard_v1_key(keyboard_, NowMs(), place->evdevCode, WL_KEYBOARD_KEY_STATE_RELEASED);
        for (auto key = down.rbegin(); key != down.rend(); ++key) {
            mask &= ~key->mask;
            zwp_virtual_keyboard_v1_modifiers(keyboard_, mask, 0, 0, 0);
            zwp_virtual_keyboard_v1_key(keyboard_, NowMs(), key->evdevCode, WL_KEYBOARD_KEY_STATE_RELEASED);
        }
        return wl_display_roundtrip(display_) >= 0;
    }

private:
    // The first key of the first layout that gives the symbol without Shift, else with it.
    std::optional<KeyPlace> find(xkb_keysym_t symbol) const {
        for (xkb_level_index_t level = 0; level < 2; ++level)
            for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap_); code <= xkb_keymap_max_keycode(keymap_); ++code) {
                const xkb_keysym_t* symbols = nullptr;
                const int count = xkb_keymap_key_get_syms_by_level(keymap_, code, 0, level, &symbols);
                for (int i = 0; i < count; ++i)
                    if (symbols[i] == symbol) return KeyPlace{code - 8, level == 1};  // xkb codes are evdev + 8
            }
        return std::nullopt;
    }

    wl_display* display_;
    zwp_virtual_keyboard_v1* keyboard_;
    xkb_keymap* keymap_;
};

class Pointer {
public:
    Pointer(wl_display* display, zwlr_virtual_pointer_v1* pointer) : display_(display), pointer_(pointer) {}

    bool move(int dx, int dy) {
        zwlr_virtual_pointer_v1_motion(pointer_, NowMs(), wl_fixed_from_int(dx), wl_fixed_from_int(dy));
        zwlr_virtual_pointer_v1_frame(pointer_);
        return wl_display_roundtrip(display_) >= 0;
    }

    bool click(uint32_t button) {
        for (auto state : {WL_POINTER_BUTTON_STATE_PRESSED, WL_POINTER_BUTTON_STATE_RELEASED}) {
            zwlr_virtual_pointer_v1_button(pointer_, NowMs(), button, state);
            zwlr_virtual_pointer_v1_frame(pointer_);
        }
        return wl_display_roundtrip(display_) >= 0;
    }

private:
    wl_display* display_;
    zwlr_virtual_pointer_v1* pointer_;
};

// The answer to one command line.
std::string Run(Keyboard& keyboard, Pointer& pointer, const std::string& line) {
    const size_t space = line.find(' ');
    const std::string verb = line.substr(0, space);
    const std::string argument = space == std::string::npos ? "" : line.substr(space + 1);
    if (verb == "key") {
        // The modifiers before the last '+'; a key named "plus" is the plus key itself.
        std::vector<Keyboard::Modifier> held;
        std::string name = argument;
        for (size_t plus; (plus = name.find('+')) != std::string::npos && plus > 0; name.erase(0, plus + 1)) {
            const std::optional<Keyboard::Modifier> modifier = keyboard.modifier(name.substr(0, plus));
            if (!modifier) return "error: no modifier is named \"" + name.substr(0, plus) + "\"";
            held.push_back(*modifier);
        }
        const xkb_keysym_t symbol = xkb_keysym_from_name(name.c_str(), XKB_KEYSYM_NO_FLAGS);
        if (symbol == XKB_KEY_NoSymbol) return "error: no key is named \"" + name + "\"";
        return keyboard.press(symbol, held) ? "ok" : "error: the keymap has no key for \"" + name + "\"";
    }
    if (verb == "type") {
        for (unsigned char c : argument) {
            if (c >= 0x80) return "error: only ASCII text can be typed";
            if (!keyboard.press(xkb_utf32_to_keysym(c))) return std::string("error: no key types '") + char(c) + "'";
        }
        return "ok";
    }
    if (verb == "move") {
        int dx = 0, dy = 0;
        char rest = 0;
        if (std::sscanf(argument.c_str(), "%d %d %c", &dx, &dy, &rest) != 2) return "error: move wants DX DY";
        return pointer.move(dx, dy) ? "ok" : "error: the compositor went away";
    }
    if (verb == "button") {
        if (argument != "left" && argument != "right") return "error: button wants left or right";
        return pointer.click(argument == "left" ? BTN_LEFT : BTN_RIGHT) ? "ok" : "error: the compositor went away";
    }
    return "error: unknown command \"" + line + "\"";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s COMMAND-PIPE\n", argv[0]);
        return 2;
    }
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "wayland-input: no Wayland display (WAYLAND_DISPLAY)\n");
        return 1;
    }
    Globals globals;
    wl_registry_add_listener(wl_display_get_registry(display), &kRegistryListener, &globals);
    wl_display_roundtrip(display);
    const char* missing = !globals.seat        ? "seat"
                          : !globals.keyboards ? "zwp_virtual_keyboard_manager_v1"
                          : !globals.pointers  ? "zwlr_virtual_pointer_manager_v1"
                                               : nullptr;
    if (missing) {
        std::fprintf(stderr, "wayland-input: the compositor offers no %s\n", missing);
        return 1;
    }
    Pointer pointer(display, zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.pointers, globals.seat));
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const xkb_rule_names us{"evdev", "pc105", "us", "", ""};
    xkb_keymap* keymap = context ? xkb_keymap_new_from_names(context, &us, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr;
    if (!keymap) {
        std::fprintf(stderr, "wayland-input: xkbcommon made no US keymap\n");
        return 1;
    }
    Keyboard keyboard(display, zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(globals.keyboards, globals.seat),
                      keymap);
    if (!keyboard.upload_keymap()) {
        std::fprintf(stderr, "wayland-input: the keymap did not reach the compositor\n");
        return 1;
    }
    // Opened for writing too, so that a writer closing its end is no end of the commands.
    const int pipe = open(argv[1], O_RDWR | O_CLOEXEC);
    if (pipe < 0) {
        std::perror(argv[1]);
        return 1;
    }
    std::string pending;
    char buffer[512];
    for (;;) {
        const ssize_t got = read(pipe, buffer, sizeof buffer);
        if (got <= 0) break;
        pending.append(buffer, static_cast<size_t>(got));
        for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
            std::cout << Run(keyboard, pointer, pending.substr(0, end)) << std::endl;
    }
    return 0;
}
