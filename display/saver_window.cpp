/*
 * Drives the fireworks from the window's messages. Creation loads the settings, seeds the
 * generator, measures the screen and launches each slot in use; a timer message then moves those
 * slots one step, and destruction stops the timer and frees sounds and pens. The settings and the
 * screen size must be in place before the first launch, which reads both.
 */
#include "display.h"
#include "settings/settings.h"
#include "shell/dismissal.h"
#include "shell/shell_strings.h"

int16_t ScreenWidth;
int16_t ScreenHeight;
static WORD FrameTimer;
HGDIOBJ SavedPen;

void ResetDisplayState() {
    ScreenWidth = ScreenHeight = 0;
    FrameTimer = 0;
    SavedPen = nullptr;
    for (FireworkSlot& s : Slots) s = FireworkSlot{};
    for (SoundBankEntry& e : SoundBank) e = SoundBankEntry{};
    SeedRandom(0);
}

void StepFirework(HDC hdc, int16_t slot) {
    switch (Slots[slot].phase) {
    case PHASE_RISING:
        StepRising(hdc, slot);
        break;
    case PHASE_BURSTING:
        StepBursting(hdc, slot);
        break;
    // A fountain's phase also serves as its age, so values above PHASE_FOUNTAIN must land here
    // too.
    default:
        StepFountain(hdc, slot);
        break;
    }
}

static void CreateDisplay(HWND hwnd) {
    LoadShellStrings();
    LoadSettings();
    // The cast keeps the low 16 bits, so times 65536 seconds apart give the same seed.
    SeedRandom(static_cast<uint16_t>(CurrentTimeSeconds()));
    ScreenWidth = static_cast<int16_t>(GetSystemMetrics(SM_CXSCREEN));
    ScreenHeight = static_cast<int16_t>(GetSystemMetrics(SM_CYSCREEN));
    if (SaverSettings.Sound) LoadSoundBank();
    for (int16_t slot = 0; slot < static_cast<int16_t>(SaverSettings.NumRockets); ++slot) {
        // LaunchFirework deletes a slot's old pens before making new ones, so the first launch
        // must find null here.
        Slots[slot].sparkPen = nullptr;
        Slots[slot].trailPen = nullptr;
        LaunchFirework(slot);
    }
    FrameTimer = static_cast<WORD>(SetTimer(hwnd, FRAME_TIMER_ID, FRAME_PERIOD_MS, nullptr));
}

static void RunFrame(HWND hwnd) {
    HDC hdc = GetDC(hwnd);
    // This fetches the context's own pen; StepBursting selects it again before a relaunch, because
    // a pen still selected cannot be deleted.
    SavedPen = SelectObject(hdc, Slots[0].sparkPen);
    for (int16_t slot = 0; slot < static_cast<int16_t>(SaverSettings.NumRockets); ++slot) StepFirework(hdc, slot);
    ReleaseDC(hwnd, hdc);
}

static void DestroyDisplay(HWND hwnd) {
    if (FrameTimer) KillTimer(hwnd, FRAME_TIMER_ID);
    if (SaverSettings.Sound) ReleaseSoundBank();
    // The frame's device context is released, so no slot pen is selected anywhere.
    for (int16_t slot = 0; slot < static_cast<int16_t>(SaverSettings.NumRockets); ++slot) {
        DeleteObject(Slots[slot].sparkPen);
        DeleteObject(Slots[slot].trailPen);
        Slots[slot].sparkPen = nullptr;
        Slots[slot].trailPen = nullptr;
    }
}

LRESULT CALLBACK SCREENSAVERPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        CreateDisplay(hwnd);
        break;
    case WM_TIMER:
        RunFrame(hwnd);
        break;
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(hwnd, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        return 0;
    }
    case WM_DESTROY:
        DestroyDisplay(hwnd);
        break;
    }
    return DefaultSaverProc(hwnd, message, wParam, lParam);
}
