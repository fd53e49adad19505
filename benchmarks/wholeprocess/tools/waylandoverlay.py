#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Vistrel contributors
# SPDX-License-Identifier: GPL-2.0-or-later
"""waylandoverlay.py --probe X,Y [--probe X,Y ...] [--timeout S] [--pid PID] -- CMD...

Runs CMD and reads 8x8 areas at the device pixels of the probes (one on each
monitor) through KWin's ScreenShot2 until each differs from what it showed
before: the overlay is painted there. Prints one key=value line, in ms since
CMD started: painted (the last probe), probe<i> each, and hwm_kb, the peak
resident memory of PID (default: CMD's own process) once painted. Each poll
makes KWin render a frame: about a frame's resolution. Run in a KWin session
with its screenshot checks off."""
import dbus, os, sys, time, subprocess

bus = dbus.SessionBus()
shot = dbus.Interface(bus.get_object('org.kde.KWin', '/org/kde/KWin/ScreenShot2'), 'org.kde.KWin.ScreenShot2')


def area(x, y):
    r, w = os.pipe()
    shot.CaptureArea(x, y, 8, 8, {'native-resolution': True}, dbus.types.UnixFd(w))
    os.close(w)
    data = b''
    while True:
        chunk = os.read(r, 1 << 16)
        if not chunk:
            break
        data += chunk
    os.close(r)
    return data


def hwm(pid):
    try:
        with open('/proc/%d/status' % pid) as status:
            for line in status:
                if line.startswith('VmHWM:'):
                    return int(line.split()[1])
    except OSError:
        pass
    return -1


args = sys.argv[1:]
cmd = args[args.index('--') + 1:]
args = args[:args.index('--')]
probes, timeout, pid = [], 15.0, None
while args:
    option = args.pop(0)
    if option == '--probe':
        probes.append(tuple(int(v) for v in args.pop(0).split(',')))
    elif option == '--timeout':
        timeout = float(args.pop(0))
    elif option == '--pid':
        pid = int(args.pop(0))
# The probes are in device pixels; CaptureArea takes logical ones.
scale = float(os.environ.get('PROBE_SCALE', '1'))
logical = [(int(x / scale), int(y / scale)) for x, y in probes]
base = [area(x, y) for x, y in logical]
changed = [None] * len(probes)
t0 = time.perf_counter()
process = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
while time.perf_counter() - t0 < timeout and None in changed:
    for i, (x, y) in enumerate(logical):
        if changed[i] is None and area(x, y) != base[i]:
            changed[i] = (time.perf_counter() - t0) * 1000
time.sleep(0.3)
owner = pid if pid else process.pid
line = 'painted=%.0f' % (max(changed) if None not in changed else -1)
line += ''.join(' probe%d=%.0f' % (i, c if c is not None else -1) for i, c in enumerate(changed))
line += ' hwm_kb=%d pid=%d' % (hwm(owner), owner)
print(line)
sys.stdout.flush()
