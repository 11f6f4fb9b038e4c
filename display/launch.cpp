#include <cmath>

#include "display.h"
#include "settings/settings.h"

const COLORREF FireworkColours[FIREWORK_COLOURS] = {
    0x00FF0000, 0x0000FF00, 0x00FFFF00, 0x00FF8080, 0x0080FF80, 0x00FFFF80, 0x000000FF,
    0x00FF00FF, 0x008080FF, 0x00FF80FF, 0x0000FFFF, 0x0080FFFF, 0x00FFFFFF,
};

FireworkSlot Slots[SLOT_COUNT];

// The launch ranges keep fireworks 100 pixels from the sides and let rockets climb at least 201
// rows. A smaller screen (a preview window) scales them instead: columns from a quarter to three
// quarters of the width, drift up to a quarter of the width either way, burst rows from a sixth
// to half of the height. Each range still takes exactly one draw.
static int16_t LaunchColumn() {
    if (ScreenWidth > 200) return static_cast<int16_t>(Random() % (ScreenWidth - 200) + 100);
    int span = ScreenWidth / 2 > 0 ? ScreenWidth / 2 : 1;
    return static_cast<int16_t>(Random() % span + ScreenWidth / 4);
}

static int16_t BurstRow() {
    if (ScreenHeight > 300) return static_cast<int16_t>(Random() % (ScreenHeight - 300) + 100);
    int span = ScreenHeight / 3 > 0 ? ScreenHeight / 3 : 1;
    return static_cast<int16_t>(Random() % span + ScreenHeight / 6);
}

static int16_t Drift() {
    if (ScreenWidth > 200) return static_cast<int16_t>(Random() % 200 - 100);
    int reach = ScreenWidth / 4;
    return static_cast<int16_t>(Random() % (2 * reach + 1) - reach);
}

// The strobe draw is always made; the Sparkles setting decides whether a drawn strobe shows.
static WORD DrawStrobe() { return Random() % 3 == 0 && SaverSettings.Sparkles ? 1 : 0; }

void LaunchFirework(int16_t slot) {
    FireworkSlot& s = Slots[slot];
    DeleteObject(s.sparkPen);
    s.sparkPen = CreatePen(PS_SOLID, 1, FireworkColours[Random() % FIREWORK_COLOURS]);
    DeleteObject(s.trailPen);
    for (;;) {
        int r = Random() % 2;
        if (r == 0 && SaverSettings.SmokeNone) {
            s.smokeKind = 0;
            s.trailPen = CreatePen(PS_SOLID, 1, TRAIL_BLACK);
            break;
        }
        if (r == 1 && SaverSettings.SmokeGrey) {
            s.smokeKind = 1;
            s.trailPen = CreatePen(PS_SOLID, 1, TRAIL_GREY);
            break;
        }
    }
    bool fountain;
    if (SaverSettings.Rockets && SaverSettings.Candles)
        fountain = Random() % 4 == 0;
    else
        fountain = !SaverSettings.Rockets;
    if (fountain)
        LaunchFountain(slot);
    else
        LaunchRocket(slot);
}

void LaunchRocket(int16_t slot) {
    FireworkSlot& s = Slots[slot];
    s.phase = PHASE_RISING;
    s.strobe = DrawStrobe();
    float lx = LaunchColumn();
    s.burstHeight = BurstRow();
    int16_t d = Drift();
    float sx = static_cast<float>(lx + d);
    float v = static_cast<float>((static_cast<double>(sx) - lx) / (ScreenHeight - static_cast<double>(s.burstHeight)) * 10.0);
    for (int k = FIRST_SPARK; k < SaverSettings.NumSparks; ++k) {
        s.x[k] = sx;
        s.y[k] = ScreenHeight;
        s.prevX[k] = sx;
        s.prevY[k] = ScreenHeight;
        s.vx[k] = v;
        s.vy[k] = -10.0f;
    }
}

void SpawnFountainSpark(FireworkSlot& s, int k) {
    float speed = static_cast<float>(RandomFraction() * s.burstHeight + 7.0);
    float angle = static_cast<float>(RandomFraction() * FOUNTAIN_ANGLE_RANGE + FOUNTAIN_ANGLE_LOW);
    s.x[k] = s.prevX[k] = s.x[FOUNTAIN_SOURCE];
    s.y[k] = s.prevY[k] = s.y[FOUNTAIN_SOURCE];
    s.vx[k] = static_cast<float>(std::cos(static_cast<double>(angle)) * speed);
    s.vy[k] = static_cast<float>(std::sin(static_cast<double>(angle)) * speed);
}

void LaunchFountain(int16_t slot) {
    FireworkSlot& s = Slots[slot];
    s.phase = PHASE_FOUNTAIN;
    s.strobe = DrawStrobe();
    if (s.strobe) ParkFountainSparkles(s);
    s.x[FOUNTAIN_SOURCE] = LaunchColumn();
    s.y[FOUNTAIN_SOURCE] = ScreenHeight;
    s.burstHeight = static_cast<float>(Random() % 5 + 5);
    for (int k = FIRST_SPARK; k < SaverSettings.NumSparks; ++k) SpawnFountainSpark(s, k);
}
