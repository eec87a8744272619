#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: first the release
# build offscreen and on a virtual X server (Xvfb), then the same tests built
# with AddressSanitizer and UndefinedBehaviorSanitizer, offscreen.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
bash "$root/tools/build.sh"
export QT_QPA_PLATFORM=offscreen
(cd "$root/build" && ctest --output-on-failure -j "$(nproc)" --timeout 300)
# The same tests on a real X server (Xvfb with the xcb platform). Every test
# is its own X client; -noreset keeps the server from resetting (and refusing
# connections meanwhile) whenever its last client has gone.
(cd "$root/build" && xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" env QT_QPA_PLATFORM=xcb \
   ctest --output-on-failure -j "$(nproc)" --timeout 300)

cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUARVEX_SANITIZE=ON \
      -DQUARVEX_BUILD_BENCH=OFF
cmake --build "$root/build-asan" -j "$(nproc)"
(cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j "$(nproc)" --timeout 600)
