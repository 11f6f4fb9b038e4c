/*
 * Turns a dialog template into a window with its child controls and, for a modal dialog, pumps the
 * thread's messages until the dialog ends. CreateDialogFromTemplate does the making for both
 * kinds, and RunModalDialog wraps it with the loop. They share one DialogState per window in the
 * runtime's table: creation fills in the units, font and default id, EndDialog only sets a flag
 * and a result there, and the loop reads them. The state has to be added before the controls are
 * made, and in a modal run it has to outlive the window.
 */
#include "dialog.h"

#include <algorithm>

#include "runtime/gdi/gdi.h"
#include "runtime/gdi/text.h"
#include "runtime/kernel/resource.h"
#include "runtime/runtime.h"
#include "runtime/user/dialogs/defdlg.h"
#include "runtime/user/nonclient.h"
#include "runtime/user/window.h"
#include "runtime/winapi.h"

namespace starlume {

// The pointer leads into the map, so it holds while other dialogs come and go but not past this
// dialog's own removal. Callers that run messages in between look it up again.
DialogState* DialogTable::find(HWND dialog) {
    auto it = dialogs_.find(dialog);
    return it == dialogs_.end() ? nullptr : &it->second;
}

// Frees the font with the window. While a modal loop runs the entry itself stays, since
// RunModalDialog still has to read the result, and that function removes it. A dialog destroyed
// during WM_INITDIALOG has no loop yet, so its entry goes at once.
void DialogTable::window_destroyed(HWND dialog) {
    auto it = dialogs_.find(dialog);
    if (it == dialogs_.end()) return;
    // The controls, which drew with the font, have gone before the dialog.
    if (it->second.font) DeleteObject(it->second.font);
    it->second.font = nullptr;
    if (!it->second.modalLoopRuns) dialogs_.erase(it);
}

namespace {

constexpr LPCSTR kDialogClass = "#32770";

// The class names that templates give by number.
LPCSTR ControlClassName(uint16_t ordinal) {
    // An unknown number gives nullptr, which makes CreateItems fail and with it the whole dialog.
    switch (ordinal) {
    case resources::kClassButton: return "BUTTON";
    case resources::kClassEdit: return "EDIT";
    case resources::kClassStatic: return "STATIC";
    case resources::kClassListBox: return "LISTBOX";
    case resources::kClassScrollBar: return "SCROLLBAR";
    case resources::kClassComboBox: return "COMBOBOX";
    default: return nullptr;
    }
}

// The pointer may lead into the template's own string, so the template must live as long as the
// result is used.
LPCSTR ClassNameOf(const resources::NumberOrText& name) {
    return name.numbered ? ControlClassName(name.number) : name.text.c_str();
}

// A text, or a number handed on as MAKEINTRESOURCE (an SS_ICON's icon).
LPCSTR TextOf(const resources::NumberOrText& text) {
    return text.numbered ? MAKEINTRESOURCE(text.number) : text.text.c_str();
}

// Registers the class on first use; later dialogs find it already there.
bool EnsureDialogClass() {
    if (Runtime::current().windows().find_class(kDialogClass)) return true;
    WNDCLASS wc = {};
    wc.style = CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = DefDlgProc;
    // The extra bytes hold the DWLP_ slots. Without them the SetWindowLongPtr that stores the
    // dialog procedure would have nowhere to write.
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kDialogClass;
    return RegisterClass(&wc) != 0;
}

// The window's rectangle on the screen, as dialog.h says.
RECT PlaceDialog(const resources::DialogTemplate& t, const DialogBaseUnits& units, DWORD style, DWORD exStyle,
                 HWND owner) {
    POINT origin{units.pixels_x(t.x), units.pixels_y(t.y)};
    if (owner && !(t.style & DS_ABSALIGN)) ClientToScreen(owner, &origin);
    const RECT client{origin.x, origin.y, origin.x + units.pixels_x(t.cx), origin.y + units.pixels_y(t.cy)};
    RECT rect = WindowRectFor(style, exStyle, client);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    if (t.style & DS_CENTER)
        OffsetRect(&rect, (screenWidth - width) / 2 - rect.left, (screenHeight - height) / 2 - rect.top);
    // Clamps the window to the screen. With a screen 800 wide and a window 300 wide at left 600,
    // min gives 500 and dx is -100. A window 1000 wide gives at most -200, which max raises to 0,
    // so an oversized dialog keeps its top-left corner visible and runs over the right or bottom
    // edge.
    const int dx = std::max(0, std::min(screenWidth - width, static_cast<int>(rect.left))) - rect.left;
    const int dy = std::max(0, std::min(screenHeight - height, static_cast<int>(rect.top))) - rect.top;
    OffsetRect(&rect, dx, dy);
    return rect;
}

// Stops at the first item that fails and leaves the controls made so far; the caller destroys the
// dialog, and its children go with it.
bool CreateItems(HWND dialog, const resources::DialogTemplate& t, DialogState& state, HINSTANCE instance) {
    for (const resources::DialogItem& item : t.items) {
        LPCSTR cls = ClassNameOf(item.windowClass);
        if (!cls) return false;
        LPVOID creationData = item.creationData.empty() ? nullptr : const_cast<uint8_t*>(item.creationData.data());
        // WS_EX_NOPARENTNOTIFY keeps the controls from sending the dialog WM_PARENTNOTIFY when
        // they are created or destroyed.
        HWND control = CreateWindowEx(item.extendedStyle | WS_EX_NOPARENTNOTIFY, cls, TextOf(item.text),
                                      item.style | WS_CHILD, state.units.pixels_x(item.x), state.units.pixels_y(item.y),
                                      state.units.pixels_x(item.cx), state.units.pixels_y(item.cy), dialog,
                                      reinterpret_cast<HMENU>(static_cast<intptr_t>(item.id)), instance, creationData);
        if (!control) return false;
        SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
        // Only the first default push button counts: once defaultId is non-zero, later controls
        // are not asked.
        if (state.defaultId == 0 && (SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
            state.defaultId = item.id;
    }
    return true;
}

}  // namespace

FontRequest DialogFontRequest(const resources::DialogTemplate& t, int scale) {
    if (t.style & DS_SETFONT) return FontRequest{t.fontFace, t.fontPoints, kFontWeightNormal, scale};
    return SystemFontRequest(scale);
}

// Tries the same font request that creation would make, so the answer matches what
// CreateDialogFromTemplate will meet, without making a window.
bool DialogFontOpens(LPCSTR id, std::string& why) {
    Runtime& rt = Runtime::current();
    const resources::DialogTemplate* t = rt.resources().dialog(id);
    if (!t) return why = "the program has no such dialog", false;
    return Font::open(DialogFontRequest(*t, rt.scale()), &why) != nullptr;
}

// The order matters: the font is opened first because its base units size the window, then come
// the window, its state, the controls and WM_INITDIALOG. Each failure before the state exists must
// delete the font by hand.
HWND CreateDialogFromTemplate(const resources::DialogTemplate& t, HINSTANCE instance, HWND owner, DLGPROC procedure,
                              LPARAM param, DialogKind kind) {
    Runtime& rt = Runtime::current();
    // An empty class text means the default dialog class. A class given by number is not supported
    // and ends in nullptr.
    const bool ownClass = !t.windowClass.numbered && !t.windowClass.text.empty();
    if (!ownClass && !EnsureDialogClass()) return nullptr;
    LPCSTR cls = ownClass ? t.windowClass.text.c_str() : t.windowClass.numbered ? nullptr : kDialogClass;
    if (!cls) return nullptr;
    HFONT font = CreateFontFor(DialogFontRequest(t, rt.scale()));
    const Font* opened = rt.gdi().font_of(font);
    if (!opened) {
        DeleteObject(font);
        return nullptr;
    }

    // The window starts hidden even if the template says WS_VISIBLE, so it is not seen before its
    // controls exist and WM_INITDIALOG has been handled. The style is looked at again at the end
    // for modeless dialogs.
    const DWORD style = t.style & ~WS_VISIBLE;
    const DWORD exStyle = t.extendedStyle | ((t.style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0);
    const DialogBaseUnits units = opened->dialog_base_units();
    const RECT rect = PlaceDialog(t, units, style, exStyle, owner);
    HWND dialog = CreateWindowEx(exStyle, cls, t.caption.c_str(), style, rect.left, rect.top, rect.right - rect.left,
                                 rect.bottom - rect.top, owner, nullptr, instance, nullptr);
    if (!dialog) {
        DeleteObject(font);
        return nullptr;
    }
    // From here the state owns the font, so the failure path below only destroys the window and
    // window_destroyed deletes the font.
    DialogState& state = rt.dialogs().add(dialog);
    state.units = units;
    state.font = font;
    // Stored only after CreateWindowEx has returned, so the dialog procedure does not hear the
    // messages sent during creation, such as WM_CREATE.
    SetWindowLongPtr(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(procedure));
    SendMessage(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (!CreateItems(dialog, t, state, instance)) {
        DestroyWindow(dialog);
        return nullptr;
    }

    HWND firstTabStop = GetNextDlgTabItem(dialog, nullptr, FALSE);
    const LRESULT setFocus =
        SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstTabStop), param);
    // The procedure may have destroyed the dialog in WM_INITDIALOG. Moving the focus and showing
    // the window send messages too, hence the further IsWindow checks below.
    if (!IsWindow(dialog)) return nullptr;
    // The procedure may have hidden or disabled that control meanwhile.
    if (setFocus) SetDialogFocus(dialog, GetNextDlgTabItem(dialog, nullptr, FALSE));
    if (kind == DialogKind::Modeless && (t.style & WS_VISIBLE) && IsWindow(dialog)) ShowWindow(dialog, SW_SHOWNORMAL);
    return IsWindow(dialog) ? dialog : nullptr;
}

// Blocks until the dialog ends. The template and whatever param points to need to live only until
// this returns.
INT_PTR RunModalDialog(const resources::DialogTemplate& t, HINSTANCE instance, HWND owner, DLGPROC procedure,
                       LPARAM param, int filterCode) {
    Runtime& rt = Runtime::current();
    HWND dialog = CreateDialogFromTemplate(t, instance, owner, procedure, param, DialogKind::Modal);
    if (!dialog) return -1;
    DialogState* state = rt.dialogs().find(dialog);
    // From now on window_destroyed keeps the entry, so the result survives even if the window is
    // destroyed inside the loop.
    state->modalLoopRuns = true;
    HWND ownerTop = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
    // Shown first, so that the owner hears of its deactivation while it still holds its focus.
    if (!state->ended) ShowWindow(dialog, SW_SHOWNORMAL);
    // Only an owner that was enabled is disabled, and only then is it enabled again. With nested
    // dialogs on one owner, the inner one thus leaves it disabled for the outer one.
    const bool disablesOwner = ownerTop && IsWindowEnabled(ownerTop);
    if (disablesOwner) EnableWindow(ownerTop, FALSE);

    MSG msg;
    // The flag is tested before each GetMessage, so an EndDialog during WM_INITDIALOG ends the run
    // without waiting for a message. IsWindow comes first and covers a dialog destroyed without
    // EndDialog.
    while (IsWindow(dialog) && !(state = rt.dialogs().find(dialog))->ended) {
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (CallMsgFilter(&msg, filterCode) || DialogKeys(dialog, msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }

    // The result stays 0 when the loop ended by WM_QUIT or by the window's destruction with no
    // EndDialog call.
    state = rt.dialogs().find(dialog);
    const INT_PTR result = state ? state->result : 0;
    if (disablesOwner && IsWindow(ownerTop)) EnableWindow(ownerTop, TRUE);
    if (IsWindow(dialog)) DestroyWindow(dialog);
    // Last, because window_destroyed needs the entry during DestroyWindow to find the font;
    // removing it earlier would leak the font.
    rt.dialogs().remove(dialog);
    return result;
}

}  // namespace starlume

using starlume::Runtime;

// A missing template gives -1, the same answer as a dialog that could not be made.
INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure, LPARAM param) {
    const starlume::resources::DialogTemplate* t = Runtime::current().resources().dialog(templateName);
    if (!t) return -1;
    return starlume::RunModalDialog(*t, instance, owner, procedure, param, MSGF_DIALOGBOX);
}

INT_PTR DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure) {
    return DialogBoxParam(instance, templateName, owner, procedure, 0);
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure, LPARAM param) {
    const starlume::resources::DialogTemplate* t = Runtime::current().resources().dialog(templateName);
    if (!t) return nullptr;
    return starlume::CreateDialogFromTemplate(*t, instance, owner, procedure, param, starlume::DialogKind::Modeless);
}

HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure) {
    return CreateDialogParam(instance, templateName, owner, procedure, 0);
}

// Destroys nothing: the window lives on until the current message has been handled and the loop
// sees the flag. A second call before that replaces the result. FALSE means the handle has no
// dialog state.
BOOL EndDialog(HWND dialog, INT_PTR result) {
    starlume::DialogState* state = Runtime::current().dialogs().find(dialog);
    if (!state) return FALSE;
    state->ended = true;
    state->result = result;
    return TRUE;
}
