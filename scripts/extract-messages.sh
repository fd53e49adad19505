#!/bin/bash
# SPDX-FileCopyrightText: 2026 Vistrel contributors
# SPDX-License-Identifier: GPL-2.0-or-later
#
# Writes the translation template vistrel.pot into FOLDER (default po/) by
# running Messages.sh as KDE's translation scripts do, with the same keywords
# for xgettext. Needs extractrc (Debian kdesdk-scripts) and gettext.
#
#   scripts/extract-messages.sh [FOLDER]

set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
podir=$(mkdir -p "${1:-$root/po}" && cd "${1:-$root/po}" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/vistrel-messages.XXXXXX")
trap 'rm -rf "$work"' EXIT

keywords=(
    -ki18n:1 -ki18nc:1c,2 -ki18np:1,2 -ki18ncp:1c,2,3
    -kki18n:1 -kki18nc:1c,2 -kki18np:1,2 -kki18ncp:1c,2,3
    -kxi18n:1 -kxi18nc:1c,2 -kxi18np:1,2 -kxi18ncp:1c,2,3
    -kkxi18n:1 -kkxi18nc:1c,2 -kkxi18np:1,2 -kkxi18ncp:1c,2,3
    -kI18N_NOOP:1 -kI18NC_NOOP:1c,2 -kI18N_NOOP2:1c,2 -kI18N_NOOP2_NOSTRIP:1c,2
    -ktr2i18n:1 -ktr2xi18n:1
)
export EXTRACTRC=extractrc
export XGETTEXT="xgettext --from-code=UTF-8 -C --kde -ci18n ${keywords[*]} --package-name=vistrel --msgid-bugs-address=https://invent.kde.org/graphics/vistrel/-/issues"
export podir

# Messages.sh reads src/ relative to where it runs and leaves its rc.cpp
# there: a scratch folder that links to the sources keeps the tree clean.
ln -s "$root/src" "$work/src"
(cd "$work" && bash "$root/Messages.sh")
echo "$podir/vistrel.pot"
