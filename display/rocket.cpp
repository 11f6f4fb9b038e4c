#include <cmath>

#include "display.h"
#include "settings/settings.h"

void StepSpark(HDC hdc, FireworkSlot& s, int k, SparkMove move) {
    SelectObject(hdc, s.trailPen);
    MoveTo(hdc, ToCoord(s.prevX[k]), ToCoord(s.prevY[k]));
    LineTo(hdc, ToCoord(s.x[k]), ToCoord(s.y[k]));
    s.prevX[k] = s.x[k];
    s.prevY[k] = s.y[k];
    // Positions and speeds are kept in single precision; each sum is made in double and rounded
    // once as it is stored, and y moves by the speed before gravity changes it. The traces
    // depend on both the precisions and this order.
    s.x[k] = static_cast<float>(static_cast<double>(s.x[k]) + s.vx[k]);
    switch (move) {
    case MOVE_RISING:
        s.y[k] = static_cast<float>(static_cast<double>(s.y[k]) + s.vy[k]);
        break;
    case MOVE_FALLING:
        s.y[k] = static_cast<float>(static_cast<double>(s.y[k]) + s.vy[k]);
        s.vy[k] = static_cast<float>(s.vy[k] + 0.5);
        break;
    case MOVE_FOUNTAIN:
        s.y[k] = static_cast<float>(static_cast<double>(s.y[k]) - s.vy[k]);
        s.vy[k] = static_cast<float>(s.vy[k] - 0.5);
        break;
    }
    SelectObject(hdc, s.sparkPen);
    MoveTo(hdc, ToCoord(s.prevX[k]), ToCoord(s.prevY[k]));
    LineTo(hdc, ToCoord(s.x[k]), ToCoord(s.y[k]));
}

static void Burst(FireworkSlot& s) {
    s.phase = PHASE_BURSTING;
    if (s.strobe) SetUpRocketSparkles(s, s.x[FIRST_SPARK], s.y[FIRST_SPARK]);
    bool fan = Random() % 2 == 1;
    for (int k = FIRST_SPARK; k < SaverSettings.NumSparks; ++k) {
        if (fan) {
            int m = Random() % 5 + 2;
            float speed = static_cast<float>(RandomFraction() * m + 5.0);
            double angle = RandomFraction() * FAN_ANGLE_RANGE + FAN_ANGLE_LOW;
            s.vx[k] = static_cast<float>(std::cos(angle) * speed);
            s.vy[k] = static_cast<float>(-std::sin(angle) * speed);
        } else {
            int m = Random() % 5 + 5;
            float speed = static_cast<float>(RandomFraction() * m + 1.0);
            double angle = RandomFraction() * FULL_TURN;
            s.vx[k] = static_cast<float>(std::cos(angle) * speed);
            s.vy[k] = static_cast<float>(std::sin(angle) * speed);
        }
    }
    if (SaverSettings.Sound) sndPlaySound(SoundBank[SOUND_BANG1 + Random() % 3].sound, SOUND_PLAY_FLAGS);
}

void StepRising(HDC hdc, int16_t slot) {
    FireworkSlot& s = Slots[slot];
    for (int k = FIRST_SPARK; k < SaverSettings.NumSparks; ++k) StepSpark(hdc, s, k, MOVE_RISING);
    if (s.y[FIRST_SPARK] <= s.burstHeight) Burst(s);
}

void StepBursting(HDC hdc, int16_t slot) {
    FireworkSlot& s = Slots[slot];
    if (s.strobe) RocketSparkleFrame(hdc, s);
    bool alive = false;
    for (int k = FIRST_SPARK; k < SaverSettings.NumSparks; ++k) {
        StepSpark(hdc, s, k, MOVE_FALLING);
        // The spark's position before this move lay less than half a pixel below the screen.
        if (static_cast<double>(s.vy[k]) + ScreenHeight > s.y[k]) alive = true;
    }
    if (alive) return;
    HideSparkles(hdc, s);
    SelectObject(hdc, SavedPen);
    LaunchFirework(slot);
}
