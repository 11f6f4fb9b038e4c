// The fireworks display: the saver window's procedure, the firework slots and their steps, the
// strobe sparkles and the sound bank. All state is global and fixed in size; nothing is allocated
// while the saver runs.
#pragma once

#include <cmath>
#include <cstdint>

#include "windows_api.h"

// --- Saver window and frame clock ---
#define FRAME_TIMER_ID 200
#define FRAME_PERIOD_MS 55

extern int16_t ScreenWidth;
extern int16_t ScreenHeight;  // as a row: the first row below the screen
extern HGDIOBJ SavedPen;      // the pen the frame's device context held when the frame began

LRESULT CALLBACK SCREENSAVERPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void StepFirework(HDC hdc, int16_t slot);

// Every global of the display (the window's, the slots, the sound bank and the generator) as it
// stands when the program starts, for a process that runs the program more than once.
void ResetDisplayState();

// --- Angles, in radians ---
// Rounded multiples of pi, as the program has always held them: every trace and picture depends on
// these exact values, so they are never to be computed from pi.
#define FOUNTAIN_ANGLE_LOW 1.3744    // 7/16 pi: a fountain's sparks leave between this and
#define FOUNTAIN_ANGLE_RANGE 0.3927  // 1/8 pi more, round the vertical
#define FAN_ANGLE_LOW 0.7854         // 1/4 pi: a fan burst's sparks leave between this and
#define FAN_ANGLE_RANGE 1.5708       // 1/2 pi more, upwards
#define FULL_TURN 6.2832             // 2 pi: a disc burst's sparks leave in every direction

// --- Firework slots ---
#define SLOT_COUNT 3
#define SPARK_ENTRIES 500
#define FIRST_SPARK 10  // entries 0 to 9 hold the sparkles and a fountain's source point
#define FOUNTAIN_SOURCE 9

#define PHASE_RISING 0
#define PHASE_BURSTING 1
#define PHASE_FOUNTAIN 2  // and above: the fountain's age in frames
#define FOUNTAIN_LAST_SPRAY_AGE 500  // the age of a fountain's last spray; then its sparks fall out

struct FireworkSlot {
    int16_t phase;
    float burstHeight;  // a fountain keeps its strength here
    WORD smokeKind;
    WORD strobe;
    int16_t strobeX;
    int16_t strobeY;
    float x[SPARK_ENTRIES];
    float y[SPARK_ENTRIES];
    float prevX[SPARK_ENTRIES];
    float prevY[SPARK_ENTRIES];
    float vx[SPARK_ENTRIES];
    float vy[SPARK_ENTRIES];
    HPEN sparkPen;
    HPEN trailPen;
};

#define FIREWORK_COLOURS 13
extern const COLORREF FireworkColours[FIREWORK_COLOURS];
#define TRAIL_BLACK RGB(0, 0, 0)
#define TRAIL_GREY RGB(0x20, 0x20, 0x20)

extern FireworkSlot Slots[SLOT_COUNT];

void LaunchFirework(int16_t slot);
void LaunchRocket(int16_t slot);
void LaunchFountain(int16_t slot);
// Gives spark k of a fountain a new start at the source: the rule of the launch and of a respawn.
void SpawnFountainSpark(FireworkSlot& s, int k);

// --- Rockets and fountains ---
enum SparkMove { MOVE_RISING, MOVE_FALLING, MOVE_FOUNTAIN };
// One spark's erase-move-draw: the trail pen redraws its last segment, then it moves and its
// new segment is drawn in the firework's colour.
void StepSpark(HDC hdc, FireworkSlot& s, int k, SparkMove move);
void StepRising(HDC hdc, int16_t slot);
void StepBursting(HDC hdc, int16_t slot);
void StepFountain(HDC hdc, int16_t slot);

// --- Strobe sparkles ---
void SetUpRocketSparkles(FireworkSlot& s, float burstX, float burstY);
void ParkFountainSparkles(FireworkSlot& s);
void RocketSparkleFrame(HDC hdc, FireworkSlot& s);
void FountainSparkleFrame(HDC hdc, FireworkSlot& s);
// The end of a firework: its sparkle points (by its kind) painted black where they stand.
void HideSparkles(HDC hdc, FireworkSlot& s);

// --- Sound effects ---
enum SoundId { SOUND_BANG1, SOUND_BANG2, SOUND_POP, SOUND_SPARKLE, SOUND_FOUNTAIN, SOUND_COUNT };
struct SoundBankEntry {
    HGLOBAL dataHandle;  // 0 when the sound was not loaded
    LPCSTR sound;        // the locked WAVE image; null when not loaded
};
extern SoundBankEntry SoundBank[SOUND_COUNT];
extern const char* const SoundNames[SOUND_COUNT];

#define SOUND_PLAY_FLAGS (SND_ASYNC | SND_NODEFAULT | SND_MEMORY)
#define SOUND_LOOP_FLAGS (SND_ASYNC | SND_NODEFAULT | SND_MEMORY | SND_LOOP | SND_NOSTOP)
#define SOUND_STOP_FLAGS (SND_ASYNC | SND_NODEFAULT)

void LoadSoundBank();
void ReleaseSoundBank();

// --- The display's random generator and number rules ---
void SeedRandom(uint32_t seed);
int Random();            // 0 to 32767
double RandomFraction();  // Random() times the single-precision 1/32767, kept in double
// A coordinate as the platform gets it: truncated toward zero, its low 16 bits. Inline, as every
// spark step converts eight of them.
inline int ToCoord(double value) {
    // Within 32 bits the conversion itself truncates toward zero; beyond, fmod wraps exactly.
    if (std::fabs(value) < 2147483648.0) return static_cast<int16_t>(static_cast<uint16_t>(static_cast<int32_t>(value)));
    if (!std::isfinite(value)) return 0;
    auto low = static_cast<int32_t>(std::fmod(std::trunc(value), 65536.0));
    return static_cast<int16_t>(static_cast<uint16_t>(low));
}
