/* Counts a program's presents: loaded with LD_PRELOAD into a program that uses SDL2, it wraps
 * SDL_UpdateWindowSurfaceRects (with PRESENT_WAYLAND=1, instead, each wl_surface commit that
 * carries a newly attached buffer, as a program drawing on Wayland itself presents; see below)
 * and, when the program exits normally, prints on stderr one line
 *   present_counter: presents=N first_present_ms=T rate=R rects=C area=A
 * with N the calls, T the time from the program's start (this library loaded) to the first call,
 * R the calls per second between the first and the last call, and C and A the rectangles and
 * pixels a present sent, the means over all of them.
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
 * On Wayland every request goes through libwayland-client's variadic wl_proxy_marshal_flags, so
 * that is the function wrapped: its arguments are read by the request's signature and handed on to
 * wl_proxy_marshal_array_flags, which sends them as the original would. A commit's AREA and
 * WATCHED come from the damage_buffer rectangles given since the previous commit; it has no probes.
 */
#define _GNU_SOURCE
#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <stdarg.h>
#include <string.h>
#include <wayland-client-core.h>
#include <wayland-util.h>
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
static long long rects_sent, pixels_sent;
static const char* log_path;
static Record records[MAX_RECORDS];
static long record_count, records_dropped;
static int watch[4], watching;
static int probes[2 * MAX_PROBES], probe_count;
static long long wall_offset;
static int wall_set;
static int counting_wayland;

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
    const char* wayland = getenv("PRESENT_WAYLAND");
    counting_wayland = wayland && strcmp(wayland, "1") == 0;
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
    fprintf(stderr, "present_counter: presents=%ld first_present_ms=%.1f rate=%.2f rects=%.1f area=%.0f\n", presents,
            presents ? (first_s - loaded_s) * 1000.0 : -1.0, presents > 1 && span > 0 ? (double)(presents - 1) / span : 0.0,
            presents ? (double)rects_sent / presents : 0.0, presents ? (double)pixels_sent / presents : 0.0);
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

static void add_rect(const SDL_Rect* r, long* area, long* watched) {
    *area += (long)r->w * r->h;
    if (watching) *watched += overlap(r->x, r->x + r->w, watch[0], watch[2]) * overlap(r->y, r->y + r->h, watch[1], watch[3]);
}

static void count_sent(const SDL_Rect* rects, int count) {
    rects_sent += count;
    for (int i = 0; i < count; ++i) pixels_sent += (long long)rects[i].w * rects[i].h;
}

static void count_present(void) {
    double t = now_s();
    if (presents++ == 0) first_s = t;
    last_s = t;
}

static Record* new_present_record(void) {
    Record* record = log_path ? new_record() : NULL;
    if (!record) return NULL;
    record->wall_ns = wall_ns();
    record->is_key = 0;
    record->area = record->watched = 0;
    record->covered = 0;
    return record;
}

static void note_present(SDL_Window* window, const SDL_Rect* rects, int count) {
    Record* record = new_present_record();
    if (!record) return;
    for (int i = 0; i < count; ++i) add_rect(&rects[i], &record->area, &record->watched);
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
    if (!counting_wayland) count_present();
    int result = real ? real(window, rects, count) : -1;
    if (result == 0 && !counting_wayland) {
        count_sent(rects, count);
        note_present(window, rects, count);
    }
    return result;
}

/* --- Wayland: commits that carry a buffer --- */

#define MAX_SURFACES 16
#define MAX_REQUEST_ARGUMENTS 20 /* libwayland's own limit */
#define SURFACE_DESTROY 0
#define SURFACE_ATTACH 1
#define SURFACE_COMMIT 6
#define SURFACE_DAMAGE_BUFFER 9

typedef struct {
    const struct wl_proxy* surface;
    int attached;
    long area, watched;
} Pending;

static Pending pending[MAX_SURFACES];

static Pending* pending_of(const struct wl_proxy* surface) {
    Pending* free_slot = NULL;
    for (int i = 0; i < MAX_SURFACES; ++i) {
        if (pending[i].surface == surface) return &pending[i];
        if (!pending[i].surface && !free_slot) free_slot = &pending[i];
    }
    if (free_slot) free_slot->surface = surface;
    return free_slot;
}

static void note_surface_request(struct wl_proxy* surface, uint32_t opcode, const union wl_argument* args) {
    Pending* p = pending_of(surface);
    if (!p) return;
    if (opcode == SURFACE_DESTROY) {
        memset(p, 0, sizeof *p);
    } else if (opcode == SURFACE_ATTACH) {
        p->attached = args[0].o != NULL;
    } else if (opcode == SURFACE_DAMAGE_BUFFER) {
        const SDL_Rect r = {args[0].i, args[1].i, args[2].i, args[3].i};
        count_sent(&r, 1);
        add_rect(&r, &p->area, &p->watched);
    } else if (opcode == SURFACE_COMMIT && p->attached) {
        count_present();
        Record* record = new_present_record();
        if (record) {
            record->area = p->area;
            record->watched = p->watched;
        }
        p->attached = 0;
        p->area = p->watched = 0;
    }
}

/* A proxy starts with its object, whose first field is its interface (libwayland's wl_object). */
static const struct wl_interface* interface_of(struct wl_proxy* proxy) { return *(const struct wl_interface**)proxy; }

struct wl_proxy* wl_proxy_marshal_flags(struct wl_proxy* proxy, uint32_t opcode, const struct wl_interface* interface,
                                        uint32_t version, uint32_t flags, ...) {
    typedef struct wl_proxy* (*MarshalArray)(struct wl_proxy*, uint32_t, const struct wl_interface*, uint32_t,
                                             uint32_t, union wl_argument*);
    static MarshalArray real;
    if (!real) real = (MarshalArray)dlsym(RTLD_NEXT, "wl_proxy_marshal_array_flags");
    union wl_argument args[MAX_REQUEST_ARGUMENTS];
    const struct wl_interface* own = interface_of(proxy);
    int count = 0;
    va_list ap;
    va_start(ap, flags);
    for (const char* c = own->methods[opcode].signature; *c && count < MAX_REQUEST_ARGUMENTS; ++c) {
        switch (*c) {
        case 'i': case 'h': args[count++].i = va_arg(ap, int32_t); break;
        case 'u': args[count++].u = va_arg(ap, uint32_t); break;
        case 'f': args[count++].f = va_arg(ap, wl_fixed_t); break;
        case 's': args[count++].s = va_arg(ap, const char*); break;
        case 'o': case 'n': args[count++].o = va_arg(ap, struct wl_object*); break;
        case 'a': args[count++].a = va_arg(ap, struct wl_array*); break;
        default: break; /* '?' and the version digits qualify what follows */
        }
    }
    va_end(ap);
    if (counting_wayland && strcmp(own->name, "wl_surface") == 0) note_surface_request(proxy, opcode, args);
    return real(proxy, opcode, interface, version, flags, args);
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
