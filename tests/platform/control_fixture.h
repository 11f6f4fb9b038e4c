// The standard controls on a headless machine: a dialog-grey parent window that records the
// notifications it gets, controls made on it in the dialogs' 8-point font, keys and characters
// through the message queue, and the pixels of a control's area.
#pragma once

#include <string>
#include <vector>

#include "runtime/gdi/text.h"
#include "window_fixture.h"

namespace starlume::testing {

struct Notification {
    int id;
    WORD code;
    HWND from;
    bool operator==(const Notification&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Notification& n) {
    return out << "{id " << n.id << ", code 0x" << std::hex << n.code << std::dec << "}";
}

constexpr uint32_t kFace = 0xC0C0C0, kShadow = 0x808080, kHighlight = 0x000080;

class ControlTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        add_class("Dialog", ColourBrush(COLOR_BTNFACE), 0);
        parent = top(RECT{0, 0, 400, 300}, WS_POPUP | WS_VISIBLE, nullptr, 0, "Dialog");
        ASSERT_NE(parent, nullptr);
        font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
        ASSERT_NE(runtime.gdi().font_of(font), nullptr) << "the dialogs' font is not installed";
    }

    // A control on the parent at `r` (the parent's client coordinates, which are the screen's),
    // given the dialogs' font.
    HWND control(LPCSTR cls, LPCSTR text, DWORD style, RECT r, int id = 10) {
        HWND hwnd = CreateWindowEx(0, cls, text, style | WS_CHILD | WS_VISIBLE, r.left, r.top, r.right - r.left,
                                   r.bottom - r.top, parent, reinterpret_cast<HMENU>(static_cast<intptr_t>(id)),
                                   runtime.instance(), nullptr);
        EXPECT_NE(hwnd, nullptr) << cls;
        SendMessage(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
        return hwnd;
    }

    // The WM_COMMAND notifications the parent got since the log was last cleared.
    std::vector<Notification> notifications() const {
        std::vector<Notification> got;
        for (const Received& r : Log())
            if (r.hwnd == parent && r.message == WM_COMMAND)
                got.push_back(Notification{LOWORD(r.wParam), HIWORD(r.wParam), reinterpret_cast<HWND>(r.lParam)});
        return got;
    }
    std::vector<WORD> codes() const {
        std::vector<WORD> got;
        for (const Notification& n : notifications()) got.push_back(n.code);
        return got;
    }

    // Paints everything waiting, as the message loop does when the queue is empty.
    void paint() { drain(); }

    void key_down(UINT vk, bool shift = false, bool ctrl = false) {
        backend.script(backend.now_ms(), input::KeyDown(vk, {.shift = shift, .control = ctrl}));
        drain();
    }
    void key_up(UINT vk, bool shift = false, bool ctrl = false) {
        backend.script(backend.now_ms(), input::KeyUp(vk, {.shift = shift, .control = ctrl}));
        drain();
    }
    void key(UINT vk, bool shift = false, bool ctrl = false) {
        key_down(vk, shift, ctrl);
        key_up(vk, shift, ctrl);
    }
    // Characters typed without a key, as an input method gives them (UTF-8).
    void type(const char* utf8) {
        backend.script(backend.now_ms(), input::Typed(utf8));
        drain();
    }
    void mouse_at(InputEvent::Kind kind, int x, int y) {
        backend.script(backend.now_ms(), input::Mouse(kind, x, y));
        drain();
    }

    static std::string text_of(HWND hwnd) {
        std::string text(static_cast<size_t>(GetWindowTextLength(hwnd)) + 1, '\0');
        text.resize(static_cast<size_t>(GetWindowText(hwnd, text.data(), static_cast<int>(text.size()))));
        return text;
    }

    // The pixels of a screen rectangle, row after row.
    std::vector<uint32_t> pixels(RECT r) {
        std::vector<uint32_t> got;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) got.push_back(pixel(x, y));
        return got;
    }
    // How many pixels of the rectangle have the colour.
    int count_colour(RECT r, uint32_t colour) {
        int n = 0;
        for (uint32_t p : pixels(r)) n += p == colour;
        return n;
    }

    HWND parent = nullptr;
    HFONT font = nullptr;
};

}  // namespace starlume::testing
