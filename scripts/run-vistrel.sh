#!/bin/bash
# SPDX-FileCopyrightText: 2026 Vistrel contributors
# SPDX-License-Identifier: GPL-2.0-or-later
#
# Sets up a fresh Debian 12 machine, builds Vistrel and starts it.

set -eu

here=$(cd "$(dirname "$0")" && pwd)
"$here/install-deps.sh"
"$here/build.sh"
exec "$here/../build/bin/vistrel" "$@"
