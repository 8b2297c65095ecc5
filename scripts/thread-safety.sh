#!/usr/bin/env bash
# Builds everything with clang's thread-safety analysis (-Wthread-safety) into
# build-thread-safety: the members that name their mutex with GUARDED_BY and the functions that
# say what they need held (platform/base/ThreadSafety.h) are checked, and a warning fails the build.
# Usage: scripts/thread-safety.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=build-thread-safety

scripts/setup.sh --fuzz
CC=clang CXX=clang++ cmake -S . -B "$build_dir" -DSARVENDEL_THREAD_SAFETY=ON -DSARVENDEL_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" -j "$(nproc)"
