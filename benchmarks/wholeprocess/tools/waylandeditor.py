#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Vistrel contributors
# SPDX-License-Identifier: GPL-2.0-or-later
"""waylandeditor.py --colour RRGGBB [--grid N] [--timeout S] [--settle MS] -- CMD...

In KWin's Wayland session, with a capture overlay up and a region chosen:
runs CMD (the key that takes the picture, e.g. waylandinput key Return) and
reads the active window through KWin's ScreenShot2 until it shows the
picture, a flat colour RRGGBB. A probe grid of N x N points spread over the
window (default 9) is read at each poll; the window shows the picture from
the moment every probe that shows the colour once the window has settled
(unchanged for MS, default 300) has shown it, at least one. A screen-sized
active window is taken for the overlay and not read. Prints one key=value
line, in ms since CMD ended (its key sent): window (the first read of a
window other than the overlay), picture, probes (how many showed the
colour, of all), polls, and sent (how long CMD took). Each poll makes KWin
render a frame and hands over the whole window: the resolution is a poll,
given as poll_ms (median); a time is that of the end of the poll that saw it. Run in a KWin session with its screenshot checks
off."""
import dbus, os, statistics, subprocess, sys, time

bus = dbus.SessionBus()
shot = dbus.Interface(bus.get_object('org.kde.KWin', '/org/kde/KWin/ScreenShot2'), 'org.kde.KWin.ScreenShot2')


def activeWindow():
    r, w = os.pipe()
    try:
        meta = shot.CaptureActiveWindow({'include-decoration': False, 'native-resolution': True}, dbus.types.UnixFd(w))
    except dbus.DBusException:
        os.close(w)
        os.close(r)
        return None
    os.close(w)
    chunks = []
    while True:
        chunk = os.read(r, 1 << 20)
        if not chunk:
            break
        chunks.append(chunk)
    os.close(r)
    return int(meta['width']), int(meta['height']), int(meta['stride']), b''.join(chunks)


args = sys.argv[1:]
cmd = args[args.index('--') + 1:]
args = args[:args.index('--')]
colour, grid, timeout, settle = None, 9, 10.0, 300.0
while args:
    option = args.pop(0)
    if option == '--colour':
        colour = int(args.pop(0), 16)
    elif option == '--grid':
        grid = int(args.pop(0))
    elif option == '--timeout':
        timeout = float(args.pop(0))
    elif option == '--settle':
        settle = float(args.pop(0))
wanted = bytes([colour & 0xff, (colour >> 8) & 0xff, (colour >> 16) & 0xff])  # BGRA in memory
overlaySize = None
first = activeWindow()
if first:
    overlaySize = first[:2]
launched = time.perf_counter()
subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
t0 = time.perf_counter()
count = grid * grid
since = [None] * count
matches = [False] * count
window = lastChange = None
lastLook = None
polls = []
while True:
    before = time.perf_counter()
    at = (before - t0) * 1000
    if at > timeout * 1000:
        break
    if lastChange is not None and any(matches) and at - lastChange >= settle:
        break
    image = activeWindow()
    after = time.perf_counter()
    polls.append((after - before) * 1000)
    at = (after - t0) * 1000
    if not image or image[:2] == overlaySize:
        continue
    width, height, stride, data = image
    if window is None:
        window = at
    look = []
    for i in range(count):
        x = width * (1 + i % grid) // (grid + 1)
        y = height * (1 + i // grid) // (grid + 1)
        pixel = data[y * stride + x * 4:y * stride + x * 4 + 3]
        look.append(pixel)
        match = pixel == wanted
        if match and not matches[i]:
            since[i] = at
        matches[i] = match
    look = (width, height, tuple(look))
    if look != lastLook:
        lastLook, lastChange = look, at
picture = max((s for s, m in zip(since, matches) if m), default=-1)
print('window=%.0f picture=%.0f probes=%d/%d polls=%d poll_ms=%.0f sent=%.0f' %
      (window if window is not None else -1, picture, sum(matches), count, len(polls),
       statistics.median(polls) if polls else -1, (t0 - launched) * 1000))
