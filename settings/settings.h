// The saver's eleven settings and their file.
#pragma once

#include "windows_api.h"

#define SETTINGS_FILE "STLM-SCR.INI"
#define SETTINGS_SECTION "Screen saver.Fireworks"

// Limits of the display's fixed arrays, applied when the settings are loaded.
#define MAX_NUM_SPARKS 500
#define MAX_NUM_ROCKETS 3

struct SaverSettingsRecord {
    WORD Candles;
    WORD Rockets;
    WORD SmokeNone;
    WORD SmokeGrey;
    WORD SmokeOutIn;
    WORD SmokeInOut;
    WORD Sparkles;
    WORD NumSparks;
    WORD NumRockets;
    WORD Sound;
    WORD PWProtected;
};

extern SaverSettingsRecord SaverSettings;

void LoadSettings();
// The settings as they stand when the program starts (all zero, before any load).
void ResetSettingsState();
// TRUE when the value was stored; FALSE when the file could not be written.
BOOL WriteSetting(LPCSTR section, LPCSTR key, WORD value);
// A save that failed, told as the dialogs tell a refusal: the exclamation beep, then a box owned
// by `owner` with `text`, whose one %s becomes the path of the profile file `file`.
void ReportUnsavedFile(HWND owner, LPCSTR text, LPCSTR caption, LPCSTR file);
