#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Vistrel contributors
# SPDX-License-Identifier: GPL-2.0-or-later
"""waylandeditor.py --colour RRGGBB [--grid N] [--timeout S] [--settle MS] [--locate FILE] -- CMD...
waylandeditor.py --colour RRGGBB --row FILE [--timeout S] -- CMD...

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
colour, of all), polls (the reads of that window), and sent (how long CMD
took: the time it starts is not counted). Each read makes KWin render a
frame and hand over the whole window: the resolution is a read, given as
poll_ms (median); window and picture are when the read that saw it began
(KWin renders the frame then; most of a read is handing over the pixels),
window_end and picture_end when it ended. --locate FILE then writes where
on the screen the colour shows (its bounding box, "x0 y0 x1 y1"). A large
window takes a read of some 100 ms; with --row FILE (such a box from an
earlier run, the window placed alike) one row of the screen is read
instead, from 2 % of its width to the box's three quarters, at the box's
middle height, about a frame a read: gone (the pixel at 2 %, outside the
selection, changed: the overlay is gone) and picture (from then on the
pixels at the box's quarters, half and three quarters all show the
colour), each when the read that saw it ended, and poll_ms. Run in a KWin session with its screenshot checks
off."""
import dbus, os, statistics, subprocess, sys, time

bus = dbus.SessionBus()
shot = dbus.Interface(bus.get_object('org.kde.KWin', '/org/kde/KWin/ScreenShot2'), 'org.kde.KWin.ScreenShot2')


def readAll(r):
    """Everything KWin writes into the pipe's read end r, which is closed then."""
    chunks = []
    while True:
        chunk = os.read(r, 1 << 20)
        if not chunk:
            break
        chunks.append(chunk)
    os.close(r)
    return b''.join(chunks)


def activeWindow():
    r, w = os.pipe()
    try:
        meta = shot.CaptureActiveWindow({'include-decoration': False, 'native-resolution': True}, dbus.types.UnixFd(w))
    except dbus.DBusException:
        os.close(w)
        os.close(r)
        return None
    os.close(w)
    data = readAll(r)
    return int(meta['width']), int(meta['height']), int(meta['stride']), data


args = sys.argv[1:]
cmd = args[args.index('--') + 1:]
args = args[:args.index('--')]
colour, grid, timeout, settle = None, 9, 10.0, 300.0
locatePath = rowPath = None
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
    elif option == '--locate':
        locatePath = args.pop(0)
    elif option == '--row':
        rowPath = args.pop(0)


def area(x, y, width, height):
    r, w = os.pipe()
    shot.CaptureArea(x, y, width, height, {'native-resolution': True}, dbus.types.UnixFd(w))
    os.close(w)
    return readAll(r)


def locate(path):
    """Writes the bounding box of the wanted colour on the workspace to path."""
    from PIL import Image
    r, w = os.pipe()
    meta = shot.CaptureWorkspace({'native-resolution': True, 'include-cursor': False}, dbus.types.UnixFd(w))
    os.close(w)
    data = readAll(r)
    width, height, stride = int(meta['width']), int(meta['height']), int(meta['stride'])
    image = Image.frombuffer('RGBA', (width, height), data, 'raw', 'BGRA', stride, 1).convert('RGB')
    target = ((colour >> 16) & 0xff, (colour >> 8) & 0xff, colour & 0xff)
    mask = Image.eval(image.split()[0], lambda v: 255 if v == target[0] else 0)
    for band, value in zip(image.split()[1:], target[1:]):
        mask = Image.composite(mask, Image.new('L', mask.size, 0), Image.eval(band, lambda v, value=value: 255 if v == value else 0))
    box = mask.getbbox()
    with open(path, 'w') as out:
        out.write('%d %d %d %d\n' % box if box else '')


def rowRun(path):
    with open(path) as boxFile:
        x0, y0, x1, y1 = (int(v) for v in boxFile.read().split())
    start = int(os.environ.get('SCREEN_WIDTH', '3840')) * 2 // 100
    y = (y0 + y1) // 2
    end = x0 + (x1 - x0) * 3 // 4
    probes = [x0 + (x1 - x0) * k // 4 - start for k in (1, 2, 3)]
    width = end - start + 1
    base = area(start, y, width, 1)
    launched = time.perf_counter()
    subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    t0 = time.perf_counter()
    gone = picture = -1
    polls = []
    while (time.perf_counter() - t0) < timeout and picture < 0:
        before = time.perf_counter()
        row = area(start, y, width, 1)
        after = time.perf_counter()
        polls.append((after - before) * 1000)
        at = (after - t0) * 1000
        if gone < 0 and row[0:3] != base[0:3]:
            gone = at
        if gone >= 0 and all(row[p * 4:p * 4 + 3] == wanted for p in probes):
            picture = at
    print('gone=%.0f picture=%.0f polls=%d poll_ms=%.0f sent=%.0f' %
          (gone, picture, len(polls), statistics.median(polls) if polls else -1, (t0 - launched) * 1000))


wanted = bytes([colour & 0xff, (colour >> 8) & 0xff, (colour >> 16) & 0xff])  # BGRA in memory
if rowPath:
    rowRun(rowPath)
    sys.exit(0)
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
    at = (after - t0) * 1000
    readStart = (before - t0) * 1000
    if not image or image[:2] == overlaySize:
        continue
    polls.append((after - before) * 1000)
    width, height, stride, data = image
    if window is None:
        window = (readStart, at)
    look = []
    for i in range(count):
        x = width * (1 + i % grid) // (grid + 1)
        y = height * (1 + i // grid) // (grid + 1)
        pixel = data[y * stride + x * 4:y * stride + x * 4 + 3]
        look.append(pixel)
        match = pixel == wanted
        if match and not matches[i]:
            since[i] = (readStart, at)
        matches[i] = match
    look = (width, height, tuple(look))
    if look != lastLook:
        lastLook, lastChange = look, at
picture = max((s for s, m in zip(since, matches) if m), default=(-1, -1))
window = window or (-1, -1)
print('window=%.0f window_end=%.0f picture=%.0f picture_end=%.0f probes=%d/%d polls=%d poll_ms=%.0f sent=%.0f' %
      (window[0], window[1], picture[0], picture[1], sum(matches), count, len(polls),
       statistics.median(polls) if polls else -1, (t0 - launched) * 1000))
if locatePath:
    locate(locatePath)
