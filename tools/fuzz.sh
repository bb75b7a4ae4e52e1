#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang in build-fuzz and runs each for SECONDS
# seconds (60 unless the first argument says otherwise) over a copy of its seed corpus.
# Fails when a target crashes, leaks, hangs or meets undefined behaviour; the input
# that did it is kept in build-fuzz/fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

bash tools/install-deps.sh
# ccache reuses object files from earlier fuzz builds, wherever the checkout lies.
export CCACHE_NOHASHDIR=1
cmake -S . -B build-fuzz -G Ninja -DTARVO_FUZZ=ON -DTARVO_WERROR=ON -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build build-fuzz --target tarvo_fuzzers

root=$PWD
findings=$root/build-fuzz/fuzz/findings
rm -rf "$findings" && mkdir -p "$findings"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=()
for target in marc consql template; do
  cp -r "fuzz/corpus/$target" "$work/$target"
  log="$work/$target.log"
  # A run of its own folder: whatever a target writes stays in the temporary folder.
  if (cd "$work" && "$root/build-fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 \
        -artifact_prefix="$findings/$target-" "$target") >"$log" 2>&1; then
    echo "$target: $(grep -o 'Done [0-9]* runs.*' "$log")"
  else
    echo "$target: FAILED, the input is in build-fuzz/fuzz/findings/"
    tail -n 40 "$log"
    failed+=("$target")
  fi
done
((${#failed[@]} == 0))
