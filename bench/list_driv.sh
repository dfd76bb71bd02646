#!/usr/bin/env bash
# Times VORLA-LIST and VORLA-DRIV on the largest index the format allows
# (65,535 records, 32,768 paths) next to copying the same bytes, and counts
# the system calls of a listing. Run from the top of the tree after a build.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target make_index vorla-list vorla-driv >/dev/null
work=$(mktemp -d "${TMPDIR:-/tmp}/vorla-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
build/bench/make_index "$work/BIG.IDX"
ls -l "$work/BIG.IDX"

timeit() {  # label, command...
  local start end
  start=$(date +%s%N)
  "${@:2}" >/dev/null
  end=$(date +%s%N)
  printf '%-34s %8.1f ms\n' "$1" "$(( (end - start) / 10000 ))e-2"
}

timeit "cp (floor)" cp "$work/BIG.IDX" "$work/COPY.IDX"
timeit "vorla-list, every entry" build/bin/vorla-list "$work/BIG.IDX"
timeit "vorla-list, one letter group" build/bin/vorla-list "$work/BIG.IDX" 'M*.*'
timeit "vorla-driv, every path" build/bin/vorla-driv "$work/BIG.IDX" D /Q
timeit "vorla-driv, a range" build/bin/vorla-driv "$work/BIG.IDX" E /Q /R:100-20000

if command -v strace >/dev/null; then
  echo "system calls of a full listing (reads, writes):"
  strace -c -e trace=read,pread64,write build/bin/vorla-list "$work/BIG.IDX" \
    2>&1 >/dev/null | grep -E 'pread64|read|write' || true
fi
