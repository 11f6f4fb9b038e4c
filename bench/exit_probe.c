/* When a program's windows leave the screen and when the program ends, for the exit benchmark
 * (bench/exit_latency_bench.sh), which builds it. On a screen whose top-level windows are all
 * the program's, it prints "ready" once it watches, then "gone NS" when the last mapped top-level
 * window is unmapped or destroyed and "exit NS" when process PID has ended (CLOCK_REALTIME in ns,
 * as `date +%s%N`), and ends. A program that ends with windows still mapped gets no "gone" line.
 *   exit_probe PID
 */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

enum { kMaxWindows = 256 };

static Window mapped[kMaxWindows];
static int mappedCount;

static long long NowNs(void) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

static void Add(Window window) {
    for (int i = 0; i < mappedCount; ++i)
        if (mapped[i] == window) return;
    if (mappedCount < kMaxWindows) mapped[mappedCount++] = window;
}

/* True when that took the last one away. */
static int Remove(Window window) {
    for (int i = 0; i < mappedCount; ++i)
        if (mapped[i] == window) {
            mapped[i] = mapped[--mappedCount];
            return mappedCount == 0;
        }
    return 0;
}

/* Takes the events that have come; "gone" at `at` (now when 0) when one takes the last window away. */
static void TakeEvents(Display* display, Window root, long long at) {
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        int last = 0;
        if (event.type == MapNotify && event.xmap.event == root) Add(event.xmap.window);
        if (event.type == UnmapNotify && event.xunmap.event == root) last = Remove(event.xunmap.window);
        if (event.type == DestroyNotify && event.xdestroywindow.event == root) last = Remove(event.xdestroywindow.window);
        if (last) printf("gone %lld\n", at ? at : NowNs());
    }
    fflush(stdout);
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: exit_probe PID\n");
        return 2;
    }
    const int process = (int)syscall(SYS_pidfd_open, atoi(argv[1]), 0);
    Display* display = XOpenDisplay(NULL);
    if (process < 0 || !display) {
        fprintf(stderr, "exit_probe: no such process, or no display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    Window rootReturn, parent, *children = NULL;
    unsigned count = 0;
    XGrabServer(display); /* no map may slip between the list and the watch */
    XSync(display, False);
    if (XQueryTree(display, root, &rootReturn, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state != IsUnmapped)
                Add(children[i]);
        }
        if (children) XFree(children);
    }
    XUngrabServer(display);
    XFlush(display);
    printf("ready\n");
    fflush(stdout);
    struct pollfd watched[2] = {{ConnectionNumber(display), POLLIN, 0}, {process, POLLIN, 0}};
    for (;;) {
        TakeEvents(display, root, 0);
        if (poll(watched, 2, -1) < 0) continue;
        if (watched[1].revents) {
            const long long ended = NowNs();
            XSync(display, False); /* an unmap that came with the end is told first */
            TakeEvents(display, root, ended);
            printf("exit %lld\n", ended);
            return 0;
        }
    }
}
