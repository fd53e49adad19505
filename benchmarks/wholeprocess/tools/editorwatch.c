// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Time from pressing Enter on a capture overlay to the editor window that
// shows the picture, as the X server sees it.
//
//   editorwatch [-t timeout_s] [-s settle_ms] [-c rrggbb [-g prefix]]
//
// The overlay must be up with a region chosen. editorwatch watches the root
// window's children (SubstructureNotify) and the screen's contents (DAMAGE on
// the root), presses Return through XTest, and prints one key=value line, in
// ms since the press:
//   unmap  the screen-sized window (the overlay) was unmapped
//   map    another window of at least 100 x 100 pixels was mapped (the editor,
//          or the frame the window manager put round it)
//   paint  the first drawing by the program over a quarter of its window or
//          more, from DAMAGE on the program's own window inside the frame
//          (that drawing may still be the window without its picture)
//   picture with -c: the moment nine probe pixels of the program's window (a
//          3 x 3 grid at its quarters) all show the colour rrggbb, the flat
//          colour of the captured picture: the editor shows its picture. The
//          screen under the overlay must have another colour by then, so that
//          what shows through a window not yet painted does not count.
//   settle the last change of the window, frame or contents (the picture's
//          shadow included), before it stayed unchanged for settle_ms
//   win    the mapped window
// Values are -1 when not seen. -g prefix writes what the window showed at
// paint and at picture to prefix-paint.ppm and prefix-picture.ppm (reading
// the window back takes time: for checking, not for figures).
//
// Build: cc -O2 -o editorwatch editorwatch.c -lX11 -lXtst -lXdamage -lXfixes

#define _GNU_SOURCE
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

enum { probeCount = 9 };

typedef struct {
    int x, y;
    int stale; // damaged since it was last read
    int matches;
} Probe;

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
    int opt;
    while ((opt = getopt(argc, argv, "t:s:c:g:")) != -1) {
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
        default:
            fprintf(stderr, "usage: %s [-t timeout_s] [-s settle_ms] [-c rrggbb [-g prefix]]\n", argv[0]);
            return 2;
        }
    }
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
    XSync(display, False);
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
    }

    const KeyCode enter = XKeysymToKeycode(display, XK_Return);
    const double start = nowMs();
    XTestFakeKeyEvent(display, enter, True, CurrentTime);
    XTestFakeKeyEvent(display, enter, False, CurrentTime);
    XFlush(display);

    double unmap = -1, map = -1, paint = -1, picture = -1, settle = -1, lastChange = -1;
    Probe probes[probeCount];
    Window editor = 0;
    Window client = 0;
    Damage clientDamage = 0;
    int clientWidth = 0, clientHeight = 0;
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    int ex = 0, ey = 0, ew = 0, eh = 0;
    const int fd = ConnectionNumber(display);
    for (;;) {
        const double t = nowMs();
        if (t - start > timeoutS * 1e3) {
            break;
        }
        if (paint >= 0 && settle >= 0 && t - lastChange >= settleMs && (pictureColour < 0 || picture >= 0)) {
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
        } else if (event.type == MapNotify && !editor) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, event.xmap.window, &attributes) && attributes.width >= 100 && attributes.height >= 100
                && !(attributes.width == screenWidth && attributes.height == screenHeight)) {
                editor = event.xmap.window;
                map = at;
                ex = attributes.x;
                ey = attributes.y;
                ew = attributes.width;
                eh = attributes.height;
                client = clientOf(display, editor, pidAtom, 0);
                XWindowAttributes clientAttributes;
                if (client && XGetWindowAttributes(display, client, &clientAttributes)) {
                    clientWidth = clientAttributes.width;
                    clientHeight = clientAttributes.height;
                    clientDamage = XDamageCreate(display, client, XDamageReportRawRectangles);
                    for (int i = 0; i < probeCount; ++i) {
                        probes[i].x = clientWidth * (1 + i % 3) / 4;
                        probes[i].y = clientHeight * (1 + i / 3) / 4;
                        probes[i].stale = 1;
                        probes[i].matches = 0;
                    }
                }
            }
        } else if (event.type == ConfigureNotify && editor && event.xconfigure.window == editor) {
            ex = event.xconfigure.x;
            ey = event.xconfigure.y;
            ew = event.xconfigure.width;
            eh = event.xconfigure.height;
        } else if (event.type == damageEvent + XDamageNotify && editor) {
            const XDamageNotifyEvent *notify = (const XDamageNotifyEvent *)&event;
            const XRectangle *area = &notify->area;
            if (notify->drawable == client) {
                settle = at;
                lastChange = nowMs();
                if (paint < 0 && 4.0 * area->width * area->height >= (double)clientWidth * clientHeight) {
                    paint = at;
                    if (savePrefix) {
                        saveWindow(display, client, clientWidth, clientHeight, savePrefix, "paint");
                    }
                }
                if (pictureColour >= 0 && picture < 0) {
                    int all = 1;
                    for (int i = 0; i < probeCount; ++i) {
                        Probe *probe = &probes[i];
                        if (probe->x >= area->x && probe->x < area->x + area->width && probe->y >= area->y && probe->y < area->y + area->height) {
                            probe->stale = 1;
                        }
                        if (probe->stale) {
                            probe->matches = pixelAt(display, client, probe->x, probe->y) == (unsigned long)pictureColour;
                            probe->stale = 0;
                        }
                        all = all && probe->matches;
                    }
                    if (all) {
                        picture = at;
                        if (savePrefix) {
                            saveWindow(display, client, clientWidth, clientHeight, savePrefix, "picture");
                        }
                    }
                }
            } else if (area->x < ex + ew && area->x + area->width > ex && area->y < ey + eh && area->y + area->height > ey) {
                settle = at;
                lastChange = nowMs();
            }
        }
    }
    if (pictureColour >= 0) {
        printf("unmap=%.1f map=%.1f paint=%.1f picture=%.1f settle=%.1f win=0x%lx\n", unmap, map, paint, picture, settle, (unsigned long)editor);
    } else {
        printf("unmap=%.1f map=%.1f paint=%.1f settle=%.1f win=0x%lx\n", unmap, map, paint, settle, (unsigned long)editor);
    }
    if (clientDamage) {
        XDamageDestroy(display, clientDamage);
    }
    XDamageDestroy(display, damage);
    XCloseDisplay(display);
    return paint >= 0 && (pictureColour < 0 || picture >= 0) ? 0 : 1;
}
