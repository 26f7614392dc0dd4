#!/bin/sh
# Instructions per frame of the workspace on the layered circuit, counted by
# callgrind: a figure that stays put on a shared, loaded machine where times do not.
#
#   bench/instructions_per_frame.sh [--load] BUILD_DIR [N]      (N defaults to 100000)
#
# Runs BUILD_DIR/bench/workspace_bench's BM_Frame/N under callgrind with one dump
# after every Runtime::Step, so each frame is a dump of its own. The benchmark loads
# the circuit, warms up with 3 frames and then times at least one; the last dump is
# the process's end (teardown), not a frame. A dump taken after a Step holds exactly
# one Step call, whose inclusive count is that frame's instructions, whatever else
# ran in the same dump (the first one also holds the load, the first timed one the
# benchmark's bookkeeping). The figure is that of the last frame.
#
# --load also dumps after Runtime::LoadSceneNow and prints the instructions of the
# one load (project file to running circuit, in a fresh process) the benchmark does.
#
# Needs valgrind (callgrind_annotate comes with it). Use a Release build.
set -eu

usage() {
  echo "usage: $0 [--load] BUILD_DIR [N]" >&2
  exit 2
}

load=0
if [ "${1:-}" = "--load" ]; then
  load=1
  shift
fi
if [ $# -lt 1 ] || [ $# -gt 2 ]; then usage; fi
if [ "${2:-}" = "--load" ]; then usage; fi
build=$1
n=${2:-100000}
case $n in '' | *[!0-9]*) usage ;; esac
bench=$build/bench/workspace_bench
[ -x "$bench" ] || { echo "$0: no $bench (build the workspace_bench target)" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "$0: valgrind is not installed (apt-get install valgrind)" >&2; exit 1; }

tmp=$(mktemp -d "${TMPDIR:-/tmp}/tronivex-callgrind-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
trap 'exit 130' INT TERM

step='tvx::Runtime::Step*'
set -- --tool=callgrind --callgrind-out-file="$tmp/cg.out" --dump-after="$step"
[ $load -eq 1 ] && set -- "$@" --dump-after='tvx::Runtime::LoadSceneNow*'
if ! valgrind "$@" "$bench" --benchmark_filter="BM_Frame/$n\$" --benchmark_min_time=0.000001 \
    >"$tmp/bench.log" 2>&1; then
  echo "$0: the benchmark failed under callgrind:" >&2
  tail -20 "$tmp/bench.log" >&2
  exit 1
fi

# Inclusive instructions of the function matching the extended regex $2 in dump $1.
inclusive() {
  callgrind_annotate --inclusive=yes --threshold=100 "$1" 2>/dev/null |
    awk -v fn="$2" '$0 ~ fn { gsub(",", "", $1); print $1; exit }'
}

frames=""   # the frames' counts, in order
last=""
load_ir=""
part=1
while [ -f "$tmp/cg.out.$part" ]; do
  dump=$tmp/cg.out.$part
  trigger=$(sed -n 's/^desc: Trigger: //p' "$dump")
  case $trigger in
    *Runtime::Step*)
      ir=$(inclusive "$dump" ':tvx::Runtime::Step\(')
      [ -n "$ir" ] || { echo "$0: dump $part names no Runtime::Step" >&2; exit 1; }
      frames="$frames $ir"
      last=$ir
      ;;
    *Runtime::LoadSceneNow*)
      load_ir=$(inclusive "$dump" ':tvx::Runtime::LoadSceneNow\(')
      ;;
  esac
  part=$((part + 1))
done
count=$(echo "$frames" | wc -w)
[ "$count" -ge 4 ] || { echo "$0: expected at least 4 frames (3 warm-up, 1 timed), found $count" >&2; exit 1; }

git_head=$(git -C "$(dirname "$0")" rev-parse --short HEAD 2>/dev/null || echo unknown)
echo "instructions per frame at $n: $last"
echo "  (frame $count of $count; every frame:$frames; commit $git_head)"
if [ $load -eq 1 ]; then
  [ -n "$load_ir" ] || { echo "$0: no load dump found" >&2; exit 1; }
  echo "instructions per load at $n: $load_ir"
fi
