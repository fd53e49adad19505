#!/bin/bash
# SPDX-FileCopyrightText: 2026 Vistrel contributors
# SPDX-License-Identifier: GPL-2.0-or-later
#
# Runs a libFuzzer target over a scratch copy of its seed corpus, so that the
# inputs it finds do not pile up in the build. An input that crashes, leaks,
# hangs or allocates too much is kept in VISTREL_FUZZ_ARTIFACTS (default
# ./fuzz-artifacts) and its first bytes are printed.
#
#   fuzz/run-fuzzer.sh FUZZER SEED_CORPUS [LIBFUZZER_OPTIONS...]

set -u

fuzzer=$1
seeds=$2
shift 2
artifacts=${VISTREL_FUZZ_ARTIFACTS:-$(pwd)/fuzz-artifacts}
mkdir -p "$artifacts"
work=$(mktemp -d "${TMPDIR:-/tmp}/vistrel-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT

# LeakSanitizer of clang 14 crashes scanning the thread-local storage of
# dlopen'ed plugins under glibc 2.36; the suppressions name what is then seen.
here=$(cd "$(dirname "$0")" && pwd)
export LSAN_OPTIONS=${LSAN_OPTIONS:-use_tls=0:suppressions=$here/../scripts/sanitizers/lsan-fuzz.supp}

# The loader lets pictures up to 2^28 pixels through to the decoder, 1 GiB as
# 32-bit pixels; an allocation well beyond that is a fault.
QT_QPA_PLATFORM=offscreen "$fuzzer" "$work" "$seeds" \
    -artifact_prefix="$artifacts/" -rss_limit_mb=3072 -malloc_limit_mb=1100 -timeout=20 -print_final_stats=1 "$@"
status=$?
for artifact in "$artifacts"/*; do
    [ -f "$artifact" ] && [ "$artifact" -nt "$work" ] || continue
    echo "kept $artifact: $(od -An -tx1 -N48 "$artifact" | tr -s ' \n' ' ')"
done
exit $status
