/*
 * Keeps a ButtonState behind each BUTTON window and turns messages into changes of it. A press by
 * mouse or Space sets `press` and `pushed`; once completed it goes through Click, which changes
 * the check by BM_SETCHECK and then tells the parent. Painting works from that state and the
 * window's style, whose type bits are read afresh, so BM_SETSTYLE can change the kind of a live
 * button. State changes only invalidate the window, and the drawing waits for WM_PAINT. Sent
 * messages can re-enter the procedure, so `press` is cleared before the capture is released and
 * the parent is told last.
 */
#include "button.h"

#include <algorithm>
#include <optional>
#include <string>

#include "runtime/gdi/font.h"
#include "runtime/gdi/gdi.h"
#include "runtime/user/controls/control.h"
#include "runtime/user/window_text.h"
#include "runtime/winapi.h"

namespace starlume {

namespace {

struct ButtonState : ClassState {
    UINT check = BST_UNCHECKED;
    bool pushed = false;  // shown pressed
    bool focused = false;
    // What began the press under way. It is apart from `pushed`: a mouse press goes on while the
    // pointer is off the button, and BM_SETSTATE sets `pushed` with no press at all.
    enum class Press { None, Mouse, Space } press = Press::None;
};

constexpr int kBoxSize = 13;     // a check box's square, a radio button's circle is one less
constexpr int kTextGap = 4;      // between the box and the text
constexpr int kGroupTextIndent = 8;

// Radio button: '#' the black ring, 'o' the white inside.
constexpr const char* kRadio[] = {
    "....####....", "..##oooo##..", ".#oooooooo#.", ".#oooooooo#.", "#oooooooooo#", "#oooooooooo#",
    "#oooooooooo#", "#oooooooooo#", ".#oooooooo#.", ".#oooooooo#.", "..##oooo##..", "....####....",
};
constexpr const char* kRadioDot[] = {".##.", "####", "####", ".##."};
// Centres the dot in the ring: 4 + 4 + 4 = 12 pixels.
constexpr int kRadioDotAt = 4;
constexpr const char* kCheckMark[] = {
    "......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#....",
};
// Centres the 7 pixel mark in the box: 3 + 7 + 3 = 13.
constexpr int kCheckMarkAt = 3;

DWORD Kind(HWND hwnd) { return WindowStyle(hwnd) & BS_TYPEMASK; }

bool IsCheckBox(DWORD kind) {
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE;
}
bool IsRadio(DWORD kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }
bool IsPushButton(DWORD kind) { return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON; }

// The check values rise from 0 (unchecked) through 1 (checked) to 2 (indeterminate), so the
// highest a kind takes can serve SetCheck as a plain upper bound.
UINT MostCheck(DWORD kind) {
    if (kind == BS_3STATE || kind == BS_AUTO3STATE) return BST_INDETERMINATE;
    return IsCheckBox(kind) || IsRadio(kind) ? BST_CHECKED : BST_UNCHECKED;
}

// `colour` is a COLOR_* index, not an RGB value. FillRect leaves out the right and bottom edges,
// so neighbouring fills that share a coordinate meet without overlapping.
void Fill(HDC hdc, int left, int top, int right, int bottom, int colour) {
    const RECT r{left, top, right, bottom};
    FillRect(hdc, &r, GetSysColorBrush(colour));
}

// Pixel art at (x, y), every pixel an s x s block: `ink` says what colour a character paints,
// or -1 for none.
template <typename Ink, size_t Rows>
void Stamp(HDC hdc, int x, int y, int s, const char* const (&rows)[Rows], Ink&& ink) {
    for (size_t row = 0; row < Rows; ++row)
        for (int column = 0; rows[row][column]; ++column) {
            const int colour = ink(rows[row][column]);
            if (colour < 0) continue;
            // At scale 2, the character in column 3 of row 1 covers the 2 x 2 pixels from (x + 6,
            // y + 2).
            const int px = x + column * s, py = y + static_cast<int>(row) * s;
            Fill(hdc, px, py, px + s, py + s, colour);
        }
}

// The text in `area` as DrawText places it with `format`, and the focus rectangle round it.
void DrawLabel(HWND hwnd, HDC hdc, const RECT& area, UINT format, bool focused, int s) {
    const std::string text = WindowText(hwnd);
    SetBkMode(hdc, TRANSPARENT);
    if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    RECT box = area;
    DrawText(hdc, text.c_str(), -1, &box, format);
    if (!focused || text.empty()) return;
    RECT extent = area;
    // DT_CALCRECT measures and draws nothing. It gives the text's size, so the place DrawText
    // chose is worked out again below from the same format.
    DrawText(hdc, text.c_str(), -1, &extent, format | DT_CALCRECT);
    const int width = extent.right - extent.left, height = extent.bottom - extent.top;
    int left = area.left;
    if (format & DT_CENTER) left = area.left + HalfInSteps(area.right - area.left - width, s);
    // Centred in the height whatever `format` says. The group box, whose format has no DT_VCENTER,
    // passes `focused` as false and has returned by now.
    const int top = area.top + HalfInSteps(area.bottom - area.top - height, s);
    RECT focus{left - s, top, left + width + s, top + height};
    // Text wider or taller than the area would otherwise put the frame over the button's bevel or
    // outside the control.
    IntersectRect(&focus, &focus, &area);
    DrawFocusFrame(hdc, focus, s);
}

void PaintPushButton(HWND hwnd, const ButtonState& state, HDC hdc, int s) {
    PrepareControlDC(hwnd, hdc, WM_CTLCOLORBTN);
    // Has to follow PrepareControlDC, where the parent may have set another text colour.
    SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
    const RECT r = ClientRect(hwnd);
    const int border = (Kind(hwnd) == BS_DEFPUSHBUTTON ? 2 : 1) * s;
    // The whole button is filled with the border's colour and the face laid over it, which leaves
    // the border showing round the edge.
    Fill(hdc, r.left, r.top, r.right, r.bottom, COLOR_WINDOWFRAME);
    const RECT face{r.left + border, r.top + border, r.right - border, r.bottom - border};
    Fill(hdc, face.left, face.top, face.right, face.bottom, COLOR_BTNFACE);
    RECT label = face;
    if (state.pushed) {
        Fill(hdc, face.left, face.top, face.right, face.top + s, COLOR_BTNSHADOW);
        Fill(hdc, face.left, face.top, face.left + s, face.bottom, COLOR_BTNSHADOW);
        // The text moves one step right and down with the sunken face.
        OffsetRect(&label, s, s);
    } else {
        Fill(hdc, face.left, face.top, face.right - s, face.top + s, COLOR_BTNHIGHLIGHT);
        Fill(hdc, face.left, face.top, face.left + s, face.bottom - s, COLOR_BTNHIGHLIGHT);
        // The shadow comes after the highlight and covers its far ends, so the bottom left and top
        // right corners are dark.
        Fill(hdc, face.left, face.bottom - 2 * s, face.right, face.bottom, COLOR_BTNSHADOW);
        Fill(hdc, face.right - 2 * s, face.top, face.right, face.bottom, COLOR_BTNSHADOW);
    }
    InflateRect(&label, -2 * s, -2 * s);
    DrawLabel(hwnd, hdc, label, DT_CENTER | DT_VCENTER | DT_SINGLELINE, state.focused, s);
}

// Also draws the kinds that are neither push button, radio button nor group box, as a check box.
void PaintCheck(HWND hwnd, const ButtonState& state, HDC hdc, int s) {
    const HBRUSH background = PrepareControlDC(hwnd, hdc, WM_CTLCOLORSTATIC);
    const RECT r = ClientRect(hwnd);
    FillRect(hdc, &r, background);
    const bool radio = IsRadio(Kind(hwnd));
    const bool enabled = IsWindowEnabled(hwnd);
    const int size = (radio ? kBoxSize - 1 : kBoxSize) * s;
    const int x = r.left, y = r.top + HalfInSteps(r.bottom - r.top - size, s);
    // The inside turns grey while the button is pushed, which is the only sign of a press here,
    // and stays grey while it is disabled.
    const int inside = state.pushed || !enabled ? COLOR_BTNFACE : COLOR_WINDOW;
    const int line = enabled ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW;
    if (radio) {
        Stamp(hdc, x, y, s, kRadio, [&](char c) { return c == '#' ? line : c == 'o' ? inside : -1; });
        if (state.check)
            Stamp(hdc, x + kRadioDotAt * s, y + kRadioDotAt * s, s, kRadioDot, [&](char c) { return c == '#' ? line : -1; });
    } else {
        Fill(hdc, x, y, x + size, y + size, line);
        Fill(hdc, x + s, y + s, x + size - s, y + size - s, inside);
        if (state.check) {
            // The indeterminate state has the same mark as the checked one and is told apart by
            // its grey. On a disabled box both are grey.
            const int mark = state.check == BST_INDETERMINATE || !enabled ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT;
            Stamp(hdc, x + kCheckMarkAt * s, y + kCheckMarkAt * s, s, kCheckMark, [&](char c) { return c == '#' ? mark : -1; });
        }
    }
    // The box size is used for radio buttons too, though their circle is one less, so the texts of
    // both kinds start at the same x: 17 pixels in at scale 1.
    const RECT label{x + (kBoxSize + kTextGap) * s, r.top, r.right, r.bottom};
    DrawLabel(hwnd, hdc, label, DT_LEFT | DT_VCENTER | DT_SINGLELINE, state.focused, s);
}

void PaintGroupBox(HWND hwnd, HDC hdc, int s) {
    const HBRUSH background = PrepareControlDC(hwnd, hdc, WM_CTLCOLORSTATIC);
    const RECT r = ClientRect(hwnd);
    TEXTMETRIC metrics;
    GetTextMetrics(hdc, &metrics);
    // The frame's top line runs through the middle of the text's height, not along the top of the
    // window.
    const int line = r.top + HalfInSteps(metrics.tmHeight, s);
    // Etched: a dark line with a white one just below and to the right of it.
    auto frame = [&](int left, int top, int right, int bottom, int colour) {
        Fill(hdc, left, top, right, top + s, colour);
        Fill(hdc, left, bottom - s, right, bottom, colour);
        Fill(hdc, left, top, left + s, bottom, colour);
        Fill(hdc, right - s, top, right, bottom, colour);
    };
    // The white frame goes first, one step right and down, so that the dark one drawn next stays
    // whole where they cross.
    frame(r.left + s, line + s, r.right, r.bottom, COLOR_BTNHIGHLIGHT);
    frame(r.left, line, r.right - s, r.bottom - s, COLOR_BTNSHADOW);
    const std::string text = WindowText(hwnd);
    if (text.empty()) return;
    RECT label{r.left + kGroupTextIndent * s, r.top, r.right - kGroupTextIndent * s, r.top + metrics.tmHeight};
    RECT extent = label;
    DrawText(hdc, text.c_str(), -1, &extent, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
    // Clears the stretch of frame behind the text, with two steps to spare on either side but not
    // beyond the label's right end. It has to come after the frames and before the text.
    RECT behind{label.left - 2 * s, label.top, std::min(extent.right + 2 * s, label.right), label.bottom};
    FillRect(hdc, &behind, background);
    DrawLabel(hwnd, hdc, label, DT_LEFT | DT_SINGLELINE, false, s);
}

void Paint(HWND hwnd, const ButtonState& state, HDC hdc) {
    const int s = ControlScale(hwnd);
    const DWORD kind = Kind(hwnd);
    if (kind == BS_GROUPBOX) PaintGroupBox(hwnd, hdc, s);
    else if (IsPushButton(kind)) PaintPushButton(hwnd, state, hdc, s);
    else PaintCheck(hwnd, state, hdc, s);
}

void SetPushed(HWND hwnd, ButtonState& state, bool pushed) {
    // Mouse moves during a press come through here one after another; only a real change repaints.
    if (state.pushed == pushed) return;
    state.pushed = pushed;
    Redraw(hwnd);
}

void SetCheck(HWND hwnd, ButtonState& state, WPARAM check) {
    const DWORD kind = Kind(hwnd);
    // More than the kind takes becomes its most: 2 sent to a BS_CHECKBOX is stored as 1, and
    // anything sent to a push button as 0.
    const UINT value = std::min(static_cast<UINT>(check), MostCheck(kind));
    // Done before the test for an unchanged check, so that setting the check a radio button
    // already has still puts its WS_TABSTOP right.
    if (IsRadio(kind)) {
        const DWORD style = WindowStyle(hwnd);
        SetWindowStyle(hwnd, value ? style | WS_TABSTOP : style & ~WS_TABSTOP);
    }
    if (state.check == value) return;
    state.check = value;
    Redraw(hwnd);
}

// The auto radio buttons of the button's group but itself.
void UncheckGroup(HWND hwnd) {
    HWND first = hwnd;
    // Walks back to the control that opens the group, or to the first sibling if none has
    // WS_GROUP.
    while (!(WindowStyle(first) & WS_GROUP))
        if (HWND previous = GetWindow(first, GW_HWNDPREV)) first = previous;
        else break;
    for (HWND h = first; h; h = GetWindow(h, GW_HWNDNEXT)) {
        // `first` normally has WS_GROUP itself, so only a later control with it ends the group.
        if (h != first && (WindowStyle(h) & WS_GROUP)) break;
        // Room for "BUTTON" and its zero with one to spare: a longer class name is cut to 7
        // characters and so cannot compare equal. The class is checked because other classes give
        // the same low style bits their own meaning.
        char name[8];
        if (h != hwnd && (WindowStyle(h) & BS_TYPEMASK) == BS_AUTORADIOBUTTON && GetClassName(h, name, sizeof name) &&
            lstrcmpi(name, "BUTTON") == 0)
            SendMessage(h, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

// The check is changed by message rather than by SetCheck, so that a window procedure put in front
// of this one sees it too.
void Click(HWND hwnd, ButtonState& state) {
    switch (Kind(hwnd)) {
    case BS_AUTOCHECKBOX: SendMessage(hwnd, BM_SETCHECK, state.check ? BST_UNCHECKED : BST_CHECKED, 0); break;
    // 0, 1, 2 and back to 0.
    case BS_AUTO3STATE: SendMessage(hwnd, BM_SETCHECK, (state.check + 1) % 3, 0); break;
    case BS_AUTORADIOBUTTON:
        SendMessage(hwnd, BM_SETCHECK, BST_CHECKED, 0);
        UncheckGroup(hwnd);
        break;
    default: break;
    }
    // Sent last, so that the parent's handler reads the new check. The handler may destroy the
    // window and the state with it, so nothing here uses `state` afterwards.
    NotifyParent(hwnd, BN_CLICKED);
}

// Ends a press without a click.
void CancelPress(HWND hwnd, ButtonState& state) {
    if (state.press == ButtonState::Press::None) return;
    const bool byMouse = state.press == ButtonState::Press::Mouse;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back to this window; that then
    // finds no press to end.
    state.press = ButtonState::Press::None;
    SetPushed(hwnd, state, false);
    if (byMouse && GetCapture() == hwnd) ReleaseCapture();
}

LRESULT DialogCode(DWORD kind) {
    switch (kind) {
    case BS_GROUPBOX: return DLGC_STATIC;
    case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    default: return DLGC_BUTTON;
    }
}

bool Inside(HWND hwnd, LPARAM point) {
    const RECT r = ClientRect(hwnd);
    // With the capture held the pointer can be left of or above the button. GET_X_LPARAM and
    // GET_Y_LPARAM keep the sign, where LOWORD would turn -1 into 65535.
    return PtInRect(&r, POINT{GET_X_LPARAM(point), GET_Y_LPARAM(point)}) != FALSE;
}

void Release(HWND hwnd, ButtonState& state, LPARAM point) {
    if (state.press != ButtonState::Press::Mouse) return;
    const bool inside = Inside(hwnd, point);
    // The press is over before the click is reported, so a handler that opens a dialog does not
    // find the mouse still captured.
    CancelPress(hwnd, state);
    // Releasing the capture sends messages, and a handler may have destroyed the window, and
    // `state` with it.
    if (inside && IsWindow(hwnd)) Click(hwnd, state);
}

// Presses and releases, with the mouse and with Space.
std::optional<LRESULT> PressProc(HWND hwnd, ButtonState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    auto groupBox = [hwnd] { return Kind(hwnd) == BS_GROUPBOX; };
    switch (message) {
    case WM_LBUTTONDOWN:
    // With CS_DBLCLKS the second of two quick presses comes as this message instead of
    // WM_LBUTTONDOWN; it has to count as a press or that click would be lost.
    case WM_LBUTTONDBLCLK:
        if (groupBox()) return 0;
        SetFocus(hwnd);
        SetCapture(hwnd);
        state.press = ButtonState::Press::Mouse;
        SetPushed(hwnd, state, true);
        return 0;
    case WM_MOUSEMOVE:
        // Only the look follows the pointer. The press stays, so moving back over the button shows
        // it pushed again.
        if (state.press == ButtonState::Press::Mouse && GetCapture() == hwnd) SetPushed(hwnd, state, Inside(hwnd, lParam));
        return 0;
    case WM_LBUTTONUP: Release(hwnd, state, lParam); return 0;
    case WM_CAPTURECHANGED:
        // The capture has already gone, so there is nothing to release. A press by Space does not
        // depend on it and goes on.
        if (state.press == ButtonState::Press::Mouse) {
            state.press = ButtonState::Press::None;
            SetPushed(hwnd, state, false);
        }
        return 0;
    case WM_KEYDOWN:
        // Holding Space repeats WM_KEYDOWN; the repeats find a press under way and do nothing, as
        // does Space during a mouse press.
        if (wParam == VK_SPACE && !groupBox() && state.press == ButtonState::Press::None) {
            state.press = ButtonState::Press::Space;
            SetPushed(hwnd, state, true);
        }
        return 0;
    case WM_KEYUP:
        // A Space that went down while another window had the focus clicks nothing when it comes
        // up here.
        if (wParam == VK_SPACE && state.press == ButtonState::Press::Space) {
            CancelPress(hwnd, state);
            Click(hwnd, state);
        }
        return 0;
    case BM_CLICK:
        if (groupBox() || !IsWindowEnabled(hwnd)) return 0;
        // An lParam of 0 is the client area's top left corner, which counts as inside, so the
        // release clicks.
        SendMessage(hwnd, WM_LBUTTONDOWN, 0, 0);
        SendMessage(hwnd, WM_LBUTTONUP, 0, 0);
        return 0;
    default: return std::nullopt;
    }
}

// The focus and enabling, which end a press.
std::optional<LRESULT> FocusProc(HWND hwnd, ButtonState& state, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_SETFOCUS: state.focused = true; break;
    case WM_KILLFOCUS:
        state.focused = false;
        CancelPress(hwnd, state);
        break;
    case WM_ENABLE:
        if (!wParam) CancelPress(hwnd, state);
        break;
    default: return std::nullopt;
    }
    // CancelPress repaints only if the button was shown pushed; the focus rectangle and the grey
    // text need it in any case.
    Redraw(hwnd);
    return 0;
}

LRESULT SetText(HWND hwnd, LPCSTR text) {
    const LRESULT result = DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    // A group box's old text may reach past the new one over its frame: the parent repaints there.
    if (Kind(hwnd) == BS_GROUPBOX) {
        RECT r;
        GetWindowRect(hwnd, &r);
        // Turns the two corners from screen coordinates (the null window) into the parent's client
        // coordinates.
        MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
        InvalidateRect(GetParent(hwnd), &r, TRUE);
    }
    Redraw(hwnd);
    return result;
}

void SetKind(HWND hwnd, WPARAM kind, LPARAM redraw) {
    // Only the type bits are replaced; WS_TABSTOP, WS_GROUP and the rest of the style stay.
    SetWindowStyle(hwnd, (WindowStyle(hwnd) & ~BS_TYPEMASK) | (static_cast<DWORD>(kind) & BS_TYPEMASK));
    if (LOWORD(redraw)) Redraw(hwnd);
}

// The check, the state, the kind, the text.
std::optional<LRESULT> StateProc(HWND hwnd, ButtonState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case BM_GETCHECK: return state.check;
    case BM_SETCHECK: SetCheck(hwnd, state, wParam); return 0;
    // The flags lie above the check's two bits: checked, pushed and focused give 1 + 4 + 8 = 13.
    case BM_GETSTATE: return state.check | (state.pushed ? BST_PUSHED : 0) | (state.focused ? BST_FOCUS : 0);
    // Changes only the look. No press begins, so no click follows when it is set back.
    case BM_SETSTATE: SetPushed(hwnd, state, wParam != 0); return 0;
    case BM_SETSTYLE: SetKind(hwnd, wParam, lParam); return 0;
    case WM_SETTEXT: return SetText(hwnd, reinterpret_cast<LPCSTR>(lParam));
    default: return std::nullopt;
    }
}

// Painting, where the mouse reaches it, and what it is to the dialog manager.
std::optional<LRESULT> LookProc(HWND hwnd, ButtonState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: return PaintControl(hwnd, [&](HDC hdc) { Paint(hwnd, state, hdc); });
    case WM_ERASEBKGND: return 1;  // WM_PAINT paints all of it (a group box: only what it shows)
    case WM_NCHITTEST:
        // The controls in a group box are its siblings, not its children; the mouse has to pass
        // through the box to reach any that lie beneath it.
        return Kind(hwnd) == BS_GROUPBOX ? HTTRANSPARENT : DefWindowProc(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE: return DialogCode(Kind(hwnd));
    default: return std::nullopt;
    }
}

// No message is taken by two of these parts, so their order does not matter. One added to two of
// them would reach only the earlier.
constexpr auto ButtonProc = ProcedureOfParts<ButtonState, LookProc, PressProc, FocusProc, StateProc>;

}  // namespace

void RegisterButtonClass() {
    RegisterControlClass("BUTTON", ControlProcedure<ButtonState, ButtonProc>, LoadCursor(nullptr, IDC_ARROW));
}

}  // namespace starlume
