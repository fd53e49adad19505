#!/bin/bash
# SPDX-FileCopyrightText: 2026 Vistrel contributors
# SPDX-License-Identifier: GPL-2.0-or-later
#
# Configures and builds Vistrel into build/ (the program lands at build/bin/vistrel),
# or into VISTREL_BUILD_DIR; arguments are added to the CMake configuration.

set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${VISTREL_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
    -DVISTREL_BUILD_BENCHMARKS=ON -DVISTREL_BUILD_FUZZERS=ON "$@"
cmake --build "$build" --parallel "$(nproc)"
