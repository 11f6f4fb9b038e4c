/*
 * Keeps wave resources locked in memory for playing; SoundBank and SoundNames share one index, so
 * their orders must agree.
 */
#include "display.h"
#include "resources/scrncore.h"
#include "shell/shell.h"

SoundBankEntry SoundBank[SOUND_COUNT];
const char* const SoundNames[SOUND_COUNT] = {WAVE_NAME_BANG1, WAVE_NAME_BANG2, WAVE_NAME_POP, WAVE_NAME_SPARKLE,
                                             WAVE_NAME_FOUNTAIN};

void LoadSoundBank() {
    for (int i = 0; i < SOUND_COUNT; ++i) {
        HRSRC found = FindResource(AppInstance, SoundNames[i], WAVE_RESOURCE_TYPE);
        // A sound that is not found is skipped and the others still load.
        if (!found) continue;
        SoundBank[i].dataHandle = LoadResource(AppInstance, found);
        if (!SoundBank[i].dataHandle) continue;
        SoundBank[i].sound = static_cast<LPCSTR>(LockResource(SoundBank[i].dataHandle));
    }
}

void ReleaseSoundBank() {
    // Stops a sound still playing from memory before that memory is released.
    sndPlaySound(nullptr, 0);
    for (int i = 0; i < SOUND_COUNT; ++i) {
        if (SoundBank[i].sound) GlobalUnlock(SoundBank[i].dataHandle);
        if (SoundBank[i].dataHandle) FreeResource(SoundBank[i].dataHandle);
        SoundBank[i] = SoundBankEntry{};
    }
}
