/*
 * Turns short descriptions of user input into lists of events. ParseKeyScript cuts its text at
 * blanks and hands each word to ClickWord or KeyWord, which build their events through the same
 * Click and Press that callers can use directly. The events carry no times; whoever queues them
 * chooses those. A word that cannot be read throws, and as the events gather in a local list, the
 * caller then receives none of them.
 */
#include "scripted_input.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <stdexcept>

#include "runtime/winapi_types.h"

namespace starlume::input {

namespace {

InputEvent Key(InputEvent::Kind kind, UINT virtualKey, Held held) {
    InputEvent event;
    event.kind = kind;
    event.virtualKey = virtualKey;
    event.shift = held.shift;
    event.control = held.control;
    event.alt = held.alt;
    return event;
}

const std::map<std::string, UINT, std::less<>>& KeyNames() {
    // Names match by exact case, so "tab" is an unknown key. The transparent std::less<> lets find
    // take a string_view without building a string.
    static const std::map<std::string, UINT, std::less<>> names = {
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
    // Press still sends key down and up with this 0, around the typed character.
    return 0;
}

std::vector<InputEvent> ClickWord(std::string_view word) {
    const std::string_view at = word.substr(6);
    const size_t comma = at.find(',');
    // The -1 matters: from_chars leaves its target alone when it finds no digits or the number
    // overflows, yet may still stop at the expected place, as for x in "click:,5". The range check
    // below then refuses the word.
    int x = -1, y = -1;
    // Each number must use up its whole part, so "click:10,20x" is refused.
    const bool read = comma != std::string_view::npos &&
                      std::from_chars(at.data(), at.data() + comma, x).ptr == at.data() + comma &&
                      std::from_chars(at.data() + comma + 1, at.data() + at.size(), y).ptr == at.data() + at.size();
    if (!read || x < 0 || y < 0)
        throw std::invalid_argument("cannot read the click \"" + std::string(word) + "\" (click:X,Y)");
    return Click(x, y);
}

std::vector<InputEvent> KeyWord(std::string_view word) {
    Held held;
    // Prefixes may come in any order: "ctrl+shift+Tab" leaves "Tab" with both held. The size tests
    // keep at least one character, so "ctrl++" is Ctrl with "+", while "shift+" alone stays whole
    // and ends as an unknown key.
    for (;;) {
        if (word.size() > 6 && word.starts_with("shift+")) held.shift = true, word.remove_prefix(6);
        else if (word.size() > 5 && word.starts_with("ctrl+")) held.control = true, word.remove_prefix(5);
        else if (word.size() > 4 && word.starts_with("alt+")) held.alt = true, word.remove_prefix(4);
        else break;
    }
    UINT key = 0;
    std::string_view typed;
    if (auto named = KeyNames().find(word); named != KeyNames().end()) {
        key = named->second;
        // Space is the one named key that types text; it needs a name because blanks separate the
        // words.
        if (key == VK_SPACE) typed = " ";
    } else if (word.size() == 1) {
        // The size is in bytes, so a character that takes several in UTF-8 does not get here and
        // is refused as an unknown key.
        key = KeyOfCharacter(word[0]);
        typed = word;
    } else {
        throw std::invalid_argument("unknown key \"" + std::string(word) + "\"");
    }
    // A key with Ctrl or Alt types nothing, as on a desktop.
    if (held.control || held.alt) typed = {};
    return Press(key, held, typed);
}

}  // namespace

InputEvent KeyDown(UINT virtualKey, Held held) { return Key(InputEvent::Kind::KeyDown, virtualKey, held); }
InputEvent KeyUp(UINT virtualKey, Held held) { return Key(InputEvent::Kind::KeyUp, virtualKey, held); }

InputEvent Typed(std::string_view utf8) {
    InputEvent event;
    event.kind = InputEvent::Kind::TextInput;
    // The limit counts bytes and leaves the last one of the event's text unwritten, as the copy
    // adds no terminator.
    utf8 = utf8.substr(0, sizeof event.text - 1);
    std::copy(utf8.begin(), utf8.end(), event.text);
    return event;
}

std::vector<InputEvent> Press(UINT virtualKey, Held held, std::string_view typed) {
    std::vector<InputEvent> events{KeyDown(virtualKey, held)};
    if (!typed.empty()) events.push_back(Typed(typed));
    events.push_back(KeyUp(virtualKey, held));
    return events;
}

InputEvent Mouse(InputEvent::Kind kind, int x, int y, InputEvent::Button button) {
    InputEvent event;
    event.kind = kind;
    event.x = x;
    event.y = y;
    event.button = button;
    return event;
}

std::vector<InputEvent> Click(int x, int y) {
    return {Mouse(InputEvent::Kind::MouseMove, x, y), Mouse(InputEvent::Kind::ButtonDown, x, y),
            Mouse(InputEvent::Kind::ButtonUp, x, y)};
}

InputEvent Request(InputEvent::Kind kind, HWND window) {
    InputEvent event;
    event.kind = kind;
    event.window = window;
    return event;
}

InputEvent Moved(HWND window, int x, int y) {
    InputEvent event = Request(InputEvent::Kind::Moved, window);
    event.x = x;
    event.y = y;
    return event;
}

std::vector<InputEvent> ParseKeyScript(const std::string& script) {
    std::vector<InputEvent> events;
    size_t at = 0;
    while (at < script.size()) {
        // Only blanks separate words; a tab or line break becomes part of one. Trailing blanks
        // find no further word and end the loop.
        const size_t start = script.find_first_not_of(' ', at);
        if (start == std::string::npos) break;
        // After the last word find returns npos, which the minimum turns into the script's length.
        const size_t end = std::min(script.find(' ', start), script.size());
        const std::string_view word = std::string_view(script).substr(start, end - start);
        // A click takes no modifiers: "ctrl+click:5,5" goes to KeyWord, which strips the prefix
        // and refuses the rest.
        const std::vector<InputEvent> more = word.starts_with("click:") ? ClickWord(word) : KeyWord(word);
        events.insert(events.end(), more.begin(), more.end());
        at = end;
    }
    return events;
}

}  // namespace starlume::input
