/* Counts a program's presents: loaded with LD_PRELOAD into a program that uses SDL2, it wraps
 * SDL_UpdateWindowSurfaceRects and, when the program exits normally, prints on stderr one line
 *   present_counter: presents=N first_present_ms=T rate=R
 * with N the calls, T the time from the program's start (this library loaded) to the first call,
 * and R the calls per second between the first and the last call.
 *   cc -O2 -shared -fPIC present_counter.c -o present_counter.so -ldl
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <time.h>

typedef struct SDL_Window SDL_Window;
typedef struct SDL_Rect SDL_Rect;
typedef int (*UpdateRects)(SDL_Window*, const SDL_Rect*, int);

static double loaded_s, first_s, last_s;
static long presents;

static double now_s(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

__attribute__((constructor)) static void on_load(void) { loaded_s = now_s(); }

__attribute__((destructor)) static void report_at_exit(void) {
    double span = last_s - first_s;
    fprintf(stderr, "present_counter: presents=%ld first_present_ms=%.1f rate=%.2f\n", presents,
            presents ? (first_s - loaded_s) * 1000.0 : -1.0, presents > 1 && span > 0 ? (double)(presents - 1) / span : 0.0);
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    static UpdateRects real;
    if (!real) real = (UpdateRects)dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
    double t = now_s();
    if (presents++ == 0) first_s = t;
    last_s = t;
    return real ? real(window, rects, count) : -1;
}
