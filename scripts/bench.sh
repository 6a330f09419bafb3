#!/bin/bash
# Runs every benchmark and prints one table: measurement, ours, peer, ratio, target,
# growth. The benchmark databases (10,000, 100,000 and 1,000,000 invoice lines) are
# made on the first run and kept in BUILD_DIR/bench-data.
# Usage: scripts/bench.sh [BUILD_DIR] [benchmark ...]
set -euo pipefail
build=${1:-build}
shift || true
export HAL_BENCH_DIR=${HAL_BENCH_DIR:-$(realpath "$build")/bench-data}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
mkdir -p "$HAL_BENCH_DIR"
all=(linestore statistics vwgenel report exportgrid export)
chosen=("${@:-${all[@]}}")
rows=$(mktemp)
trap 'rm -f "$rows"' EXIT
for b in "${chosen[@]}"; do
    echo "running bench_$b ..." >&2
    "$build/bench/$b/bench_$b" | tee -a "$rows" | sed 's/^/  /' >&2
done
echo
echo "| measurement | ours | peer | ratio | target | growth |"
echo "|---|---|---|---|---|---|"
cat "$rows"
