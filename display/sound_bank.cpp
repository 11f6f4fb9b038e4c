#include "display.h"
#include "shell/shell.h"

SoundBankEntry SoundBank[SOUND_COUNT];
const char* const SoundNames[SOUND_COUNT] = {"ID_BANG1", "ID_BANG2", "ID_POP", "ID_SPARKLE", "ID_FOUNTAIN"};

void LoadSoundBank() {
    for (int i = 0; i < SOUND_COUNT; ++i) {
        HRSRC found = FindResource(AppInstance, SoundNames[i], "WAVE");
        if (!found) continue;
        SoundBank[i].dataHandle = LoadResource(AppInstance, found);
        if (!SoundBank[i].dataHandle) continue;
        SoundBank[i].sound = static_cast<LPCSTR>(LockResource(SoundBank[i].dataHandle));
    }
}

void ReleaseSoundBank() {
    sndPlaySound(nullptr, 0);
    for (int i = 0; i < SOUND_COUNT; ++i) {
        if (SoundBank[i].sound) GlobalUnlock(SoundBank[i].dataHandle);
        if (SoundBank[i].dataHandle) FreeResource(SoundBank[i].dataHandle);
        SoundBank[i] = SoundBankEntry{};
    }
}
