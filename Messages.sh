#! /usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vistrel contributors
# SPDX-License-Identifier: GPL-2.0-or-later
#
# Extracts the catalogue "vistrel" into $podir/vistrel.pot, run by the
# translation scripts with $EXTRACTRC, $XGETTEXT and $podir set
# (scripts/extract-messages.sh sets them up the same way).
$EXTRACTRC $(find src/ -name '*.ui' -o -name '*.kcfg' -o -name '*.rc') >> rc.cpp
$XGETTEXT $(find src/ -name '*.cpp' -o -name '*.h' | sort) rc.cpp -o $podir/vistrel.pot
rm -f rc.cpp
