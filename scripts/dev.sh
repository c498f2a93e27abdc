#!/usr/bin/env bash
# Set-up, build, start and test Quorvel on Debian 12.
#   scripts/dev.sh start     install what is missing, build, start Quorvel
#   scripts/dev.sh test      install what is missing, build, run every test
#   scripts/dev.sh sanitize  the same tests in an ASan+UBSan build (build-asan/)
#   scripts/dev.sh bench     build and run the benchmarks
#   scripts/dev.sh fuzz [s]  build the fuzzers with clang and run each for s seconds (default 60);
#                            FUZZ_SEED (default 1) makes a run repeatable
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(cmake ninja-build g++ clang libclang-rt-14-dev lld
          qt6-base-dev qt6-multimedia-dev libqt6multimedia6
          xvfb xauth openbox libxcb1-dev imagemagick fonts-liberation2
          espeak-ng sox libwmf-bin ghostscript zlib1g-dev libjpeg62-turbo-dev
          pulseaudio pulseaudio-utils pkgconf libseccomp-dev libfontconfig-dev fuse3 libfuse3-dev
          libglib2.0-dev)

as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq -o DPkg::Lock::Timeout=300
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
      -o DPkg::Lock::Timeout=300 --no-install-recommends "${missing[@]}"
  fi
}

jobs() { nproc 2>/dev/null || echo 2; }

# Warnings are errors here, and so in CI: this script installs the compiler the project is kept
# warning-free with. QUORVEL_WERROR=OFF builds anyway. Debug information as line tables: all that
# backtraces and the sanitisers' reports use, at a fraction of the build time of full -g (a
# debugger wants a Debug build).
configure() {  # configure DIR [cmake args...]
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
    -DQUORVEL_WERROR="${QUORVEL_WERROR:-ON}" "$@" >/dev/null
}

build() {  # build DIR [cmake args...]
  configure "$@"
  cmake --build "$1" -j "$(jobs)"
}

# The longest tests start first (their costs in cmake/QuorvelTesting.cmake).
run_tests() {  # run_tests DIR PARALLEL
  ctest --test-dir "$1" --output-on-failure -j "$2" --timeout 600
}

case "${1:-}" in
  start)
    install_packages
    build build
    if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
      exec build/bin/quorvel
    fi
    shot="$PWD/quorvel-start.png"
    echo "No display found: starting Quorvel under Xvfb; a screenshot of the start window goes to $shot"
    xvfb-run -a -s "-screen 0 1280x900x24" bash -c '
      build/bin/quorvel & pid=$!
      sleep 4
      import -window root "$0"
      kill $pid' "$shot"
    echo "Screenshot saved: $shot"
    ;;
  test)
    install_packages
    build build
    # Most of these tests wait on servers, readers and timers: one more at a time than there
    # are processors keeps the processors busy.
    run_tests build "$(($(jobs) + 1))"
    ;;
  sanitize)
    install_packages
    # -O1: the level the sanitisers are commonly used at, quicker to build than -O2.
    build build-asan -DQUORVEL_SANITIZE=ON -DQUORVEL_BENCH=OFF -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG"
    # Here the tests compute most of the time, the readers up to their processor limit: one at
    # a time on each processor.
    run_tests build-asan "$(jobs)"
    ;;
  bench)
    install_packages
    build build-bench -DCMAKE_BUILD_TYPE=Release
    for b in build-bench/bench/*/bench_*; do [ -x "$b" ] && QT_QPA_PLATFORM=offscreen "$b"; done
    ;;
  fuzz)
    install_packages
    CC=clang CXX=clang++ configure build-fuzz -DQUORVEL_FUZZ=ON -DQUORVEL_BENCH=OFF
    # Only the fuzzers and what they link, not the whole tree.
    cmake --build build-fuzz -j "$(jobs)" --target fuzzers
    # The fuzzers grow a copy of the seed corpus, which goes when the run ends. They run side by
    # side, each for its full time; each one's output is shown once all have ended.
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    pids=() names=()
    for f in build-fuzz/fuzz/fuzz_*; do
      [ -f "$f" ] && [ -x "$f" ] || continue
      name=$(basename "$f")
      corpus="fuzz/corpus/${name#fuzz_}"
      grown="$work/$name"
      mkdir -p "$grown"; cp -r "$corpus"/. "$grown"/ 2>/dev/null || true
      # Leaks are looked for after each input; the check at exit would stop the world while
      # exit handlers tear down Qt's threads, and the leak checker's tracer then falls over.
      QT_QPA_PLATFORM=offscreen LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" ASAN_OPTIONS=leak_check_at_exit=0 \
        "$f" -seed="${FUZZ_SEED:-1}" -max_total_time="${2:-60}" -timeout=10 -rss_limit_mb=2048 "$grown" \
        >"$work/$name.log" 2>&1 &
      pids+=($!) names+=("$name")
    done
    status=0
    for i in "${!pids[@]}"; do
      s=0; wait "${pids[$i]}" || s=$?
      echo "== ${names[$i]} (exit $s)"
      if [ "$s" = 0 ]; then grep -E 'DONE|^Done ' "$work/${names[$i]}.log"; else tail -n 80 "$work/${names[$i]}.log"; status=$s; fi
    done
    exit "$status"
    ;;
  *)
    sed -n '2,8p' "$0"; exit 2 ;;
esac
