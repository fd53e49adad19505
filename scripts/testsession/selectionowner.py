#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Vistrel contributors
# SPDX-License-Identifier: GPL-2.0-or-later
"""Prints the window that owns the X selection named by the argument on
DISPLAY, and exits with 1 when nobody owns it (or the server is not there)."""

import ctypes
import sys

xlib = ctypes.CDLL("libX11.so.6")
xlib.XOpenDisplay.restype = ctypes.c_void_p
xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
xlib.XInternAtom.restype = ctypes.c_ulong
xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
xlib.XGetSelectionOwner.restype = ctypes.c_ulong
xlib.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]

display = xlib.XOpenDisplay(None)
if not display:
    sys.exit(1)
owner = xlib.XGetSelectionOwner(display, xlib.XInternAtom(display, sys.argv[1].encode(), 0))
xlib.XCloseDisplay(display)
if not owner:
    sys.exit(1)
print(hex(owner))
