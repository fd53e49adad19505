#!/bin/sh
# SPDX-FileCopyrightText: 2026 Vistrel contributors
# SPDX-License-Identifier: GPL-2.0-or-later
# cputicks.sh PID: the process's user and system time, in clock ticks.
awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0
