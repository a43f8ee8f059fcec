#!/usr/bin/env bash
# ./run as a player meets it on a machine that has none of the packages and no display: what it
# asks apt-get to install, what it tells about the display, and the game's build configured as
# ./run configures it while GoogleTest, GoogleMock and Google Benchmark are out of CMake's sight.
# apt-get, dpkg-query, sudo and cmake are stand-ins that note what they are asked; the
# configure at the end is real, in a build tree of its own.
#
#   run_test.sh <source folder>
set -uo pipefail
src="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

# The stand-ins: no package is installed; apt-get, sudo and cmake only note their arguments.
mkdir -p "$work/bin"
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
printf '#!/bin/sh\necho "$*" >>"%s/apt-get"\n' "$work" >"$work/bin/apt-get"
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
printf '#!/bin/sh\necho "$*" >>"%s/cmake"\n' "$work" >"$work/bin/cmake"
chmod +x "$work/bin/"*

said="$(env -u DISPLAY -u WAYLAND_DISPLAY PATH="$work/bin:$PATH" bash "$src/run" 2>&1)"
status=$?
echo "./run said:"
echo "$said"
[ "$status" -eq 1 ] || fail "./run without a display ended with $status, not 1"

# What it installs: the game's packages, and none of the tests' tools.
installed="$(grep '^install ' "$work/apt-get" 2>/dev/null | tr ' ' '\n' | grep -v '^-' | sed 1d |
    sort)"
echo "./run installs: $(echo "$installed" | tr '\n' ' ')"
[ -n "$installed" ] || fail "./run installed nothing on a machine that has nothing"
for tool in libgtest-dev libgmock-dev googletest libbenchmark-dev xvfb xauth xdotool openbox \
    fluxbox icewm metacity kwin-x11 pulseaudio pulseaudio-utils e2fsprogs; do
    ! echo "$installed" | grep -qx "$tool" || fail "./run installs $tool, a tool of the tests"
done
for needed in g++ cmake ninja-build qt6-base-dev qt6-multimedia-dev qt6-svg-dev libsndfile1-dev \
    fonts-liberation fonts-comic-neue fonts-cherrybomb; do
    echo "$installed" | grep -qx "$needed" || fail "./run does not install $needed"
done

# Where no display is, it tells what xvfb-run needs.
echo "$said" | grep -q "apt-get install xvfb xauth" || fail "the hint names no packages"
echo "$said" | grep -q "xvfb-run -a ./build/src/tindaro" || fail "the hint names no command"

# How it configures and builds.
configure="$(grep -- '-S ' "$work/cmake" | head -n 1)"
echo "./run configures: cmake $configure"
build="$(grep -- '--build' "$work/cmake")"
echo "$build" | grep -q -- '--target tindaro' || fail "./run builds more than the game"
read -r -a options <<<"$(echo "$configure" | tr ' ' '\n' | grep '^-D' | tr '\n' ' ')"

# The same configure, for real, with the test libraries hidden: a build that needed them would
# stop here ("A REQUIRED package cannot be disabled").
cmake -S "$src" -B "$work/game" -G Ninja "${options[@]}" \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_GMock=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$work/configure.log" 2>&1 ||
    { cat "$work/configure.log"; fail "the game's build does not configure without the test libraries"; }
if [ -f "$work/game/build.ninja" ]; then
    targets="$(ninja -C "$work/game" -t targets all)"
    echo "$targets" | grep -q '^src/tindaro:' || fail "no game to build"
    # (The folders' own names taken out first: only what the build refers to counts.)
    ! sed -e "s#$work##g" -e "s#$src##g" "$work/game/build.ninja" |
        grep -qiE 'gtest|gmock|benchmark' || fail "the game's build refers to a test library"
    ! echo "$targets" | grep -qE '^tests/|^bench/' ||
        fail "the game's build has test or benchmark targets"
fi

[ "$failures" -eq 0 ] && echo "all checks passed"
exit $((failures > 0))
