#include "edit.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/gdi/gdi.h"
#include "runtime/kernel/secure_text.h"
#include "runtime/kernel/strings.h"
#include "runtime/runtime.h"
#include "runtime/user/beep.h"
#include "runtime/user/clipboard.h"
#include "runtime/user/controls/control.h"
#include "runtime/winapi.h"

namespace starlume {

namespace {

constexpr size_t kDefaultLimit = 30000;
constexpr size_t kLargestLimit = 0x7FFFFFFE;
constexpr char kDefaultPasswordChar = '*';
constexpr int kMargin = 2;  // between the border and the text, at scale 1

struct EditState : ClassState {
    SecureText text;  // a password's only home: no copy of it stays behind in freed memory
    size_t anchor = 0, caret = 0;  // the selection runs between them; the caret is its moving end
    size_t scroll = 0;             // the first character in view
    size_t limit = kDefaultLimit;
    char passwordChar = 0;
    bool modified = false;
    bool focused = false;
    bool dragging = false;

    size_t start() const { return std::min(anchor, caret); }
    size_t end() const { return std::max(anchor, caret); }
};

bool Held(int key) { return GetKeyState(key) < 0; }

const Font* FontFor(HWND hwnd) { return Runtime::current().gdi().font_of(ControlFont(hwnd)); }

// What the field shows for the text: the text, or a password character for each of its characters.
std::string Shown(const EditState& state) {
    return state.passwordChar ? std::string(state.text.size(), state.passwordChar) : std::string(state.text.view());
}

// Where the text goes in the client area: the margins off, the line centred in the height.
struct Layout {
    RECT view{};  // text is clipped to it
    int top = 0;  // of the line
    int lineHeight = 0;
    int scale = 1;
};

Layout LayoutOf(HWND hwnd) {
    Layout l;
    const Font* font = FontFor(hwnd);
    l.scale = font ? font->scale() : 1;
    l.lineHeight = font ? font->metrics().height : 0;
    const RECT client = ClientRect(hwnd);
    const int margin = kMargin * l.scale;
    l.view = RECT{client.left + margin, client.top, std::max(client.left + margin, client.right - margin), client.bottom};
    l.top = client.top + std::max(0, HalfInSteps(client.bottom - client.top - l.lineHeight, l.scale));
    return l;
}

int Width(const Font* font, std::string_view text) { return font ? font->text_width(text) : 0; }

// The x of the boundary before character `index`, in client coordinates.
int XOf(HWND hwnd, const EditState& state, size_t index) {
    const Font* font = FontFor(hwnd);
    const std::string shown = Shown(state);
    const int left = LayoutOf(hwnd).view.left;
    if (index >= state.scroll) return left + Width(font, std::string_view(shown).substr(state.scroll, index - state.scroll));
    return left - Width(font, std::string_view(shown).substr(index, state.scroll - index));
}

// The boundary nearest to client x.
size_t IndexAt(HWND hwnd, const EditState& state, int x) {
    const Font* font = FontFor(hwnd);
    const std::string shown = Shown(state);
    const int left = LayoutOf(hwnd).view.left;
    if (x < left) {
        // Left of the view: the characters scrolled out, nearest first.
        int edge = left;
        for (size_t i = state.scroll; i > 0; --i) {
            const int w = font ? font->char_width(static_cast<unsigned char>(shown[i - 1])) : 0;
            if (x >= edge - w / 2) return i;
            edge -= w;
        }
        return 0;
    }
    int edge = left;
    for (size_t i = state.scroll; i < shown.size(); ++i) {
        const int w = font ? font->char_width(static_cast<unsigned char>(shown[i])) : 0;
        if (x < edge + (w + 1) / 2) return i;
        edge += w;
    }
    return shown.size();
}

// Scrolls so that the caret shows, and so that no room is left at the right while text is
// scrolled out at the left.
void ScrollToCaret(HWND hwnd, EditState& state) {
    if (!(WindowStyle(hwnd) & ES_AUTOHSCROLL)) {
        state.scroll = 0;
        return;
    }
    const Font* font = FontFor(hwnd);
    const std::string shown = Shown(state);
    const RECT view = LayoutOf(hwnd).view;
    const int room = view.right - view.left;
    state.scroll = std::min(state.scroll, state.caret);
    while (state.scroll < state.caret &&
           Width(font, std::string_view(shown).substr(state.scroll, state.caret - state.scroll)) > room)
        ++state.scroll;
    while (state.scroll > 0 && Width(font, std::string_view(shown).substr(state.scroll - 1)) <= room) --state.scroll;
}

void PlaceCaret(HWND hwnd, const EditState& state) {
    if (state.focused) SetCaretPos(XOf(hwnd, state, state.caret), LayoutOf(hwnd).top);
}

// After the caret or the selection moved: in view, drawn, the caret in its place.
void Moved(HWND hwnd, EditState& state) {
    ScrollToCaret(hwnd, state);
    PlaceCaret(hwnd, state);
    Redraw(hwnd);
}

void Select(HWND hwnd, EditState& state, size_t anchor, size_t caret) {
    state.anchor = std::min(anchor, state.text.size());
    state.caret = std::min(caret, state.text.size());
    Moved(hwnd, state);
}

void Changed(HWND hwnd, EditState& state) {
    NotifyParent(hwnd, EN_UPDATE);
    if (!IsWindow(hwnd)) return;
    Moved(hwnd, state);
    NotifyParent(hwnd, EN_CHANGE);
}

std::string_view FirstLine(std::string_view text) { return text.substr(0, text.find_first_of("\r\n")); }

// Puts `insert` in place of the selection, the caret after it: what does not fit the limit (or
// the field) is cut off, with EN_MAXTEXT. False when that refused all of a non-empty insert.
bool ReplaceSelection(HWND hwnd, EditState& state, std::string_view insert) {
    insert = FirstLine(insert);
    const size_t start = state.start(), removed = state.end() - start;
    bool cut = false;
    const size_t kept = state.text.size() - removed;
    const size_t room = state.limit > kept ? state.limit - kept : 0;
    if (insert.size() > room) {
        insert = insert.substr(0, room);
        cut = true;
    }
    if (!(WindowStyle(hwnd) & ES_AUTOHSCROLL)) {
        // The whole text must fit the field.
        const Font* font = FontFor(hwnd);
        const RECT view = LayoutOf(hwnd).view;
        auto widthWith = [&](size_t n) {
            // A password is measured by its password characters, without a copy of its text.
            if (state.passwordChar) return Width(font, std::string(kept + n, state.passwordChar));
            std::string next(state.text.view());
            next.replace(start, removed, insert.substr(0, n));
            return Width(font, next);
        };
        size_t n = insert.size();
        while (n > 0 && widthWith(n) > view.right - view.left) --n;
        if (n < insert.size()) {
            insert = insert.substr(0, n);
            cut = true;
        }
    }
    const bool refused = cut && insert.empty();
    if (cut) NotifyParent(hwnd, EN_MAXTEXT);
    if (!IsWindow(hwnd) || (insert.empty() && removed == 0)) return !refused;
    state.text.replace(start, removed, insert);
    state.anchor = state.caret = start + insert.size();
    state.modified = true;
    Changed(hwnd, state);
    return !refused;
}

void Type(HWND hwnd, EditState& state, std::string_view insert) {
    if (!ReplaceSelection(hwnd, state, insert)) WarningBeep();
}

void DeleteSelection(HWND hwnd, EditState& state) {
    if (state.start() != state.end()) ReplaceSelection(hwnd, state, {});
}

// A password field's text never reaches the clipboard.
bool Copy(const EditState& state) {
    if (state.passwordChar) {
        WarningBeep();
        return false;
    }
    if (state.start() == state.end()) return false;
    SetClipboardText(state.text.view().substr(state.start(), state.end() - state.start()));
    return true;
}

void Cut(HWND hwnd, EditState& state) {
    if (Copy(state)) DeleteSelection(hwnd, state);
}

// The clipboard's first line. What may be a password pasted into a password field leaves no copy
// here either.
void Paste(HWND hwnd, EditState& state) {
    SecureText pasted;
    ReadClipboardText(pasted);
    const std::string_view line = FirstLine(pasted.view());
    if (!line.empty()) Type(hwnd, state, line);
}

void KeyDown(HWND hwnd, EditState& state, WPARAM key) {
    const bool shift = Held(VK_SHIFT), control = Held(VK_CONTROL);
    auto moveTo = [&](size_t caret) { Select(hwnd, state, shift ? state.anchor : caret, caret); };
    switch (key) {
    case VK_LEFT: moveTo(state.caret > 0 ? state.caret - 1 : 0); break;
    case VK_RIGHT: moveTo(std::min(state.caret + 1, state.text.size())); break;
    case VK_HOME: moveTo(0); break;
    case VK_END: moveTo(state.text.size()); break;
    case VK_DELETE:
        if (shift) {
            Cut(hwnd, state);
        } else if (state.start() != state.end()) {
            DeleteSelection(hwnd, state);
        } else if (state.caret < state.text.size()) {
            state.anchor = state.caret + 1;
            DeleteSelection(hwnd, state);
        }
        break;
    case VK_INSERT:
        if (shift) Paste(hwnd, state);
        else if (control) Copy(state);
        break;
    default: break;
    }
}

void Character(HWND hwnd, EditState& state, unsigned char c) {
    switch (c) {
    case 0x01: Select(hwnd, state, 0, state.text.size()); return;  // Ctrl+A
    case 0x03: Copy(state); return;                           // Ctrl+C
    case 0x16: Paste(hwnd, state); return;                          // Ctrl+V
    case 0x18: Cut(hwnd, state); return;                            // Ctrl+X
    case 0x08:                                                      // Backspace
        if (state.start() == state.end() && state.caret > 0) state.anchor = state.caret - 1;
        DeleteSelection(hwnd, state);
        return;
    default:
        if (c >= 0x20 && c != 0x7F) Type(hwnd, state, std::string_view(reinterpret_cast<const char*>(&c), 1));
    }
}

void Paint(HWND hwnd, const EditState& state, HDC hdc) {
    const bool enabled = IsWindowEnabled(hwnd);
    const HBRUSH background = PrepareControlDC(hwnd, hdc, enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
    const RECT client = ClientRect(hwnd);
    FillRect(hdc, &client, background);
    if (!enabled) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(hdc, TRANSPARENT);
    const Layout layout = LayoutOf(hwnd);
    const std::string shown = Shown(state);
    const char* visible = shown.c_str() + state.scroll;
    const UINT count = static_cast<UINT>(shown.size() - state.scroll);
    ExtTextOut(hdc, layout.view.left, layout.top, ETO_CLIPPED, &layout.view, visible, count, nullptr);
    if (state.start() == state.end() || (!state.focused && !(WindowStyle(hwnd) & ES_NOHIDESEL))) return;
    RECT selected{XOf(hwnd, state, state.start()), layout.top, XOf(hwnd, state, state.end()),
                  layout.top + layout.lineHeight};
    if (!IntersectRect(&selected, &selected, &layout.view)) return;
    FillRect(hdc, &selected, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    ExtTextOut(hdc, layout.view.left, layout.top, ETO_CLIPPED, &selected, visible, count, nullptr);
}

void TakeFocus(HWND hwnd, EditState& state) {
    state.focused = true;
    const Layout layout = LayoutOf(hwnd);
    CreateCaret(hwnd, nullptr, layout.scale, layout.lineHeight);
    PlaceCaret(hwnd, state);
    ShowCaret(hwnd);
    Redraw(hwnd);
    NotifyParent(hwnd, EN_SETFOCUS);
}

void LoseFocus(HWND hwnd, EditState& state) {
    state.focused = false;
    state.dragging = false;
    DestroyCaret();
    Redraw(hwnd);
    NotifyParent(hwnd, EN_KILLFOCUS);
}

// WM_NCCREATE. The text lives here, not in the window record, so a password has one home.
LRESULT Create(HWND hwnd, EditState& state, const CREATESTRUCT* cs) {
    if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) state.text.assign(FirstLine(cs->lpszName));
    if (WindowStyle(hwnd) & ES_PASSWORD) state.passwordChar = kDefaultPasswordChar;
    return TRUE;
}

void SetText(HWND hwnd, EditState& state, LPCSTR text) {
    state.text.assign(FirstLine(text ? text : ""));
    state.anchor = state.caret = state.scroll = 0;
    state.modified = false;
    Changed(hwnd, state);
}

// EM_GETLINE: the buffer's first WORD gives its size; no terminating zero.
LRESULT GetLine(const EditState& state, LPSTR buffer) {
    if (!buffer) return 0;
    WORD size;
    std::memcpy(&size, buffer, sizeof size);
    const size_t copied = std::min(state.text.size(), static_cast<size_t>(size));
    std::copy_n(state.text.data(), copied, buffer);
    return static_cast<LRESULT>(copied);
}

void SetPasswordChar(HWND hwnd, EditState& state, WPARAM character) {
    state.passwordChar = static_cast<char>(character);
    const DWORD style = WindowStyle(hwnd);
    SetWindowStyle(hwnd, character ? style | ES_PASSWORD : style & ~ES_PASSWORD);
    Moved(hwnd, state);
}

// The text from the window's creation on, its limit, its modified flag and how it shows.
std::optional<LRESULT> TextProc(HWND hwnd, EditState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE: return Create(hwnd, state, reinterpret_cast<const CREATESTRUCT*>(lParam));
    case WM_SETTEXT: SetText(hwnd, state, reinterpret_cast<LPCSTR>(lParam)); return TRUE;
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<LPSTR>(lParam);
        if (!buffer || wParam == 0) return 0;
        return static_cast<LRESULT>(CopyToBuffer(state.text.view(), buffer, wParam));
    }
    case WM_GETTEXTLENGTH:
    case EM_LINELENGTH: return static_cast<LRESULT>(state.text.size());
    case EM_GETLINECOUNT: return 1;
    case EM_GETLINE: return GetLine(state, reinterpret_cast<LPSTR>(lParam));
    case EM_LIMITTEXT: state.limit = wParam ? std::min(static_cast<size_t>(wParam), kLargestLimit) : kLargestLimit; return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(state.limit);
    case EM_GETMODIFY: return state.modified;
    case EM_SETMODIFY: state.modified = wParam != 0; return 0;
    case EM_GETPASSWORDCHAR: return static_cast<unsigned char>(state.passwordChar);
    case EM_SETPASSWORDCHAR: SetPasswordChar(hwnd, state, wParam); return 0;
    default: return std::nullopt;
    }
}

LRESULT GetSelection(const EditState& state, DWORD* start, DWORD* end) {
    const auto first = static_cast<DWORD>(state.start()), last = static_cast<DWORD>(state.end());
    if (start) *start = first;
    if (end) *end = last;
    return static_cast<LRESULT>(static_cast<DWORD>(MAKELONG(first, last)));
}

// EM_SETSEL: -1 for the end of the text; a start of -1 removes the selection, the caret staying.
void SetSelection(HWND hwnd, EditState& state, int start, int end) {
    if (start < 0) Select(hwnd, state, state.caret, state.caret);
    else Select(hwnd, state, static_cast<size_t>(start), end < 0 ? state.text.size() : static_cast<size_t>(end));
}

// The selection and what is done with it: replaced, copied, cut, pasted over, deleted.
std::optional<LRESULT> SelectionProc(HWND hwnd, EditState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case EM_GETSEL: return GetSelection(state, reinterpret_cast<DWORD*>(wParam), reinterpret_cast<DWORD*>(lParam));
    case EM_SETSEL: SetSelection(hwnd, state, static_cast<int>(wParam), static_cast<int>(lParam)); return 0;
    case EM_REPLACESEL: {
        const auto* text = reinterpret_cast<LPCSTR>(lParam);
        ReplaceSelection(hwnd, state, text ? text : "");
        return 0;
    }
    case EM_SCROLLCARET: Moved(hwnd, state); return TRUE;
    case WM_COPY: Copy(state); return 0;
    case WM_CUT: Cut(hwnd, state); return 0;
    case WM_PASTE: Paste(hwnd, state); return 0;
    case WM_CLEAR: DeleteSelection(hwnd, state); return 0;
    default: return std::nullopt;
    }
}

void PressButton(HWND hwnd, EditState& state, WPARAM keys, int x) {
    if (GetFocus() != hwnd) SetFocus(hwnd);
    if (!IsWindow(hwnd)) return;
    const size_t at = IndexAt(hwnd, state, x);
    Select(hwnd, state, (keys & MK_SHIFT) ? state.anchor : at, at);
    SetCapture(hwnd);
    state.dragging = true;
}

// The focus, the keyboard and the mouse.
std::optional<LRESULT> InputProc(HWND hwnd, EditState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETFOCUS: TakeFocus(hwnd, state); return 0;
    case WM_KILLFOCUS: LoseFocus(hwnd, state); return 0;
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_KEYDOWN: KeyDown(hwnd, state, wParam); return 0;
    case WM_CHAR: Character(hwnd, state, static_cast<unsigned char>(wParam)); return 0;
    case WM_LBUTTONDOWN: PressButton(hwnd, state, wParam, GET_X_LPARAM(lParam)); return 0;
    case WM_MOUSEMOVE:
        if (state.dragging && GetCapture() == hwnd)
            Select(hwnd, state, state.anchor, IndexAt(hwnd, state, GET_X_LPARAM(lParam)));
        return 0;
    case WM_LBUTTONUP:
        if (state.dragging && GetCapture() == hwnd) ReleaseCapture();
        state.dragging = false;
        return 0;
    case WM_CAPTURECHANGED: state.dragging = false; return 0;
    case WM_LBUTTONDBLCLK: Select(hwnd, state, 0, state.text.size()); return 0;
    default: return std::nullopt;
    }
}

void SetFont(HWND hwnd, EditState& state, WPARAM font, LPARAM redraw) {
    DefWindowProc(hwnd, WM_SETFONT, font, redraw);
    if (state.focused) {
        const Layout layout = LayoutOf(hwnd);
        CreateCaret(hwnd, nullptr, layout.scale, layout.lineHeight);
        ShowCaret(hwnd);
    }
    Moved(hwnd, state);
}

// Painting, and what changes how the field is drawn.
std::optional<LRESULT> PaintProc(HWND hwnd, EditState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: return PaintControl(hwnd, [&](HDC hdc) { Paint(hwnd, state, hdc); });
    case WM_ERASEBKGND: return 1;  // WM_PAINT paints all of it
    case WM_ENABLE: Redraw(hwnd); return 0;
    case WM_SIZE: Moved(hwnd, state); return 0;
    case WM_SETFONT: SetFont(hwnd, state, wParam, lParam); return 0;
    default: return std::nullopt;
    }
}

constexpr auto EditProc = ProcedureOfParts<EditState, TextProc, SelectionProc, InputProc, PaintProc>;

}  // namespace

void RegisterEditClass() {
    RegisterControlClass("EDIT", ControlProcedure<EditState, EditProc>, LoadCursor(nullptr, IDC_IBEAM));
}

}  // namespace starlume
