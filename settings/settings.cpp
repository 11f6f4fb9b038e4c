/*
 * Moves the saver's settings between the private profile and the shared SaverSettings record.
 * LoadSettings overwrites the whole record and then corrects it, so the limits hold only once it
 * has run. WriteSetting goes straight to the file and leaves the record alone; a caller that gets
 * FALSE can pass the failure to ReportUnsavedFile.
 */
#include "settings.h"

#include "config_dialog.h"

SaverSettingsRecord SaverSettings;

void ResetSettingsState() {
    SaverSettings = SaverSettingsRecord{};
    ResetConfigureDialogState();
}

// A missing key gives the default. The cast keeps the low 16 bits before LoadSettings applies its
// limits: 70000 becomes 4464, and NumSparks then ends at 500.
static WORD ReadSetting(LPCSTR key, int defaultValue) {
    return static_cast<WORD>(GetPrivateProfileInt(SETTINGS_SECTION, key, defaultValue, SETTINGS_FILE));
}

void LoadSettings() {
    SaverSettings.Candles = ReadSetting("Candles", 1);
    SaverSettings.Rockets = ReadSetting("Rockets", 1);
    SaverSettings.SmokeNone = ReadSetting("SmokeNone", 1);
    SaverSettings.SmokeGrey = ReadSetting("SmokeGrey", 0);
    SaverSettings.SmokeOutIn = ReadSetting("SmokeOutIn", 0);
    SaverSettings.SmokeInOut = ReadSetting("SmokeInOut", 0);
    SaverSettings.Sparkles = ReadSetting("Sparkles", 1);
    SaverSettings.NumSparks = ReadSetting("NumSparks", 300);
    SaverSettings.NumRockets = ReadSetting("NumRockets", 2);
    SaverSettings.Sound = ReadSetting("Sound", 0);
    SaverSettings.PWProtected = ReadSetting("PWProtected", 0);

    // The file may hold what the display cannot take: more sparks than a slot has entries,
    // more fireworks than there are slots, or no trail pen to choose from.
    if (SaverSettings.NumSparks > MAX_NUM_SPARKS) SaverSettings.NumSparks = MAX_NUM_SPARKS;
    if (SaverSettings.NumRockets > MAX_NUM_ROCKETS) SaverSettings.NumRockets = MAX_NUM_ROCKETS;
    if (!SaverSettings.SmokeNone && !SaverSettings.SmokeGrey) SaverSettings.SmokeNone = 1;
}

BOOL WriteSetting(LPCSTR section, LPCSTR key, WORD value) {
    char text[40];
    wsprintf(text, "%u", static_cast<unsigned>(value));
    return WritePrivateProfileString(section, key, text, SETTINGS_FILE);
}

#define FILE_PATH_SIZE 260
// Fits a 255-byte template and a 260-byte path, zeros included: at worst 254 - 2 + 259 = 511
// characters and one zero. wsprintf checks no size, so a longer template needs more room here.
#define UNSAVED_TEXT_SIZE (255 + FILE_PATH_SIZE)

void ReportUnsavedFile(HWND owner, LPCSTR text, LPCSTR caption, LPCSTR file) {
    char path[FILE_PATH_SIZE];
    char message[UNSAVED_TEXT_SIZE];
    GetPrivateProfilePath(file, path, sizeof path);
    wsprintf(message, text, path);
    MessageBeep(MB_ICONEXCLAMATION);
    MessageBox(owner, message, caption, MB_OK | MB_ICONEXCLAMATION);
}
