// Windows on a headless machine for the window tests: classes whose procedure records every
// message and passes it to DefWindowProc, windows made in one call, and the screen's pixels.
#pragma once

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "headless/headless_backend.h"
#include "runtime/runtime.h"
#include "runtime/winapi.h"
#include "support/saver_fixture.h"

namespace starlume::testing {

struct Received {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Every message any recording window got, in order.
inline std::vector<Received>& Log() {
    static std::vector<Received> log;
    return log;
}

inline LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Log().push_back(Received{hwnd, message, wParam, lParam});
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// The colours the classes erase with (their background brushes), as the screen holds them.
constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000, kTeal = 0x008080, kGrey = 0x808080, kNavy = 0x000080;

// A system colour's number plus one, which serves as a class's background brush.
inline HBRUSH ColourBrush(int index) { return reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(index + 1)); }

class WindowTest : public HeadlessTest<640, 480> {
protected:
    void SetUp() override {
        Log().clear();
        add_class("White", ColourBrush(COLOR_WINDOW), 0);
        add_class("Black", static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), 0);
        add_class("Teal", ColourBrush(COLOR_BACKGROUND), 0);
        add_class("Grey", ColourBrush(COLOR_BTNSHADOW), CS_DBLCLKS);
    }

    void add_class(LPCSTR name, HBRUSH background, UINT style, int extraBytes = 0) {
        WNDCLASS wc = {};
        wc.style = style;
        wc.lpfnWndProc = RecordingProc;
        wc.cbWndExtra = extraBytes;
        wc.hbrBackground = background;
        wc.lpszClassName = name;
        ASSERT_NE(RegisterClass(&wc), 0) << name;
    }

    HWND top(RECT r, DWORD style = WS_POPUP | WS_VISIBLE, HWND owner = nullptr, DWORD exStyle = 0,
             LPCSTR cls = "White", LPCSTR title = "") {
        return CreateWindowEx(exStyle, cls, title, style, r.left, r.top, r.right - r.left, r.bottom - r.top, owner,
                              nullptr, runtime.instance(), nullptr);
    }
    // `r` in the parent's client coordinates.
    HWND child(HWND parent, int id, RECT r, DWORD style = WS_CHILD | WS_VISIBLE, LPCSTR cls = "White") {
        return CreateWindowEx(0, cls, "", style | WS_CHILD, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                              reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), runtime.instance(), nullptr);
    }

    // Handles everything queued, as a message loop would.
    std::vector<UINT> drain() {
        std::vector<UINT> got;
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            got.push_back(msg.message);
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        return got;
    }

    // The messages one window got since the log was last cleared.
    static std::vector<UINT> messages_to(HWND hwnd) {
        std::vector<UINT> got;
        for (const Received& r : Log())
            if (r.hwnd == hwnd) got.push_back(r.message);
        return got;
    }
    static std::vector<UINT> messages() {
        std::vector<UINT> got;
        for (const Received& r : Log()) got.push_back(r.message);
        return got;
    }
    static size_t count(HWND hwnd, UINT message) {
        return static_cast<size_t>(std::count_if(Log().begin(), Log().end(), [&](const Received& r) {
            return r.hwnd == hwnd && r.message == message;
        }));
    }

    uint32_t pixel(int x, int y) { return runtime.gdi().screen().pixel(x, y); }
    // Every pixel of the screen rectangle has the colour.
    bool filled(RECT r, uint32_t colour) {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (pixel(x, y) != colour) return false;
        return true;
    }

    void click(int x, int y) {
        backend.script(backend.now_ms(), input::Mouse(InputEvent::Kind::ButtonDown, x, y));
        backend.script(backend.now_ms(), input::Mouse(InputEvent::Kind::ButtonUp, x, y));
    }
};

}  // namespace starlume::testing
