// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Time from pressing Enter on a capture overlay to the editor window that
// shows the picture, as the X server sees it.
//
//   editorwatch [-t timeout_s] [-s settle_ms] [-c rrggbb [-g prefix] [-n grid] [-a]]
//               [-r x0,y0,x1,y1] [-p pid]
//
// The overlay must be up with a region chosen. editorwatch watches the root
// window's children (SubstructureNotify) and the screen's contents (DAMAGE on
// the root), presses Return through XTest, and prints one key=value line, in
// ms since the press. With -r it drags instead, through XTest, from x0,y0 to
// x1,y1 with button 1 and no Return, for programs that take the picture when
// the button is let go: the clock starts at the release. With -p, a window of
// process pid (_NET_WM_PID), of any size, already on the screen is watched
// from the start, for programs that show the picture in a window they keep
// mapped under the overlay (and resize); map is then 0 unless the window is
// mapped again. The probes follow the window's size.
//   unmap  the screen-sized window (the overlay) was unmapped
//   map    another window of at least 100 x 100 pixels was mapped (the editor,
//          or the frame the window manager put round it)
//   paint  the first drawing by the program over a quarter of its window or
//          more, from DAMAGE on the program's own window inside the frame
//          (that drawing may still be the window without its picture)
//   picture with -c: the moment nine probe pixels of the program's window (a
//          3 x 3 grid at its quarters; -n grid: grid x grid of them, evenly
//          apart) all show the colour rrggbb, the flat colour of the captured
//          picture: the editor shows its picture. The screen under the
//          overlay must have another colour by then, so that what shows
//          through a window not yet painted does not count. With -a, for a
//          window that shows the picture in part of it (a preview beside
//          buttons, a view beside tool bars), the moment from which every
//          probe that shows the colour once the window has settled has shown
//          it; at least one must. Probes are read once the overlay is gone:
//          until then a window under it shows the overlay's pixels.
//   probes with -c: how many probes showed the colour at the end, of all
//   settle the last change of the window, frame or contents (the picture's
//          shadow included), before it stayed unchanged for settle_ms
//   win    the mapped window
// Values are -1 when not seen. -g prefix writes what the window showed at
// paint and at picture (with -a: once settled) to prefix-paint.ppm and prefix-picture.ppm (reading
// the window back takes time: for checking, not for figures).
//
// Build: cc -O2 -o editorwatch editorwatch.c -lX11 -lXtst -lXdamage -lXfixes

#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static double nowMs(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The window a program made, inside the frame a window manager put round it.
static Window clientOf(Display *display, Window window, Atom pidAtom, int depth)
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = NULL;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, AnyPropertyType, &type, &format, &count, &after, &data) == Success && data) {
        XFree(data);
        if (count) {
            return window;
        }
    }
    if (depth > 3) {
        return 0;
    }
    Window rootReturn, parentReturn, *children = NULL;
    unsigned int n = 0;
    Window found = 0;
    if (XQueryTree(display, window, &rootReturn, &parentReturn, &children, &n)) {
        for (unsigned int i = 0; i < n && !found; ++i) {
            found = clientOf(display, children[i], pidAtom, depth + 1);
        }
        XFree(children);
    }
    return found;
}

typedef struct {
    int x, y;
    int stale; // damaged since it was last read
    int matches;
    double matchingSince;
} Probe;

enum { maxGrid = 16 };

static unsigned long pixelAt(Display *display, Window window, int x, int y)
{
    XImage *image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) {
        return ~0UL;
    }
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffff;
    XDestroyImage(image);
    return pixel;
}

// A binary PPM of the window, for looking at what it showed.
static void saveWindow(Display *display, Window window, int width, int height, const char *prefix, const char *what)
{
    char path[4096];
    snprintf(path, sizeof path, "%s-%s.ppm", prefix, what);
    XImage *image = XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap);
    FILE *file = image ? fopen(path, "wb") : NULL;
    if (file) {
        fprintf(file, "P6\n%d %d\n255\n", width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);
                const unsigned char rgb[3] = {(pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff};
                fwrite(rgb, 1, 3, file);
            }
        }
        fclose(file);
    }
    if (image) {
        XDestroyImage(image);
    }
}

// The watched window: the frame on the root and the program's window inside it.
typedef struct {
    Window frame, client;
    Damage damage;
    int clientWidth, clientHeight;
    int x, y, width, height; // of the frame
} Watched;

// Spreads the probes over the program's window, again when its size changed.
static void layOutProbes(Display *display, int grid, Probe *probes, Watched *watched)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, watched->client, &attributes)
        || (attributes.width == watched->clientWidth && attributes.height == watched->clientHeight)) {
        return;
    }
    watched->clientWidth = attributes.width;
    watched->clientHeight = attributes.height;
    for (int i = 0; i < grid * grid; ++i) {
        probes[i].x = watched->clientWidth * (1 + i % grid) / (grid + 1);
        probes[i].y = watched->clientHeight * (1 + i / grid) / (grid + 1);
        probes[i].stale = 1;
        probes[i].matches = 0;
        probes[i].matchingSince = -1;
    }
}

static int watch(Display *display, Window frame, Atom pidAtom, int grid, Probe *probes, Watched *watched)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, frame, &attributes)) {
        return 0;
    }
    watched->frame = frame;
    watched->x = attributes.x;
    watched->y = attributes.y;
    watched->width = attributes.width;
    watched->height = attributes.height;
    watched->client = clientOf(display, frame, pidAtom, 0);
    if (watched->client) {
        watched->damage = XDamageCreate(display, watched->client, XDamageReportRawRectangles);
        layOutProbes(display, grid, probes, watched);
    }
    return 1;
}

static long pidOf(Display *display, Window window, Atom pidAtom)
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = NULL;
    long pid = 0;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success && data) {
        if (count && format == 32) {
            pid = (long)*(unsigned long *)data;
        }
        XFree(data);
    }
    return pid;
}

static int ignoreErrors(Display *display, XErrorEvent *error)
{
    (void)display;
    (void)error;
    return 0;
}

int main(int argc, char **argv)
{
    double timeoutS = 10;
    double settleMs = 300;
    long pictureColour = -1;
    const char *savePrefix = NULL;
    int grid = 3;
    int anyProbes = 0;
    int drag = 0;
    int dragFrom[2] = {0, 0}, dragTo[2] = {0, 0};
    long ownerPid = 0;
    int opt;
    while ((opt = getopt(argc, argv, "t:s:c:g:n:ar:p:")) != -1) {
        switch (opt) {
        case 't':
            timeoutS = atof(optarg);
            break;
        case 's':
            settleMs = atof(optarg);
            break;
        case 'c':
            pictureColour = strtol(optarg, NULL, 16) & 0xffffff;
            break;
        case 'g':
            savePrefix = optarg;
            break;
        case 'n':
            grid = atoi(optarg);
            if (grid < 1 || grid > maxGrid) {
                fprintf(stderr, "the grid is 1 to %d probes wide\n", maxGrid);
                return 2;
            }
            break;
        case 'a':
            anyProbes = 1;
            break;
        case 'p':
            ownerPid = atol(optarg);
            break;
        case 'r':
            if (sscanf(optarg, "%d,%d,%d,%d", &dragFrom[0], &dragFrom[1], &dragTo[0], &dragTo[1]) != 4) {
                fprintf(stderr, "-r takes x0,y0,x1,y1\n");
                return 2;
            }
            drag = 1;
            break;
        default:
            fprintf(stderr, "usage: %s [-t timeout_s] [-s settle_ms] [-c rrggbb [-g prefix] [-n grid] [-a]] [-r x0,y0,x1,y1] [-p pid]\n", argv[0]);
            return 2;
        }
    }
    const int probeCount = grid * grid;
    Display *display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(ignoreErrors);
    int damageEvent, damageError;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        fprintf(stderr, "no DAMAGE extension\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    const int screenWidth = DisplayWidth(display, screen);
    const int screenHeight = DisplayHeight(display, screen);
    XSelectInput(display, root, SubstructureNotifyMask);
    const Damage damage = XDamageCreate(display, root, XDamageReportRawRectangles);
    // The overlay: the mapped child of the root as large as the screen.
    Window overlay = 0;
    Window rootReturn, parentReturn, *children = NULL;
    unsigned int count = 0;
    if (XQueryTree(display, root, &rootReturn, &parentReturn, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable && attributes.width == screenWidth
                && attributes.height == screenHeight) {
                overlay = children[i];
            }
        }
        XFree(children);
    }
    if (!overlay) {
        fprintf(stderr, "no overlay on the screen\n");
        return 1;
    }
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Probe probes[maxGrid * maxGrid];
    Watched editor = {0};
    double map = -1;
    if (ownerPid && XQueryTree(display, root, &rootReturn, &parentReturn, &children, &count)) {
        for (unsigned int i = 0; i < count && !editor.frame; ++i) {
            XWindowAttributes attributes;
            if (children[i] != overlay && XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable) {
                const Window client = clientOf(display, children[i], pidAtom, 0);
                if (client && pidOf(display, client, pidAtom) == ownerPid) {
                    watch(display, children[i], pidAtom, grid, probes, &editor);
                    map = 0;
                }
            }
        }
        XFree(children);
    }
    XSync(display, False);
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
    }

    double start;
    if (drag) {
        enum { dragSteps = 20 };
        XTestFakeMotionEvent(display, screen, dragFrom[0], dragFrom[1], CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XSync(display, False);
        for (int step = 1; step <= dragSteps; ++step) {
            usleep(10000);
            XTestFakeMotionEvent(display,
                                 screen,
                                 dragFrom[0] + (dragTo[0] - dragFrom[0]) * step / dragSteps,
                                 dragFrom[1] + (dragTo[1] - dragFrom[1]) * step / dragSteps,
                                 CurrentTime);
            XSync(display, False);
        }
        usleep(300000);
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
        }
        start = nowMs();
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
    } else {
        const KeyCode enter = XKeysymToKeycode(display, XK_Return);
        start = nowMs();
        XTestFakeKeyEvent(display, enter, True, CurrentTime);
        XTestFakeKeyEvent(display, enter, False, CurrentTime);
    }
    XFlush(display);

    double unmap = -1, paint = -1, picture = -1, settle = -1, lastChange = -1;
    int matching = 0;
    const int fd = ConnectionNumber(display);
    for (;;) {
        const double t = nowMs();
        if (t - start > timeoutS * 1e3) {
            break;
        }
        if (paint >= 0 && settle >= 0 && t - lastChange >= settleMs && (pictureColour < 0 || picture >= 0 || (anyProbes && matching))) {
            break;
        }
        if (!XPending(display)) {
            struct pollfd pfd = {fd, POLLIN, 0};
            poll(&pfd, 1, 5);
            if (!XPending(display)) {
                continue;
            }
        }
        XEvent event;
        XNextEvent(display, &event);
        const double at = nowMs() - start;
        if ((event.type == UnmapNotify && event.xunmap.window == overlay) || (event.type == DestroyNotify && event.xdestroywindow.window == overlay)) {
            if (unmap < 0) {
                unmap = at;
            }
        } else if (event.type == MapNotify && editor.frame && event.xmap.window == editor.frame) {
            map = at;
        } else if (event.type == MapNotify && !editor.frame) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, event.xmap.window, &attributes) && attributes.width >= 100 && attributes.height >= 100
                && !(attributes.width == screenWidth && attributes.height == screenHeight)) {
                watch(display, event.xmap.window, pidAtom, grid, probes, &editor);
                map = at;
            }
        } else if (event.type == ConfigureNotify && editor.frame && event.xconfigure.window == editor.frame) {
            editor.x = event.xconfigure.x;
            editor.y = event.xconfigure.y;
            editor.width = event.xconfigure.width;
            editor.height = event.xconfigure.height;
            if (editor.client) {
                layOutProbes(display, grid, probes, &editor);
            }
        } else if (event.type == damageEvent + XDamageNotify && editor.frame) {
            const XDamageNotifyEvent *notify = (const XDamageNotifyEvent *)&event;
            const XRectangle *area = &notify->area;
            if (notify->drawable == editor.client) {
                settle = at;
                lastChange = nowMs();
                if (paint < 0 && 4.0 * area->width * area->height >= (double)editor.clientWidth * editor.clientHeight) {
                    paint = at;
                    if (savePrefix) {
                        saveWindow(display, editor.client, editor.clientWidth, editor.clientHeight, savePrefix, "paint");
                    }
                }
                if (pictureColour >= 0 && (picture < 0 || anyProbes) && unmap >= 0) {
                    int all = 1;
                    matching = 0;
                    for (int i = 0; i < probeCount; ++i) {
                        Probe *probe = &probes[i];
                        if (probe->x >= area->x && probe->x < area->x + area->width && probe->y >= area->y && probe->y < area->y + area->height) {
                            probe->stale = 1;
                        }
                        if (probe->stale) {
                            const int matches = pixelAt(display, editor.client, probe->x, probe->y) == (unsigned long)pictureColour;
                            if (matches && !probe->matches) {
                                probe->matchingSince = at;
                            }
                            probe->matches = matches;
                            probe->stale = 0;
                        }
                        all = all && probe->matches;
                        matching += probe->matches;
                    }
                    if (all && !anyProbes) {
                        picture = at;
                        if (savePrefix) {
                            saveWindow(display, editor.client, editor.clientWidth, editor.clientHeight, savePrefix, "picture");
                        }
                    }
                }
            } else if (area->x < editor.x + editor.width && area->x + area->width > editor.x && area->y < editor.y + editor.height
                       && area->y + area->height > editor.y) {
                settle = at;
                lastChange = nowMs();
            }
        }
    }
    if (pictureColour >= 0 && anyProbes) {
        picture = -1;
        for (int i = 0; editor.client && i < probeCount; ++i) {
            if (probes[i].matches && probes[i].matchingSince > picture) {
                picture = probes[i].matchingSince;
            }
        }
        if (savePrefix && picture >= 0) {
            saveWindow(display, editor.client, editor.clientWidth, editor.clientHeight, savePrefix, "picture");
        }
    }
    if (pictureColour >= 0) {
        printf("unmap=%.1f map=%.1f paint=%.1f picture=%.1f settle=%.1f probes=%d/%d win=0x%lx\n",
               unmap,
               map,
               paint,
               picture,
               settle,
               matching,
               editor.client ? probeCount : 0,
               (unsigned long)editor.frame);
    } else {
        printf("unmap=%.1f map=%.1f paint=%.1f settle=%.1f win=0x%lx\n", unmap, map, paint, settle, (unsigned long)editor.frame);
    }
    if (editor.damage) {
        XDamageDestroy(display, editor.damage);
    }
    XDamageDestroy(display, damage);
    XCloseDisplay(display);
    return paint >= 0 && (pictureColour < 0 || picture >= 0) ? 0 : 1;
}
