/*
 * Ages a fountain one frame per call: through age 500 fallen sparks restart at the source, then
 * they drain away and the slot relaunches.
 */
#include "display.h"
#include "settings/settings.h"

void StepFountain(HDC hdc, int16_t slot) {
    FireworkSlot& s = Slots[slot];
    int16_t age = static_cast<int16_t>(s.phase + 1);
    s.phase = age;
    if (s.strobe) FountainSparkleFrame(hdc, s);
    if (age == FOUNTAIN_LAST_SPRAY_AGE) sndPlaySound(nullptr, SOUND_STOP_FLAGS);
    if (age <= FOUNTAIN_LAST_SPRAY_AGE) {
        // SND_NOSTOP keeps these per-frame calls from restarting the loop; age 500 is excluded so
        // the stop above isn't undone.
        if (SaverSettings.Sound && age < FOUNTAIN_LAST_SPRAY_AGE)
            sndPlaySound(SoundBank[SOUND_FOUNTAIN].sound, SOUND_LOOP_FLAGS);
        for (int k = FIRST_SPARK; k < SaverSettings.NumSparks; ++k) {
            StepSpark(hdc, s, k, MOVE_FOUNTAIN);
            // Fed back once its position before this move lay more than half a pixel below the screen.
            if (s.y[k] > static_cast<double>(ScreenHeight) - s.vy[k]) SpawnFountainSpark(s, k);
        }
        return;
    }
    bool alive = false;
    for (int k = FIRST_SPARK; k < SaverSettings.NumSparks; ++k) {
        StepSpark(hdc, s, k, MOVE_FOUNTAIN);
        // With 1080 rows, a spark moved from 1080 to 1085 has vy -5.5 now: 1085 < 1085.5, still
        // alive.
        if (s.y[k] < static_cast<double>(ScreenHeight) - s.vy[k]) alive = true;
    }
    if (alive) return;
    HideSparkles(hdc, s);
    // LaunchFirework deletes the slot's pens, which fails while one is selected.
    SelectObject(hdc, SavedPen);
    LaunchFirework(slot);
}
