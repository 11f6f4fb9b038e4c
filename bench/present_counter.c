/* Counts a program's presents: loaded with LD_PRELOAD into a program that uses SDL2, it wraps
 * SDL_UpdateWindowSurfaceRects and, when the program exits normally, prints on stderr one line
 *   present_counter: presents=N first_present_ms=T rate=R
 * with N the calls, T the time from the program's start (this library loaded) to the first call,
 * and R the calls per second between the first and the last call.
 * With PRESENT_LOG=FILE it also writes FILE at exit, one line per present and per key press the
 * program took from SDL (SDL_WaitEvent, SDL_WaitEventTimeout), in the order they came:
 *   present T AREA WATCHED COVERED PIXEL...
 *   key T
 * T is the wall clock in ns (CLOCK_REALTIME, as `date +%s%N` gives it), AREA the pixels of the
 * presented rectangles, WATCHED those of them inside PRESENT_WATCH="LEFT TOP RIGHT BOTTOM",
 * COVERED how many of the points of PRESENT_PROBES="X Y X Y ..." the rectangles hold, and each
 * PIXEL the colour (RRGGBB) of one probe point in the window surface once it was presented.
 * The lines are kept in memory while the program runs, so that logging costs it next to nothing.
 * With PRESENT_WALL_START=SECONDS, time() counts from SECONDS at the program's start: the saver
 * seeds its fireworks with the time, so two runs given the same start show the same fireworks.
 *   cc -O2 -shared -fPIC present_counter.c -o present_counter.so -ldl
 * SDL's functions are found at run time, so that a program without SDL (env, which execs the
 * measured one with this library loaded) starts as usual.
 */
#define _GNU_SOURCE
#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#define MAX_PROBES 8
#define MAX_RECORDS 65536

typedef int (*UpdateRects)(SDL_Window*, const SDL_Rect*, int);
typedef int (*WaitEventTimeout)(SDL_Event*, int);
typedef int (*WaitEvent)(SDL_Event*);
typedef SDL_Surface* (*GetWindowSurface)(SDL_Window*);
typedef void (*GetRgb)(Uint32, const SDL_PixelFormat*, Uint8*, Uint8*, Uint8*);

typedef struct {
    long long wall_ns;
    int is_key;
    long area, watched;
    int covered;
    Uint32 probe_colours[MAX_PROBES];
} Record;

static double loaded_s, first_s, last_s;
static long presents;
static const char* log_path;
static Record records[MAX_RECORDS];
static long record_count, records_dropped;
static int watch[4], watching;
static int probes[2 * MAX_PROBES], probe_count;
static long long wall_offset;
static int wall_set;

static double now_s(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

static long long wall_ns(void) {
    struct timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

static void* sdl(const char* name) { return dlsym(RTLD_NEXT, name); }

__attribute__((constructor)) static void on_load(void) {
    loaded_s = now_s();
    log_path = getenv("PRESENT_LOG");
    const char* w = getenv("PRESENT_WATCH");
    watching = w && sscanf(w, "%d %d %d %d", &watch[0], &watch[1], &watch[2], &watch[3]) == 4;
    const char* start = getenv("PRESENT_WALL_START");
    long long start_s;
    if (start && sscanf(start, "%lld", &start_s) == 1) {
        wall_offset = start_s - wall_ns() / 1000000000LL;
        wall_set = 1;
    }
    const char* p = getenv("PRESENT_PROBES");
    int used = 0;
    while (p && probe_count < MAX_PROBES &&
           sscanf(p, "%d %d%n", &probes[2 * probe_count], &probes[2 * probe_count + 1], &used) == 2) {
        ++probe_count;
        p += used;
    }
}

__attribute__((destructor)) static void report_at_exit(void) {
    double span = last_s - first_s;
    fprintf(stderr, "present_counter: presents=%ld first_present_ms=%.1f rate=%.2f\n", presents,
            presents ? (first_s - loaded_s) * 1000.0 : -1.0, presents > 1 && span > 0 ? (double)(presents - 1) / span : 0.0);
    if (!log_path) return;
    FILE* out = fopen(log_path, "w");
    if (!out) {
        fprintf(stderr, "present_counter: cannot write %s\n", log_path);
        return;
    }
    for (long i = 0; i < record_count; ++i) {
        const Record* r = &records[i];
        if (r->is_key) {
            fprintf(out, "key %lld\n", r->wall_ns);
            continue;
        }
        fprintf(out, "present %lld %ld %ld %d", r->wall_ns, r->area, r->watched, r->covered);
        for (int p = 0; p < probe_count; ++p) fprintf(out, " %06X", (unsigned)r->probe_colours[p]);
        fputc('\n', out);
    }
    if (records_dropped) fprintf(out, "dropped %ld\n", records_dropped);
    fclose(out);
}

static Record* new_record(void) {
    if (record_count < MAX_RECORDS) return &records[record_count++];
    ++records_dropped;
    return NULL;
}

static long overlap(int a0, int a1, int b0, int b1) {
    int lo = a0 > b0 ? a0 : b0, hi = a1 < b1 ? a1 : b1;
    return hi > lo ? hi - lo : 0;
}

static Uint32 colour_at(SDL_Window* window, int x, int y) {
    static GetWindowSurface get_surface;
    static GetRgb get_rgb;
    if (!get_surface) get_surface = (GetWindowSurface)sdl("SDL_GetWindowSurface");
    if (!get_rgb) get_rgb = (GetRgb)sdl("SDL_GetRGB");
    /* After a present that succeeded the surface is valid, so this hands back the same one. */
    SDL_Surface* s = get_surface ? get_surface(window) : NULL;
    if (!s || !get_rgb || x < 0 || y < 0 || x >= s->w || y >= s->h || SDL_MUSTLOCK(s)) return 0;
    const Uint8* at = (const Uint8*)s->pixels + (size_t)y * s->pitch + (size_t)x * s->format->BytesPerPixel;
    Uint32 pixel = 0;
    for (int b = 0; b < s->format->BytesPerPixel; ++b) pixel |= (Uint32)at[b] << (8 * b); /* little-endian */
    Uint8 r, g, b;
    get_rgb(pixel, s->format, &r, &g, &b);
    return (Uint32)r << 16 | (Uint32)g << 8 | b;
}

static void note_present(SDL_Window* window, const SDL_Rect* rects, int count) {
    Record* record = log_path ? new_record() : NULL;
    if (!record) return;
    record->wall_ns = wall_ns();
    record->is_key = 0;
    record->area = record->watched = 0;
    record->covered = 0;
    for (int i = 0; i < count; ++i) {
        const SDL_Rect* r = &rects[i];
        record->area += (long)r->w * r->h;
        if (watching)
            record->watched += overlap(r->x, r->x + r->w, watch[0], watch[2]) * overlap(r->y, r->y + r->h, watch[1], watch[3]);
    }
    for (int p = 0; p < probe_count; ++p) {
        const int x = probes[2 * p], y = probes[2 * p + 1];
        for (int i = 0; i < count; ++i)
            if (x >= rects[i].x && x < rects[i].x + rects[i].w && y >= rects[i].y && y < rects[i].y + rects[i].h) {
                ++record->covered;
                break;
            }
        record->probe_colours[p] = colour_at(window, x, y);
    }
}

static void note_event(const SDL_Event* event) {
    if (!log_path || event->type != SDL_KEYDOWN) return;
    Record* record = new_record();
    if (!record) return;
    record->wall_ns = wall_ns();
    record->is_key = 1;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    static UpdateRects real;
    if (!real) real = (UpdateRects)sdl("SDL_UpdateWindowSurfaceRects");
    double t = now_s();
    if (presents++ == 0) first_s = t;
    last_s = t;
    int result = real ? real(window, rects, count) : -1;
    if (result == 0) note_present(window, rects, count);
    return result;
}

time_t time(time_t* out) {
    time_t now = (time_t)(wall_ns() / 1000000000LL + (wall_set ? wall_offset : 0));
    if (out) *out = now;
    return now;
}

int SDL_WaitEventTimeout(SDL_Event* event, int timeout) {
    static WaitEventTimeout real;
    if (!real) real = (WaitEventTimeout)sdl("SDL_WaitEventTimeout");
    int got = real ? real(event, timeout) : 0;
    if (got && event) note_event(event);
    return got;
}

int SDL_WaitEvent(SDL_Event* event) {
    static WaitEvent real;
    if (!real) real = (WaitEvent)sdl("SDL_WaitEvent");
    int got = real ? real(event) : 0;
    if (got && event) note_event(event);
    return got;
}
