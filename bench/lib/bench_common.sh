# SPDX-FileCopyrightText: 2026 The VELMORA developers
#
# SPDX-License-Identifier: MIT

# Shared by the bench scripts: packages, the build, the directory under test
# and its cleanup. Sourced; sets bench_dir, bench_work, bench_python.

bench_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export PYTHONDONTWRITEBYTECODE=1   # leave nothing in the checkout
export VELMORA_NO_HISTORY=1        # nor a measured run in the history
source "$bench_root/../scripts/lib/common.sh"   # top, say, ensure_packages

build_dir=${VELMORA_BUILD_DIR:-$top/build}
velmora_cli=$build_dir/cli/velmora-cli

bench_say() { printf '%s: %s\n' "$(basename "$0")" "$*" >&2; }
bench_die() { bench_say "$*"; exit 1; }

# Installs the extra Debian packages a script needs when they are missing.
bench_packages() {
  local p status missing=()
  for p in python3-minimal "$@"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
  done
  [[ ${#missing[@]} -eq 0 ]] || ensure_packages "${missing[@]}"
  bench_python=/usr/bin/python3
}

bench_need_cli() {
  [[ -x "$velmora_cli" ]] || bench_die "no $velmora_cli: run scripts/test first (or set VELMORA_BUILD_DIR)"
}

# A file system that keeps data in memory measures memory, not a drive.
bench_is_memory_fs() {
  case $(stat -f -c %T "$1") in
    tmpfs|ramfs) return 0 ;;
  esac
  return 1
}

bench_default_parent() {
  local candidate
  for candidate in "$HOME" /var/tmp; do
    [[ -d "$candidate" && -w "$candidate" ]] || continue
    bench_is_memory_fs "$candidate" || { echo "$candidate"; return 0; }
  done
  bench_die "no directory on a real file system found; name one"
}

# bench_open_dir DIR ALLOW_MEMORY: checks the directory and makes the
# script's own work directory in it, removed again on exit.
bench_open_dir() {
  local parent=${1:-} allow_memory=${2:-0}
  [[ -n "$parent" ]] || parent=$(bench_default_parent)
  [[ -d "$parent" ]] || bench_die "$parent is not a directory"
  if bench_is_memory_fs "$parent" && [[ "$allow_memory" != 1 ]]; then
    bench_die "$parent is on $(stat -f -c %T "$parent"), which measures memory; pass --allow-tmpfs to use it anyway"
  fi
  bench_dir=$(cd "$parent" && pwd)
  bench_work=$(mktemp -d "$bench_dir/velmora-bench.XXXXXX")
  trap bench_cleanup EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
}

# Commands run on exit before the work directory goes, e.g. to give back a setting.
bench_exit_hooks=()

bench_cleanup() {
  local hook
  for hook in "${bench_exit_hooks[@]}"; do eval "$hook" || true; done
  [[ -n "${bench_work:-}" && -d "$bench_work" ]] && rm -rf -- "$bench_work"
  return 0
}

# Runs a command, its CPU seconds ("user sys") going to the file $1.
bench_timed() {
  local cpu_file=$1
  shift
  "$bench_python" "$bench_root/lib/rusage.py" "$cpu_file" "$@"
}

bench_machine() {
  local cpu
  cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)
  printf '%s, %s cores, kernel %s, %s on %s\n' "${cpu:-unknown CPU}" "$(nproc)" "$(uname -r)" \
    "$(findmnt -no FSTYPE -T "$bench_dir")" "$(df --output=source "$bench_dir" | tail -1)"
}

# The comment block that opens the calling script, after its licence lines:
# its usage, for --help.
bench_usage() {
  awk '/SPDX-License-Identifier/ { licence = 1; next }
       licence && /^#/ { print substr($0, 3); printed = 1; next }
       printed { exit }' "$0"
}

# Reserves $1 more huge pages for a reference run's buffer (root only) and
# takes exactly those away again at exit, whatever else changed the count
# meanwhile.
bench_reserve_huge_pages() {
  local pages=/proc/sys/vm/nr_hugepages before
  [[ $(id -u) -eq 0 ]] || bench_die "--fio-hugepages needs root to reserve huge pages"
  before=$(cat "$pages")
  bench_huge_added=$1
  bench_exit_hooks+=('echo $(( $(cat /proc/sys/vm/nr_hugepages) - bench_huge_added )) > /proc/sys/vm/nr_hugepages')
  echo $((before + bench_huge_added)) > "$pages"
  [[ $(cat "$pages") -ge $((before + bench_huge_added)) ]] || bench_die "the kernel gave no huge pages"
}

# Turns transparent huge pages off until exit (root only), so that a buffer
# asked for in huge pages with madvise stays in 4 KiB pages; the setting found
# is put back.
bench_thp=/sys/kernel/mm/transparent_hugepage/enabled
bench_small_pages() {
  [[ $(id -u) -eq 0 ]] || bench_die "--small-pages needs root to turn transparent huge pages off"
  [[ -w $bench_thp ]] || bench_die "this kernel has no transparent huge pages to turn off ($bench_thp)"
  bench_thp_before=$(sed -E 's/.*\[([a-z]+)\].*/\1/' "$bench_thp")
  bench_exit_hooks+=('echo "$bench_thp_before" > "$bench_thp"')
  echo never > "$bench_thp"
}

# --trace: perf records bench_trace_events (a comma list of tracepoints, set by
# the script) on every CPU while a command runs. Root, tracefs mounted.
bench_perf_pid=

bench_open_tracefs() {
  [[ $(id -u) -eq 0 ]] || bench_die "--trace needs root for perf's tracepoints"
  if [[ ! -d /sys/kernel/tracing/events/block ]]; then
    mount -t tracefs nodev /sys/kernel/tracing || bench_die "cannot mount tracefs"
    bench_exit_hooks+=('umount /sys/kernel/tracing')
  fi
  bench_exit_hooks+=('[[ -z $bench_perf_pid ]] || { kill -INT "$bench_perf_pid"; wait "$bench_perf_pid"; } 2> /dev/null')
}

# The whole disk under the directory, as "MAJOR,MINOR": requests carry the disk's number.
bench_trace_disk() {
  local majmin sys
  majmin=$(findmnt -no MAJ:MIN -T "$bench_dir" | tr -d ' ')
  sys=$(readlink -f "/sys/dev/block/$majmin")
  [[ -f $sys/partition ]] && sys=$(dirname "$sys")
  [[ -d $sys/queue && ! -d $sys/dm ]] ||
    bench_die "--trace: $bench_dir is not on a disk or a partition of one"
  tr : , < "$sys/dev"
}

bench_perf_failed() {
  cat "$bench_work/perf.log" >&2
  bench_die "perf record failed"
}

# NAME COMMAND...: the command under perf, to $bench_work/NAME.perf; its process
# number to $bench_work/NAME.pid, to tell its processes from others of the same name.
bench_traced() {
  local data=$bench_work/$1.perf pid_file=$bench_work/$1.pid command_pid
  shift
  rm -f -- "$data"
  perf record -q -a --no-buildid --no-buildid-cache -o "$data" -e "$bench_trace_events" \
    2> "$bench_work/perf.log" &
  bench_perf_pid=$!
  while [[ ! -s $data ]]; do
    kill -0 "$bench_perf_pid" 2> /dev/null || bench_perf_failed
    sleep 0.1
  done
  sleep 0.5  # its buffers are mapped on every CPU by now
  "$@" &
  command_pid=$!
  echo "$command_pid" > "$pid_file"
  wait "$command_pid" || bench_die "the traced run failed"
  kill -INT "$bench_perf_pid"
  local status=0
  wait "$bench_perf_pid" || status=$?
  bench_perf_pid=
  # perf ends with the status of the interrupt that stopped it.
  [[ $status -eq 0 || $status -eq 130 ]] || bench_perf_failed
}
