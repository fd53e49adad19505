#!/bin/bash
# SPDX-FileCopyrightText: 2026 Vistrel contributors
# SPDX-License-Identifier: GPL-2.0-or-later
#
# Sets up a fresh Debian 12 machine, builds Vistrel and runs every test inside
# a private desktop session; prints the result and exits with its status.

set -eu

here=$(cd "$(dirname "$0")" && pwd)
"$here/install-deps.sh"
"$here/build.sh"
"$here/test-session.sh" ctest --test-dir "$here/../build" --output-on-failure --timeout 300 "$@"
