/* Presents of a given shape, for the present shape benchmark (bench/x11_present_shape_bench.sh),
 * which builds it: on a window the size of the screen, every 55 ms, RECTS rectangles of
 * WIDTH x HEIGHT pixels are put from a shared-memory image with XShmPutImage, then the
 * connection is synced, as SDL's X11 window surface presents. The rectangles move a few pixels
 * each frame and spread over the screen, so that the server reads memory it did not read the
 * frame before, as it does for moving fireworks. It runs until killed.
 *   present_shape_probe RECTS WIDTH HEIGHT
 */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/shm.h>
#include <time.h>

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: present_shape_probe RECTS WIDTH HEIGHT\n");
        return 2;
    }
    const int rects = atoi(argv[1]), rectWidth = atoi(argv[2]), rectHeight = atoi(argv[3]);
    Display* display = XOpenDisplay(NULL);
    if (!display || !XShmQueryExtension(display)) {
        fprintf(stderr, "present_shape_probe: no X display with MIT-SHM\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const int width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
    if (rects < 1 || rectWidth < 1 || rectHeight < 1 || rectWidth > width || rectHeight > height) {
        fprintf(stderr, "present_shape_probe: rectangles of %dx%d do not fit a %dx%d screen\n", rectWidth, rectHeight,
                width, height);
        return 2;
    }
    Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, width, height, 0, 0, 0);
    XMapWindow(display, window);
    GC gc = XCreateGC(display, window, 0, NULL);
    XShmSegmentInfo segment;
    XImage* image = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen), ZPixmap,
                                    NULL, &segment, width, height);
    segment.shmid = shmget(IPC_PRIVATE, (size_t)image->bytes_per_line * height, IPC_CREAT | 0600);
    segment.shmaddr = image->data = shmat(segment.shmid, NULL, 0);
    segment.readOnly = False;
    if (segment.shmid < 0 || segment.shmaddr == (char*)-1 || !XShmAttach(display, &segment)) {
        fprintf(stderr, "present_shape_probe: cannot share the image with the server\n");
        return 1;
    }
    XSync(display, False);
    shmctl(segment.shmid, IPC_RMID, NULL); /* gone once both sides detach */
    for (long frame = 0;; ++frame) {
        for (int r = 0; r < rects; ++r) {
            /* Spread by primes, moving 3 px right and 5 down a frame. */
            const int x = (int)((r * 397L + frame * 3) % (width - rectWidth + 1));
            const int y = (int)((r * 211L + frame * 5) % (height - rectHeight + 1));
            XShmPutImage(display, window, gc, image, x, y, x, y, rectWidth, rectHeight, False);
        }
        XSync(display, False);
        const struct timespec frameTime = {0, 55000000};
        nanosleep(&frameTime, NULL);
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
        }
    }
}
