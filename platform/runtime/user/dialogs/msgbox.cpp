/*
 * Shows message boxes by building a dialog template in memory and running it through
 * RunModalDialog. The template carries only styles, ids and texts; the sizes are worked out at
 * WM_INITDIALOG, when the font is there to measure with. One MessageBoxSetup on MessageBox's stack
 * says which buttons there are, and the dialog procedure reaches it through lParam and afterwards
 * through DWLP_USER. A button press ends the dialog with the button's id, which becomes
 * MessageBox's result.
 */
#include "msgbox.h"

#include <algorithm>
#include <array>
#include <span>

#include "runtime/gdi/font.h"
#include "runtime/gdi/gdi.h"
#include "runtime/gdi/icon.h"
#include "runtime/mmsystem/sound.h"
#include "runtime/runtime.h"
#include "runtime/user/dialogs/dialog.h"
#include "runtime/user/nonclient.h"
#include "runtime/user/window.h"
#include "runtime/user/window_text.h"
#include "runtime/winapi.h"

namespace starlume {

namespace {

// GetDlgItem finds the icon and the text by these ids, so they must stay clear of the button ids,
// IDOK to IDNO (1 to 7).
constexpr uint16_t kIconId = 20;
constexpr uint16_t kTextId = 0xFFFF;
// In pixels at scale 1: the space left and right of the box's content and between the icon and the
// text; above, below and between the content and the buttons.
constexpr int kMarginX = 12, kMarginY = 8, kIconGap = 12;

struct Button {
    int id;
    const char* label;
};
constexpr Button kOk{IDOK, "OK"}, kCancel{IDCANCEL, "Cancel"}, kAbort{IDABORT, "&Abort"}, kRetry{IDRETRY, "&Retry"},
    kIgnore{IDIGNORE, "&Ignore"}, kYes{IDYES, "&Yes"}, kNo{IDNO, "&No"};

// Entries from count on are zeroed, with a null label, so each loop over the buttons has to stop
// at count.
struct ButtonSet {
    std::array<Button, 3> buttons;
    int count;
};

// MB_OK and any type not listed get a single OK button. The order here is the order on screen and
// the tab order.
ButtonSet ButtonsFor(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{kOk, kCancel}, 2};
    case MB_ABORTRETRYIGNORE: return {{kAbort, kRetry, kIgnore}, 3};
    case MB_YESNOCANCEL: return {{kYes, kNo, kCancel}, 3};
    case MB_YESNO: return {{kYes, kNo}, 2};
    case MB_RETRYCANCEL: return {{kRetry, kCancel}, 2};
    default: return {{kOk}, 1};
    }
}

// nullptr means no icon: BuildTemplate then leaves out the icon control, and LayOut starts the
// text at the margin.
LPCSTR IconFor(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
    default: return nullptr;
    }
}

struct MessageBoxSetup {
    UINT type;
    ButtonSet buttons;
};

bool HasButton(const ButtonSet& set, int id) {
    return std::any_of(set.buttons.begin(), set.buttons.begin() + set.count, [&](const Button& b) { return b.id == id; });
}

// Takes the button number out of the MB_DEFBUTTON bits: MB_DEFBUTTON2 is 0x100, which shifts to 1,
// so MB_YESNO starts on No. A number past the last button, such as MB_DEFBUTTON2 with MB_OK, falls
// back to the first.
int DefaultIndex(const MessageBoxSetup& setup) {
    const int wanted = static_cast<int>((setup.type & MB_DEFMASK) >> 8);
    return wanted < setup.buttons.count ? wanted : 0;
}

// Sets no positions or sizes, since LayOut moves everything afterwards. A null caption becomes
// "Error", while an empty one stays empty.
resources::DialogTemplate BuildTemplate(LPCSTR text, LPCSTR caption, const MessageBoxSetup& setup) {
    resources::DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.caption = caption ? caption : "Error";
    t.fontPoints = 8;
    t.fontFace = "MS Sans Serif";
    auto add = [&](uint16_t cls, DWORD style, uint16_t id, std::string label) {
        resources::DialogItem item;
        item.style = WS_CHILD | WS_VISIBLE | style;
        item.id = id;
        item.windowClass = resources::NumberOrText::Number(cls);
        item.text = resources::NumberOrText::Text(std::move(label));
        t.items.push_back(std::move(item));
    };
    if (IconFor(setup.type)) add(resources::kClassStatic, SS_ICON, kIconId, "");
    // SS_NOPREFIX shows an "&" in the caller's text as it is and keeps it from acting as a
    // mnemonic.
    add(resources::kClassStatic, SS_LEFT | SS_NOPREFIX | WS_GROUP, kTextId, text ? text : "");
    const int defaultIndex = DefaultIndex(setup);
    for (int i = 0; i < setup.buttons.count; ++i) {
        const Button& b = setup.buttons.buttons[static_cast<size_t>(i)];
        // WS_GROUP on the first button alone puts all the buttons in one group apart from the
        // text, so the arrow keys move among them. BS_DEFPUSHBUTTON is what CreateItems looks for
        // when it picks the default id.
        add(resources::kClassButton, (i == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP | (i ? 0 : WS_GROUP),
            static_cast<uint16_t>(b.id), b.label);
    }
    return t;
}

// The widest run of the text between blanks and line feeds.
int WidestWord(std::string_view text, const Font& font) {
    int widest = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of(" \t\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        widest = std::max(widest, font.text_width(text.substr(start, end - start)));
        start = end + 1;
    }
    return widest;
}

// Places everything in pixels from the font's measure, as Windows' message boxes are laid out;
// the margins and the icon grow with the font's scale.
void LayOut(HWND box, const MessageBoxSetup& setup) {
    const Font& font = *Runtime::current().gdi().font_of(reinterpret_cast<HFONT>(SendMessage(box, WM_GETFONT, 0, 0)));
    const int s = font.scale();
    const int marginX = kMarginX * s, marginY = kMarginY * s, iconSize = kIconSize * s;
    const int lineHeight = font.metrics().height;
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    HWND icon = GetDlgItem(box, kIconId);
    HWND textControl = GetDlgItem(box, kTextId);

    // The text wraps at kMaxTextWidthUnits of the font, less on a small screen, but a word wider
    // than that widens the box rather than breaking.
    const int textLeft = marginX + (icon ? iconSize + kIconGap * s : 0);
    const int frame = 2 * FrameWidth(WS_CAPTION, WS_EX_DLGMODALFRAME);
    const std::string text = WindowText(textControl);
    // The 1 keeps the wrap width positive when a narrow screen leaves no room. The widest word is
    // compared last, so it wins even over the screen's limit.
    const int maxWidth =
        std::max({1, std::min(font.dialog_base_units().pixels_x(kMaxTextWidthUnits), screenWidth - frame - textLeft - marginX),
                  WidestWord(text, font)});
    int textWidth = 0;
    const std::vector<std::string_view> lines = WrapText(text, maxWidth, font);
    for (std::string_view line : lines) textWidth = std::max(textWidth, font.text_width(line));
    const int textHeight = static_cast<int>(lines.size()) * lineHeight;
    const int contentHeight = std::max(textHeight, icon ? iconSize : 0);

    // Buttons two lines high and twice the widest label or their height across, a third of that
    // apart and at either end of the row.
    const int buttonHeight = 2 * lineHeight;
    int widestLabel = buttonHeight;
    for (int i = 0; i < setup.buttons.count; ++i)
        widestLabel = std::max(widestLabel, font.text_width(StripMnemonics(setup.buttons.buttons[i].label).text));
    // Dividing by the scale before the third keeps the gap a whole multiple of it: 52 at scale 1
    // gives 17, and 104 at scale 2 gives 52 / 3 * 2 = 34.
    const int buttonWidth = 2 * widestLabel, buttonGap = buttonWidth / s / 3 * s;
    const int rowWidth = setup.buttons.count * buttonWidth + (setup.buttons.count - 1) * buttonGap;

    // The wider of text and button row decides. Three buttons 52 wide with gaps of 17 make a row
    // of 190, which needs 190 + 34 + 12 = 236.
    const int clientWidth = std::max(textLeft + textWidth + marginX, rowWidth + 2 * buttonGap + marginX);
    const int buttonsTop = marginY + contentHeight + marginY;
    const int clientHeight = buttonsTop + buttonHeight + marginY;

    // Icon and text are each centred in the content height, so a single line sits level with the
    // icon's middle and a short icon sits beside the middle of a long text.
    if (icon) MoveWindow(icon, marginX, marginY + HalfInSteps(contentHeight - iconSize, s), iconSize, iconSize, FALSE);
    MoveWindow(textControl, textLeft, marginY + HalfInSteps(contentHeight - textHeight, s),
               clientWidth - textLeft - marginX, textHeight, FALSE);
    int x = HalfInSteps(clientWidth - rowWidth, s);
    for (int i = 0; i < setup.buttons.count; ++i, x += buttonWidth + buttonGap)
        MoveWindow(GetDlgItem(box, setup.buttons.buttons[i].id), x, buttonsTop, buttonWidth, buttonHeight, FALSE);

    // Centred on the screen, whatever its owner, and kept on it.
    RECT rect{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&rect, WindowStyle(box), FALSE,
                       static_cast<DWORD>(GetWindowLong(box, GWL_EXSTYLE)));
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    // A box larger than the screen gets 0 here, so its caption and left edge stay visible.
    const int left = std::max(0, HalfInSteps(screenWidth - width, s));
    const int top = std::max(0, HalfInSteps(screenHeight - height, s));
    MoveWindow(box, left, top, width, height, FALSE);
}

// TRUE tells DefDlgProc that the message is dealt with, FALSE leaves it to the defaults. For
// WM_INITDIALOG the answer instead says whether the dialog manager should set the focus.
INT_PTR CALLBACK MessageBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        auto* setup = reinterpret_cast<MessageBoxSetup*>(lParam);
        // Kept for WM_COMMAND, which does not carry the setup. The pointer stays good because
        // MessageBox does not return before the loop ends.
        SetWindowLongPtr(box, DWLP_USER, lParam);
        if (LPCSTR icon = IconFor(setup->type))
            SendDlgItemMessage(box, kIconId, STM_SETICON, reinterpret_cast<WPARAM>(LoadIcon(nullptr, icon)), 0);
        LayOut(box, *setup);
        const bool closes = HasButton(setup->buttons, IDCANCEL) || (setup->type & MB_TYPEMASK) == MB_OK;
        // In a box such as MB_YESNO no button stands for closing, so Close is greyed and
        // DefWindowProc ignores SC_CLOSE.
        if (!closes) EnableMenuItem(GetSystemMenu(box, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
        const int defaultId = setup->buttons.buttons[static_cast<size_t>(DefaultIndex(*setup))].id;
        SendMessage(box, DM_SETDEFID, static_cast<WPARAM>(defaultId), 0);
        // The focus is set here and FALSE returned, because otherwise creation would move it to
        // the first tab stop: with MB_YESNO and MB_DEFBUTTON2 that would be Yes instead of No.
        SetFocus(GetDlgItem(box, defaultId));
        return FALSE;
    }
    case WM_COMMAND: {
        const auto* setup = reinterpret_cast<const MessageBoxSetup*>(GetWindowLongPtr(box, DWLP_USER));
        int id = LOWORD(wParam);
        // Escape and the close box in a box without Cancel: OK, where that is its only button.
        if (id == IDCANCEL && !HasButton(setup->buttons, IDCANCEL))
            id = (setup->type & MB_TYPEMASK) == MB_OK ? IDOK : 0;
        // An id of 0, or one that is not among the box's buttons, leaves the box open. So Escape
        // does nothing in a Yes/No box.
        if (id && HasButton(setup->buttons, id)) EndDialog(box, id);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

}  // namespace

}  // namespace starlume

// The setup can live on the stack because RunModalDialog returns only after the box is gone.
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    using namespace starlume;
    MessageBoxSetup setup{type, ButtonsFor(type)};
    const resources::DialogTemplate t = BuildTemplate(text, caption, setup);
    const INT_PTR result = RunModalDialog(t, nullptr, owner, MessageBoxProc, reinterpret_cast<LPARAM>(&setup),
                                          MSGF_MESSAGEBOX);
    // Button ids are positive, so 0 stands for no answer: both the -1 of a box that could not be
    // made and the 0 left by WM_QUIT come out as 0.
    return result > 0 ? static_cast<int>(result) : 0;
}

// The sound type is ignored; each call gives the same beep and reports success.
BOOL MessageBeep(UINT) {
    starlume::Runtime::current().sound().beep();
    return TRUE;
}
