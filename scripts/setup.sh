#!/bin/bash
# Sets Nubo up on a Debian 12 machine and builds it, then either starts it or runs every test.
#   bash scripts/setup.sh run    install what is missing, build, start Nubo
#   bash scripts/setup.sh test   install what is missing, build, run the unit, frame and end-to-end
#                                tests, the Debian package's checks, a sanitizer build of the tests
#                                and short fuzz runs
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-run}
jobs=$(nproc 2>/dev/null || echo 2)

build_packages=(g++ cmake make pkg-config libsdl2-dev libglew-dev libx11-dev libgl1-mesa-dri
  libfreetype-dev libpng-dev zlib1g-dev libcurl4-openssl-dev libical-dev libxml2-dev libsecret-1-0 fonts-inconsolata
  fonts-cantarell)
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev xvfb xauth x11-utils
  x11-xserver-utils xdotool xclip imagemagick python3 python3-icalendar faketime clang-format radicale xandikos python3-caldav
  openssl dbus-daemon dbus-bin gnome-keyring appstream desktop-file-utils man-db groff-base dpkg-dev file
  vdirsyncer khal todoman calcurse tmux python3-dateutil python3-dbus python3-gi openbox)

install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
}

case "$mode" in
run)
  install_missing "${build_packages[@]}"
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DNUBO_TESTS=OFF -DNUBO_BENCH=OFF \
    -UNUBO_UPDATE_HOST -UNUBO_HOME_PAGE >/dev/null
  cmake --build build -j"$jobs" --target nubo
  exec build/nubo
  ;;
test)
  install_missing "${build_packages[@]}" "${test_packages[@]}"
  # The sheet-file reader under libFuzzer, briefly.
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNUBO_FUZZ=ON \
    -DNUBO_SANITIZE=ON -DNUBO_TESTS=OFF -DNUBO_BENCH=OFF >/dev/null
  cmake --build build-fuzz -j"$jobs" --target nubo_fuzz_sheetfile
  mkdir -p build-fuzz/corpus
  build-fuzz/fuzz/nubo_fuzz_sheetfile -max_total_time="${NUBO_FUZZ_SECONDS:-30}" -max_len=4096 \
    -print_final_stats=1 build-fuzz/corpus fuzz/seeds/sheetfile 2>build-fuzz/fuzz.log || { tail -40 build-fuzz/fuzz.log; exit 1; }
  grep -E "stat::number_of_executed_units" build-fuzz/fuzz.log || true
  # The frame loop under libFuzzer: the bytes are a user's actions, the soak's checks must hold.
  # Saves fsync, so the fake's files go to memory where there is a memory file system.
  fuzztmp=$([ -d /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")
  cmake --build build-fuzz -j"$jobs" --target nubo_fuzz_frames
  mkdir -p build-fuzz/corpus-frames
  TMPDIR="$fuzztmp" build-fuzz/fuzz/nubo_fuzz_frames -max_total_time="${NUBO_FUZZ_SECONDS:-30}" -max_len=4096 \
    -len_control=10 -timeout=60 -print_final_stats=1 build-fuzz/corpus-frames 2>build-fuzz/fuzz-frames.log ||
    { tail -40 build-fuzz/fuzz-frames.log; exit 1; }
  grep -E "stat::number_of_executed_units" build-fuzz/fuzz-frames.log || true
  # The iCalendar import under libFuzzer: any bytes, all or nothing, and a sheet it imported goes
  # out and back in unchanged.
  cmake --build build-fuzz -j"$jobs" --target nubo_fuzz_import
  mkdir -p build-fuzz/corpus-import
  build-fuzz/fuzz/nubo_fuzz_import -max_total_time="${NUBO_FUZZ_SECONDS:-30}" -max_len=8192 -timeout=30 \
    -print_final_stats=1 build-fuzz/corpus-import fuzz/seeds/import 2>build-fuzz/fuzz-import.log ||
    { tail -40 build-fuzz/fuzz-import.log; exit 1; }
  grep -E "stat::number_of_executed_units" build-fuzz/fuzz-import.log || true
  # An item written into another program's version of a resource: what the item does not own goes
  # back as it came, and the result reads back as the item.
  cmake --build build-fuzz -j"$jobs" --target nubo_fuzz_patch
  mkdir -p build-fuzz/corpus-patch
  build-fuzz/fuzz/nubo_fuzz_patch -max_total_time="${NUBO_FUZZ_SECONDS:-30}" -max_len=8192 -timeout=30 \
    -print_final_stats=1 build-fuzz/corpus-patch fuzz/seeds/patch 2>build-fuzz/fuzz-patch.log ||
    { tail -40 build-fuzz/fuzz-patch.log; exit 1; }
  grep -E "stat::number_of_executed_units" build-fuzz/fuzz-patch.log || true
  # The tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DNUBO_SANITIZE=ON -DNUBO_TESTS=ON -DNUBO_BENCH=OFF \
    -DNUBO_WERROR=ON >/dev/null
  cmake --build build-asan -j"$jobs" --target nubo_tests platform_sdl_tests nubo_network_tests nubo_caldav_tests \
    nubo_secrets_tests nubo_notes_tests
  ASAN_OPTIONS=detect_leaks=1 ctest --test-dir build-asan -L 'unit|caldav|secrets|notes' --no-tests=error \
    --output-on-failure -j"$jobs"
  # The real build: unit and frame tests, then the real program under Xvfb, its update check
  # pointed at a server the test runs on this machine, and the Debian package made from it. Every setting is given, so whatever an
  # earlier "run" left in build/ (tests and benchmarks off) builds and runs every test here.
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNUBO_TESTS=ON -DNUBO_BENCH=ON -DNUBO_FUZZ=OFF \
    -DNUBO_SANITIZE=OFF -DNUBO_WERROR=ON -DNUBO_UPDATE_HOST=127.0.0.1:18308 \
    -DNUBO_HOME_PAGE=http://127.0.0.1:18308/nubo/ >/dev/null
  cmake --build build -j"$jobs"
  ctest --test-dir build --no-tests=error --output-on-failure -j"$jobs"
  # The build "run" makes, with warnings as errors: a newcomer's first build says nothing.
  cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DNUBO_TESTS=OFF -DNUBO_BENCH=OFF -DNUBO_WERROR=ON >/dev/null
  cmake --build build-release -j"$jobs" --target nubo
  ;;
*)
  echo "usage: bash scripts/setup.sh run|test" >&2
  exit 2
  ;;
esac
