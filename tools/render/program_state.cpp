/*
 * Resets the globals by plain assignment: handles such as SavedPen and SaverWindow are forgotten,
 * not released, so whatever they refer to has to be destroyed before the call.
 */
#include "program_state.h"

#include "display/display.h"
#include "settings/settings.h"
#include "shell/shell.h"

void starlume::ResetProgramGlobals() {
    for (FireworkSlot& s : Slots) s = FireworkSlot{};
    for (SoundBankEntry& e : SoundBank) e = SoundBankEntry{};
    SaverSettings = SaverSettingsRecord{};
    ScreenWidth = ScreenHeight = 0;
    FrameTimer = 0;
    SavedPen = nullptr;
    AppInstance = nullptr;
    SaverWindow = nullptr;
    HelpMessage = 0;
    HelpHookInstance = nullptr;
    PrevFilterHook = nullptr;
    MouseAnchorSet = 0;
    MouseAnchor = POINT{};
    Dismissing = 0;
    SeedRandom(0);
}
