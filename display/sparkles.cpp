#include "display.h"
#include "settings/settings.h"

#define SPARKLE_POINTS 9
#define ROCKET_FIRST_POINT 1
#define FOUNTAIN_FIRST_POINT 0
#define PARKED -2.0f
#define SPARKLE_TIMER 0  // x[0] of a rocket counts its burst frames
// A fountain's sparkles stay four frames after its last spray and go out at this age.
#define FOUNTAIN_SPARKLES_OUT_AGE (FOUNTAIN_LAST_SPRAY_AGE + 5)

// The box of new places round the centre: x from cx - halfWidth, width wide; y from cy - above, height high.
struct SparkleBox {
    int width, left, height, above;
};
static const SparkleBox RocketBox = {100, 50, 100, 50};
static const SparkleBox FountainBox = {70, 35, 100, 120};

static int FirstPoint(const FireworkSlot& s) {
    return s.phase >= PHASE_FOUNTAIN ? FOUNTAIN_FIRST_POINT : ROCKET_FIRST_POINT;
}

static void PaintPoint(HDC hdc, float px, float py, int brush) {
    RECT r = {ToCoord(px), ToCoord(py), ToCoord(px + 1.0), ToCoord(py + 1.0)};
    FillRect(hdc, &r, static_cast<HBRUSH>(GetStockObject(brush)));
}

static void Park(FireworkSlot& s, int first) {
    for (int k = first; k < first + SPARKLE_POINTS; ++k) s.x[k] = s.y[k] = PARKED;
}

static void HidePoints(HDC hdc, FireworkSlot& s, int first) {
    for (int k = first; k < first + SPARKLE_POINTS; ++k) PaintPoint(hdc, s.x[k], s.y[k], BLACK_BRUSH);
}

static void Scatter(HDC hdc, FireworkSlot& s, int first, int16_t cx, int16_t cy, const SparkleBox& box) {
    for (int k = first; k < first + SPARKLE_POINTS; ++k) {
        PaintPoint(hdc, s.x[k], s.y[k], BLACK_BRUSH);
        s.x[k] = static_cast<int16_t>(Random() % box.width + cx - box.left);
        s.y[k] = static_cast<int16_t>(Random() % box.height + cy - box.above);
        PaintPoint(hdc, s.x[k], s.y[k], WHITE_BRUSH);
    }
}

void SetUpRocketSparkles(FireworkSlot& s, float burstX, float burstY) {
    s.strobeX = static_cast<int16_t>(ToCoord(burstX));
    s.strobeY = static_cast<int16_t>(ToCoord(burstY));
    s.x[SPARKLE_TIMER] = 0.0f;
    Park(s, ROCKET_FIRST_POINT);
}

void ParkFountainSparkles(FireworkSlot& s) { Park(s, FOUNTAIN_FIRST_POINT); }

void RocketSparkleFrame(HDC hdc, FireworkSlot& s) {
    double t = s.x[SPARKLE_TIMER];
    s.x[SPARKLE_TIMER] = static_cast<float>(t + 1.0);
    if (t > 10.0 && t < 30.0) {
        if (t == 11.0 && SaverSettings.Sound) sndPlaySound(SoundBank[SOUND_SPARKLE].sound, SOUND_PLAY_FLAGS);
        s.strobeY = static_cast<int16_t>(s.strobeY + 3);
        Scatter(hdc, s, ROCKET_FIRST_POINT, s.strobeX, s.strobeY, RocketBox);
    } else {
        HidePoints(hdc, s, ROCKET_FIRST_POINT);
    }
}

// The fountain's box is laid round its source point, so the sparkles light the lower spray.
void FountainSparkleFrame(HDC hdc, FireworkSlot& s) {
    if (s.phase < FOUNTAIN_SPARKLES_OUT_AGE)
        Scatter(hdc, s, FOUNTAIN_FIRST_POINT, static_cast<int16_t>(ToCoord(s.x[FOUNTAIN_SOURCE])),
                static_cast<int16_t>(ToCoord(s.y[FOUNTAIN_SOURCE])), FountainBox);
    else
        HidePoints(hdc, s, FOUNTAIN_FIRST_POINT);
}

void HideSparkles(HDC hdc, FireworkSlot& s) { HidePoints(hdc, s, FirstPoint(s)); }
