// The program's own dialogs on the headless machine, driven by scripted keys as a person would
// type them: the settings dialog through RunConfigureDialog, and what it opens. A message-filter
// hook sees each message the dialogs' loops take and keeps, at each key press, what showed then:
// the active window's caption, the control with the focus, whether Set Password was enabled and,
// in a message box, its text. FailingSaves makes the profile files refuse writes.
#pragma once

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "headless/headless_backend.h"
#include "password/password.h"
#include "resources/scrncore.h"
#include "runtime/runtime.h"
#include "settings/config_dialog.h"
#include "settings/settings.h"
#include "shell/shell.h"
#include "shell/shell_strings.h"
#include "support/file_modes_held.h"
#include "support/file_size_limit.h"
#include "support/saver_fixture.h"

namespace starlume::testing {

struct KeySeen {
    UINT key;
    int filterCode;
    std::string activeCaption;
    int focusId;
    bool setPasswordEnabled;
    std::string boxText;
};
inline std::vector<KeySeen>& KeysSeen() {
    static std::vector<KeySeen> seen;
    return seen;
}

inline std::string CaptionOf(HWND hwnd) {
    char text[128] = "";
    GetWindowText(hwnd, text, sizeof text);
    return text;
}

// A key no dialog acts on: a look at the dialog as it stands.
constexpr UINT kLook = VK_SHIFT;

// A message box's text is its static of id 0xFFFF, as in Windows' boxes.
constexpr int kMessageBoxTextId = 0xFFFF;

inline LRESULT CALLBACK KeyWatchingHook(int code, WPARAM, LPARAM lParam) {
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    if (code >= 0 && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN)) {
        const HWND active = GetActiveWindow();
        KeysSeen().push_back(KeySeen{static_cast<UINT>(msg->wParam), code, CaptionOf(active), GetDlgCtrlID(GetFocus()),
                                     IsWindowEnabled(SetPasswordButton) != FALSE,
                                     code == MSGF_MESSAGEBOX ? CaptionOf(GetDlgItem(active, kMessageBoxTextId)) : ""});
    }
    return 0;
}

// How a save fails on a person's machine, for root as for users.
enum class SaveFault { ReadOnlyFile, ReadOnlyFolder, FullDisk };

// While it lives, writes in `folder` fail by `fault`: `file` without write bits (the writer refuses
// it), the folder without them (root held to file modes), or room for files of `room` bytes only.
class FailingSaves {
public:
    FailingSaves(SaveFault fault, std::filesystem::path folder, const std::filesystem::path& file, rlim_t room)
        : folder_(std::move(folder)) {
        namespace fs = std::filesystem;
        if (fault == SaveFault::ReadOnlyFile) {
            readOnlyFile_ = folder_ / file;
            fs::permissions(*readOnlyFile_, fs::perms(0444));
        } else if (fault == SaveFault::ReadOnlyFolder) {
            fs::permissions(folder_, fs::perms(0555));
            held_.emplace();
        } else {
            limit_.emplace(room);
        }
    }
    ~FailingSaves() {
        namespace fs = std::filesystem;
        limit_.reset();
        held_.reset();
        fs::permissions(folder_, fs::perms(0700));
        if (readOnlyFile_) fs::permissions(*readOnlyFile_, fs::perms(0644));
    }
    FailingSaves(const FailingSaves&) = delete;
    FailingSaves& operator=(const FailingSaves&) = delete;

private:
    std::filesystem::path folder_;
    std::optional<std::filesystem::path> readOnlyFile_;
    std::optional<FileModesHeld> held_;
    std::optional<FileSizeLimit> limit_;
};

class ProgramDialogTest : public HeadlessTest<1024, 768> {
protected:
    void SetUp() override {
        KeysSeen().clear();
        ResetProgramState();
        AppInstance = runtime.instance();
        LoadShellStrings();
        SetWindowsHook(WH_MSGFILTER, KeyWatchingHook);
    }
    void TearDown() override { UnhookWindowsHook(WH_MSGFILTER, KeyWatchingHook); }

    // Each press comes 150 ms after the one before, as the end-to-end tests type.
    void press(UINT vk, bool alt = false, const char* text = nullptr) {
        at_ += 150;
        const input::Held held{.shift = text && std::isupper(static_cast<unsigned char>(text[0])), .alt = alt};
        backend.script(at_, input::KeyDown(vk, held));
        if (text) backend.script(at_, input::Typed(text));
        backend.script(at_ + 50, input::KeyUp(vk, held));
    }
    void keys(std::initializer_list<UINT> vks) {
        for (UINT vk : vks) press(vk);
    }
    void type(const char* letters) {
        for (const char* p = letters; *p; ++p) {
            const char one[2] = {*p, 0};
            press(static_cast<UINT>(std::toupper(static_cast<unsigned char>(*p))), false, one);
        }
    }
    void alt(char letter) { press(static_cast<UINT>(std::toupper(static_cast<unsigned char>(letter))), true); }

    // The settings dialog as configuration mode runs it, to the end of the scripted keys.
    int run_settings() { return RunConfigureDialog(AppInstance, 0); }

    std::string settings_value(const char* key) {
        char value[64];
        GetPrivateProfileString(SETTINGS_SECTION, key, "(none)", value, sizeof value, SETTINGS_FILE);
        return value;
    }
    // The keys of the settings file, in its order.
    std::vector<std::string> settings_keys() {
        std::ifstream in(dir.path() / SETTINGS_FILE);
        std::vector<std::string> keys;
        for (std::string line; std::getline(in, line);)
            if (auto at = line.find('='); at != std::string::npos) keys.push_back(line.substr(0, at));
        return keys;
    }
    std::string stored_password() {
        char value[PASSWORD_BUFFER_SIZE + 8];
        GetPrivateProfileString("ScreenSaver", "Password", "", value, sizeof value, "control.ini");
        return value;
    }
    static std::string encoded(const char* password) {
        char text[PASSWORD_BUFFER_SIZE] = {};
        std::snprintf(text, sizeof text, "%s", password);
        EncodePassword(text);
        return text;
    }
    // The captions of the windows that were active at the key presses, each change once.
    static std::vector<std::string> captions() {
        std::vector<std::string> seen;
        for (const KeySeen& k : KeysSeen())
            if (seen.empty() || seen.back() != k.activeCaption) seen.push_back(k.activeCaption);
        return seen;
    }

    uint64_t at_ = 0;
};

}  // namespace starlume::testing
