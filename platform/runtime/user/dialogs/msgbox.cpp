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
#include "runtime/winapi.h"

namespace starlume {

namespace {

constexpr uint16_t kIconId = 20;
constexpr uint16_t kTextId = 0xFFFF;
// In pixels at scale 1: the space round the box's content, between the icon and the text, above
// the buttons.
constexpr int kMarginX = 12, kMarginY = 10, kIconGap = 12, kButtonsGap = 12;

struct Button {
    int id;
    const char* label;
};
constexpr Button kOk{IDOK, "OK"}, kCancel{IDCANCEL, "Cancel"}, kAbort{IDABORT, "&Abort"}, kRetry{IDRETRY, "&Retry"},
    kIgnore{IDIGNORE, "&Ignore"}, kYes{IDYES, "&Yes"}, kNo{IDNO, "&No"};

struct ButtonSet {
    std::array<Button, 3> buttons;
    int count;
};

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
    HWND owner;
};

bool HasButton(const ButtonSet& set, int id) {
    return std::any_of(set.buttons.begin(), set.buttons.begin() + set.count, [&](const Button& b) { return b.id == id; });
}

int DefaultIndex(const MessageBoxSetup& setup) {
    const int wanted = static_cast<int>((setup.type & MB_DEFMASK) >> 8);
    return wanted < setup.buttons.count ? wanted : 0;
}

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
    add(resources::kClassStatic, SS_LEFT | SS_NOPREFIX | WS_GROUP, kTextId, text ? text : "");
    const int defaultIndex = DefaultIndex(setup);
    for (int i = 0; i < setup.buttons.count; ++i) {
        const Button& b = setup.buttons.buttons[static_cast<size_t>(i)];
        add(resources::kClassButton, (i == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP | (i ? 0 : WS_GROUP),
            static_cast<uint16_t>(b.id), b.label);
    }
    return t;
}

std::string TextOf(HWND control) {
    std::string text(static_cast<size_t>(std::max(GetWindowTextLength(control), 0)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowText(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Places everything in pixels from the text's measure, and the box on its owner or the screen;
// the margins, the icon and the widest line grow with the font's scale.
void LayOut(HWND box, const MessageBoxSetup& setup) {
    const Font& font = *Runtime::current().gdi().font_of(reinterpret_cast<HFONT>(SendMessage(box, WM_GETFONT, 0, 0)));
    const DialogBaseUnits units = font.dialog_base_units();
    const int s = font.scale();
    const int marginX = kMarginX * s, marginY = kMarginY * s, iconSize = kIconSize * s;
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    HWND icon = GetDlgItem(box, kIconId);
    HWND textControl = GetDlgItem(box, kTextId);

    const int textLeft = marginX + (icon ? iconSize + kIconGap * s : 0);
    const int frame = 2 * FrameWidth(WS_CAPTION, WS_EX_DLGMODALFRAME);
    const int maxWidth = std::max(1, std::min(kMaxTextWidth * s, screenWidth - frame - textLeft - marginX));
    const std::string text = TextOf(textControl);
    int textWidth = 0;
    const std::vector<std::string_view> lines = WrapText(text, maxWidth, font);
    for (std::string_view line : lines) textWidth = std::max(textWidth, font.text_width(line));
    const int textHeight = static_cast<int>(lines.size()) * font.metrics().height;
    const int contentHeight = std::max(textHeight, icon ? iconSize : 0);

    int buttonWidth = units.pixels_x(40);
    for (int i = 0; i < setup.buttons.count; ++i)
        buttonWidth = std::max(buttonWidth, font.text_width(StripMnemonics(setup.buttons.buttons[i].label).text) +
                                                units.pixels_x(8));
    const int buttonHeight = units.pixels_y(14), buttonGap = units.pixels_x(6);
    const int rowWidth = setup.buttons.count * buttonWidth + (setup.buttons.count - 1) * buttonGap;

    const int clientWidth = std::max(textLeft + textWidth + marginX, rowWidth + 2 * marginX);
    const int buttonsTop = marginY + contentHeight + kButtonsGap * s;
    const int clientHeight = buttonsTop + buttonHeight + marginY;

    if (icon) MoveWindow(icon, marginX, marginY, iconSize, iconSize, FALSE);
    MoveWindow(textControl, textLeft, marginY + HalfInSteps(contentHeight - textHeight, s), textWidth, textHeight,
               FALSE);
    int x = HalfInSteps(clientWidth - rowWidth, s);
    for (int i = 0; i < setup.buttons.count; ++i, x += buttonWidth + buttonGap)
        MoveWindow(GetDlgItem(box, setup.buttons.buttons[i].id), x, buttonsTop, buttonWidth, buttonHeight, FALSE);

    RECT rect{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&rect, static_cast<DWORD>(GetWindowLong(box, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLong(box, GWL_EXSTYLE)));
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    RECT around{0, 0, screenWidth, screenHeight};
    if (setup.owner) GetWindowRect(setup.owner, &around);
    const int left = std::clamp(HalfInSteps(static_cast<int>(around.left + around.right) - width, s), 0,
                                std::max(0, screenWidth - width));
    const int top = std::clamp(HalfInSteps(static_cast<int>(around.top + around.bottom) - height, s), 0,
                               std::max(0, screenHeight - height));
    MoveWindow(box, left, top, width, height, FALSE);
}

INT_PTR CALLBACK MessageBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        auto* setup = reinterpret_cast<MessageBoxSetup*>(lParam);
        SetWindowLongPtr(box, DWLP_USER, lParam);
        if (LPCSTR icon = IconFor(setup->type))
            SendDlgItemMessage(box, kIconId, STM_SETICON, reinterpret_cast<WPARAM>(LoadIcon(nullptr, icon)), 0);
        LayOut(box, *setup);
        const bool closes = HasButton(setup->buttons, IDCANCEL) || (setup->type & MB_TYPEMASK) == MB_OK;
        if (!closes) EnableMenuItem(GetSystemMenu(box, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
        const int defaultId = setup->buttons.buttons[static_cast<size_t>(DefaultIndex(*setup))].id;
        SendMessage(box, DM_SETDEFID, static_cast<WPARAM>(defaultId), 0);
        SetFocus(GetDlgItem(box, defaultId));
        return FALSE;
    }
    case WM_COMMAND: {
        const auto* setup = reinterpret_cast<const MessageBoxSetup*>(GetWindowLongPtr(box, DWLP_USER));
        int id = LOWORD(wParam);
        // Escape and the close box in a box without Cancel: OK, where that is its only button.
        if (id == IDCANCEL && !HasButton(setup->buttons, IDCANCEL))
            id = (setup->type & MB_TYPEMASK) == MB_OK ? IDOK : 0;
        if (id && HasButton(setup->buttons, id)) EndDialog(box, id);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

}  // namespace

}  // namespace starlume

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    using namespace starlume;
    MessageBoxSetup setup{type, ButtonsFor(type), owner ? GetAncestor(owner, GA_ROOT) : nullptr};
    const resources::DialogTemplate t = BuildTemplate(text, caption, setup);
    const INT_PTR result = RunModalDialog(t, nullptr, owner, MessageBoxProc, reinterpret_cast<LPARAM>(&setup),
                                          MSGF_MESSAGEBOX);
    return result > 0 ? static_cast<int>(result) : 0;
}

BOOL MessageBeep(UINT) {
    starlume::Runtime::current().sound().beep();
    return TRUE;
}
