#!/bin/bash
# SPDX-FileCopyrightText: 2026 Vistrel contributors
# SPDX-License-Identifier: GPL-2.0-or-later
#
# Configures and builds Vistrel into build/ (the program lands at build/bin/vistrel).

set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
    -DVISTREL_BUILD_BENCHMARKS=ON -DVISTREL_BUILD_FUZZERS=ON
cmake --build "$root/build" --parallel "$(nproc)"
