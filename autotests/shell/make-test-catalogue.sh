#!/bin/bash
# SPDX-FileCopyrightText: 2026 Vistrel contributors
# SPDX-License-Identifier: GPL-2.0-or-later
#
# Builds the pseudo-translation "x-test" of the catalogue "vistrel" from a
# fresh template: every text wrapped in "xx", compiled to
# FOLDER/share/locale/x-test/LC_MESSAGES/vistrel.mo.
#
#   make-test-catalogue.sh FOLDER

set -eu

here=$(cd "$(dirname "$0")" && pwd)
folder=$1
rm -rf "$folder"
mkdir -p "$folder/share/locale/x-test/LC_MESSAGES"

"$here/../../scripts/extract-messages.sh" "$folder" >/dev/null
msginit --no-translator --no-wrap --locale=en_US.UTF-8 -i "$folder/vistrel.pot" -o "$folder/en.po" 2>/dev/null
sed -i 's/^"Language: en_US\\n"$/"Language: x-test\\n"/' "$folder/en.po"
msgfilter --keep-header --no-wrap -i "$folder/en.po" -o "$folder/x-test.po" sed -e '1s/^/xx/' -e '$s/$/xx/'
msgfmt --check-format -o "$folder/share/locale/x-test/LC_MESSAGES/vistrel.mo" "$folder/x-test.po"
