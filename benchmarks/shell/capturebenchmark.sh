#!/bin/bash
# SPDX-FileCopyrightText: 2026 Vistrel contributors
# SPDX-License-Identifier: GPL-2.0-or-later
#
# Whole-process figures of a full-screen capture into a PNG file at 3840x2160,
# on a desktop of real windows: `vistrel --fullscreen --output FILE.png`
# against the same capture by Debian's flameshot (`flameshot full -p DIR`) and
# Spectacle (`spectacle -b -n -f -o FILE`), run as black boxes and in turn,
# each round starting with another program. Then the PNG encoder alone against
# Qt's writer on that desktop.
#
#   benchmarks/shell/capturebenchmark.sh [--install-peers] [RUNS]   (default 15)
#
# The other programs are needed for this benchmark only and are not among the
# project's packages: --install-peers installs them (as root, apt-get install
# flameshot kde-spectacle); a program that is missing is left out. Needs a
# build with the benchmarks (scripts/build.sh makes one).

set -u

root=$(cd "$(dirname "$0")/../.." && pwd)
bin=$root/build/bin

install_peers=0
if [ "${1:-}" = --install-peers ]; then
    install_peers=1
    shift
fi
runs=${1:-15}

if [ -z "${VISTREL_TEST_SESSION:-}" ]; then
    if [ $install_peers = 1 ]; then
        missing=()
        command -v flameshot >/dev/null || missing+=(flameshot)
        command -v spectacle >/dev/null || missing+=(kde-spectacle)
        if [ ${#missing[@]} -gt 0 ]; then
            sudo=()
            [ "$(id -u)" -ne 0 ] && sudo=(sudo)
            "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}" || exit 1
        fi
    fi
    for program in "$bin/vistrel" "$bin/benchmarkdesktop" "$bin/pngencoderbenchmark"; do
        [ -x "$program" ] || { echo "missing $program: build with scripts/build.sh" >&2; exit 1; }
    done
    VISTREL_TEST_SCREEN=3840x2160x24 exec "$root/scripts/test-session.sh" "$0" "$runs"
fi

work=$VISTREL_TEST_SESSION/capturebenchmark
script_name=capturebenchmark
mkdir -p "$work/out"
source "$root/scripts/testsession/processes.sh"

# The desktop: a wallpaper, an editor, icons, a file tree, a table and two terminals.
"$bin/benchmarkdesktop" >"$work/desktop.log" 2>&1 &
pids+=($!)
xterm -fa DejaVuSansMono -fs 9 -geometry 140x45+60+1350 -e sh -c 'ls -l /usr/lib/x86_64-linux-gnu | head -300; sleep 100000' &
pids+=($!)
xterm -fa DejaVuSansMono -fs 9 -geometry 110x40+2700+1300 -e sh -c 'dpkg -l | head -200; sleep 100000' &
pids+=($!)
wait_for grep -q ready "$work/desktop.log" || fail "the desktop did not come up"
sleep 1

programs=(vistrel)
command -v flameshot >/dev/null && programs+=(flameshot) || echo "flameshot is not installed: left out (--install-peers installs it)"
command -v spectacle >/dev/null && programs+=(spectacle) || echo "spectacle is not installed: left out (--install-peers installs it)"

capture() {
    case $1 in
    vistrel) "$bin/vistrel" --fullscreen --output "$work/out/vistrel.png" ;;
    flameshot) flameshot full -p "$work/out/flameshot" ;;
    spectacle) spectacle -b -n -f -o "$work/out/spectacle.png" ;;
    esac
}

# One warm-up run each, not counted.
mkdir -p "$work/out/flameshot"
for program in "${programs[@]}"; do
    capture "$program" >>"$work/$program.log" 2>&1
done

for ((run = 0; run < runs; run++)); do
    for ((i = 0; i < ${#programs[@]}; i++)); do
        program=${programs[(run + i) % ${#programs[@]}]}
        start=$(date +%s%N)
        capture "$program" >>"$work/$program.log" 2>&1
        status=$?
        end=$(date +%s%N)
        [ $status -eq 0 ] || echo "$program failed (status $status), see $work/$program.log"
        echo $(((end - start) / 1000)) >>"$work/$program.times"
    done
done

# Prints "median ms (min-max), N runs" of a file of microseconds.
summary() {
    sort -n "$1" | awk '{ v[NR] = $1 } END {
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%.0f ms (%.0f-%.0f), %d runs", m / 1000, v[1] / 1000, v[NR] / 1000, NR }'
}
median() {
    sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

echo "Full-screen capture into a PNG file at 3840x2160, whole process, median (min-max):"
fastest_peer=
for program in "${programs[@]}"; do
    case $program in
    flameshot) file=$(ls -t "$work/out/flameshot"/*.png 2>/dev/null | head -n 1) ;;
    *) file=$work/out/$program.png ;;
    esac
    printf '  %-10s %s, file %s bytes\n' "$program" "$(summary "$work/$program.times")" "$(stat -c %s "$file" 2>/dev/null || echo '?')"
    if [ "$program" != vistrel ]; then
        m=$(median "$work/$program.times")
        if [ -z "$fastest_peer" ] || [ "$m" -lt "$(median "$work/$fastest_peer.times")" ]; then
            fastest_peer=$program
        fi
    fi
done
if [ -n "$fastest_peer" ]; then
    awk -v a="$(median "$work/vistrel.times")" -v b="$(median "$work/$fastest_peer.times")" -v p="$fastest_peer" \
        'BEGIN { printf "  vistrel / %s (the faster other program): %.2f\n", p, a / b }'
fi

echo "The PNG encoder alone on this desktop:"
"$bin/pngencoderbenchmark" 9 | sed 's/^/  /'
