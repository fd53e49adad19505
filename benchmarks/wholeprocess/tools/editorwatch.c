// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Time from pressing Enter on a capture overlay to the editor window that
// shows the picture, as the X server sees it.
//
//   editorwatch [-t timeout_s] [-s settle_ms]
//
// The overlay must be up with a region chosen. editorwatch watches the root
// window's children (SubstructureNotify) and the screen's contents (DAMAGE on
// the root), presses Return through XTest, and prints one key=value line, in
// ms since the press:
//   unmap  the screen-sized window (the overlay) was unmapped
//   map    another window of at least 100 x 100 pixels was mapped (the editor,
//          or the frame the window manager put round it)
//   paint  the first drawing by the program over a quarter of its window or
//          more (the editor painted with the picture), from DAMAGE on the
//          program's own window inside the frame
//   settle the last change inside that window before the screen stayed
//          unchanged there for settle_ms
//   win    the mapped window
// Values are -1 when not seen.
//
// Build: cc -O2 -o editorwatch editorwatch.c -lX11 -lXtst -lXdamage -lXfixes

#define _GNU_SOURCE
#include <X11/Xlib.h>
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
    int opt;
    while ((opt = getopt(argc, argv, "t:s:")) != -1) {
        switch (opt) {
        case 't':
            timeoutS = atof(optarg);
            break;
        case 's':
            settleMs = atof(optarg);
            break;
        default:
            fprintf(stderr, "usage: %s [-t timeout_s] [-s settle_ms]\n", argv[0]);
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

    double unmap = -1, map = -1, paint = -1, settle = -1, lastChange = -1;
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
        if (paint >= 0 && settle >= 0 && t - lastChange >= settleMs) {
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
                if (paint < 0 && 4.0 * area->width * area->height >= (double)clientWidth * clientHeight) {
                    paint = at;
                }
            } else if (area->x < ex + ew && area->x + area->width > ex && area->y < ey + eh && area->y + area->height > ey) {
                settle = at;
                lastChange = nowMs();
            }
        }
    }
    printf("unmap=%.1f map=%.1f paint=%.1f settle=%.1f win=0x%lx\n", unmap, map, paint, settle, (unsigned long)editor);
    if (clientDamage) {
        XDamageDestroy(display, clientDamage);
    }
    XDamageDestroy(display, damage);
    XCloseDisplay(display);
    return paint >= 0 ? 0 : 1;
}
