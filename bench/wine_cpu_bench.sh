#!/usr/bin/env bash
# What Wine adds to the saver's cost: the CPU time of the Win32 `starlume.scr /s` under Wine next
# to the native `starlume /s`, in the same run on one fresh 1920x1080 Xvfb screen without a window
# manager, for SECONDS each (60 unless told), ROUNDS times over (1 unless told), both with the
# default settings. Under Wine the time is split by process (the saver's own process, wineserver,
# Wine's service processes, the X server) and into user and system time, which shows where it goes;
# a last run measures the same processes with no program, for what Wine costs anyway.
#   bench/wine_cpu_bench.sh LINUX_BUILD WIN_BUILD [SECONDS [ROUNDS]]
# A benchmark, not a test: it prints figures and the ratio, and has no bar to meet.
set -euo pipefail

[[ $# -ge 2 && $# -le 4 ]] || { echo "usage: $0 LINUX_BUILD WIN_BUILD [SECONDS [ROUNDS]]" >&2; exit 2; }
LINUX_BUILD=$(cd "$1" && pwd)
WIN_BUILD=$(cd "$2" && pwd)
DURATION=${3:-60}
ROUNDS=${4:-1}
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$HERE/../tests/e2e/wine_env.sh"

STARLUME=$LINUX_BUILD/starlume
SCR=$WIN_BUILD/starlume.scr
START_UP_SECONDS=2
[[ -x $STARLUME ]] || fatal "$STARLUME is missing: build the Linux starlume first"
[[ -f $SCR ]] || fatal "$SCR is missing: build the MinGW folder first"

DIR=$WIN_BUILD/wine-cpu-bench
wine_env_start "$DIR" 1920 1080
XVFB_PID=$X11_XVFB_PID
TICKS=$(getconf CLK_TCK)
export XDG_CONFIG_HOME=$DIR/config XDG_RUNTIME_DIR=$DIR/runtime SDL_AUDIODRIVER=dummy
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# ticks_of PID: "USER SYSTEM" CPU time so far in clock ticks (the 12th and 13th fields after the
# name in /proc/PID/stat; the name may hold spaces), nothing when the process is gone.
ticks_of() { sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | awk '{ print $12, $13 }' || true; }

# wine_processes: "PID NAME" for every process of this prefix (its environment names it).
wine_processes() {
  local environ pid
  for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    tr '\0' '\n' 2>/dev/null <"$environ" | grep -qx "WINEPREFIX=$WINEPREFIX" || continue
    echo "$pid $(cat "/proc/$pid/comm" 2>/dev/null)"
  done
}

# snapshot: "NAME USER SYSTEM" for the X server and each process of the prefix.
snapshot() {
  echo "Xvfb $(ticks_of "$XVFB_PID")"
  local pid name
  while read -r pid name; do
    local t
    t=$(ticks_of "$pid")
    [[ -n $t ]] && echo "$name#$pid $t"
  done < <(wine_processes)
}

# measure RUN [PID_OF_PROGRAM]: the program's and every other process's ticks over DURATION,
# after START_UP_SECONDS, as lines "RUN NAME USER SYSTEM" in $DIR/rows.txt; then a key ends the
# program. With no program, what runs anyway.
measure() {
  local run=$1 pid=${2:-} before after
  sleep "$START_UP_SECONDS"
  before=$(snapshot; [[ -z $pid ]] || echo "program $(ticks_of "$pid")")
  sleep "$DURATION"
  after=$(snapshot; [[ -z $pid ]] || echo "program $(ticks_of "$pid")")
  [[ -z $pid || -n $(ticks_of "$pid") ]] || fatal "$run ended before its time was up"
  # A process counts from its first snapshot: one that started between them counts from 0.
  join -a 2 -e 0 -o 0,1.2,1.3,2.2,2.3 <(sort <<<"$before") <(sort <<<"$after") |
    awk -v r="$run" '{ print r, $1, $4 - $2, $5 - $3 }' >>"$DIR/rows.txt"
  [[ -n $pid ]] || return 0
  xdotool key space
  end_within "$pid" 10
}

# The saver's own process under Wine: the prefix's process named after the program.
scr_pid() {
  local i pid name
  for ((i = 0; i < 100; i++)); do
    while read -r pid name; do [[ $name == starlume.scr ]] && { echo "$pid"; return; }; done < <(wine_processes)
    sleep 0.1
  done
  fatal "no starlume.scr process appeared within 10 s"
}

: >"$DIR/rows.txt"
for ((round = 1; round <= ROUNDS; round++)); do
  xdotool mousemove 960 540
  env -u WINEPREFIX "$STARLUME" /s >"$DIR/native.log" 2>&1 &
  native_pid=$!
  measure native "$native_pid"
  wait "$native_pid" 2>/dev/null || true
  xdotool mousemove 960 540
  timeout $((DURATION + 60)) wine "$SCR" /s >"$DIR/wine.log" 2>&1 &
  wine_pid=$!
  measure wine "$(scr_pid)"
  wait "$wine_pid" 2>/dev/null || true
  measure idle
  echo "round $round of $ROUNDS measured" >&2
done

# --- The table: % of one core, user + system, the mean over the rounds ---

percent() { awk -v t="$1" -v hz="$TICKS" -v s="$DURATION" -v n="$ROUNDS" 'BEGIN { printf "%.2f", t / hz / s / n * 100 }'; }
# total RUN PATTERN FIELD [EXCLUDED]: the ticks of the run's lines whose name matches PATTERN and
# not EXCLUDED (FIELD 3 user, 4 system, 0 both).
total() {
  awk -v r="$1" -v p="$2" -v f="$3" -v x="${4:-^$}" '$1 == r && $2 ~ p && $2 !~ x { t += (f ? $f : $3 + $4) } END { print t + 0 }' "$DIR/rows.txt"
}
row() { # row LABEL RUN PATTERN [EXCLUDED]
  printf '%-50s %8s%% %8s%% %8s%%\n' "$1" "$(percent "$(total "$2" "$3" 3 "${4:-}")")" \
    "$(percent "$(total "$2" "$3" 4 "${4:-}")")" "$(percent "$(total "$2" "$3" 0 "${4:-}")")"
}

echo
echo "CPU on a 1920x1080 Xvfb screen over $DURATION s each after $START_UP_SECONDS s of start-up, default settings,"
echo "as % of one core (the mean of $ROUNDS round(s)):"
printf '%-50s %9s %9s %9s\n' "" user system sum
row "native starlume /s" native '^program$'
row "  its X server" native '^Xvfb$'
row "wine starlume.scr /s: the saver's process" wine '^program$'
row "  wineserver" wine '^wineserver[^#]*#'
row "  Wine's other processes (devices, explorer, ...)" wine '#' '^(starlume[.]scr|wineserver[^#]*)#'
awk '$1 == "wine" && $2 ~ /#/ && $2 !~ /^(starlume[.]scr|wineserver[^#]*)#/ { sub(/#.*/, "", $2); t[$2] += $3 + $4 }
  END { for (n in t) if (t[n] > 0) print t[n], n }' "$DIR/rows.txt" | sort -rn | while read -r ticks name; do
  printf '    %-46s %30s%%\n' "$name" "$(percent "$ticks")"
done
row "  its X server" wine '^Xvfb$'
row "Wine's processes with no program running" idle '#'
row "  its X server" idle '^Xvfb$'
native_program=$(total native '^program$' 0)
native_all=$(total native '^(program|Xvfb)$' 0)
wine_program=$(total wine '^program$' 0)
wine_all=$(($(total wine '#' 0) + $(total wine '^Xvfb$' 0)))
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else printf "-" }'; }
echo
echo "ratio, the saver's process alone:               wine / native = $(ratio "$wine_program" "$native_program")"
echo "ratio, with Wine's processes and the X server:  wine / native = $(ratio "$wine_all" "$native_all")"
