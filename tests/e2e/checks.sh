# shellcheck shell=bash
# The end-to-end scripts' one way to report (sourced): a "PASS: WHAT" or "FAIL: WHAT" line per
# check, and as the last line "N passed, M failed", with exit code 1 when any failed.
#   pass WHAT, fail WHAT       a check's verdict; after a failure the script goes on
#   check WHAT COMMAND...      pass or fail by COMMAND's exit code
#   fatal WHAT                 a failure after which nothing further can be checked: finishes now
#   skip WHY                   the script cannot run on this machine: says why and ends with exit
#                              code 77, which ctest counts as skipped (tests/CMakeLists.txt)
#   finish                     ends the script: exit code 1 when any check failed, else 0
#   at_exit COMMAND...         run when the script ends however it ends, the last registered first
# The counts come after the at_exit commands, so they are the last line. A script that ends with
# a non-zero status before finish (set -e, exit) gets a FAIL line saying so before the counts;
# one that ends with 0 without finish (a benchmark that checks nothing) prints no counts.

CHECKS_PASSED=0
CHECKS_FAILED=0
CHECKS_FINISHED=false
CHECKS_SHELL=$BASHPID
CHECKS_AT_EXIT=()

# The counts live in the script's own shell: a verdict given in a subshell ($(...), a pipeline)
# would be lost with it, so there it is refused loudly.
checks_in_script_shell() {
  [[ $BASHPID == "$CHECKS_SHELL" ]] && return
  echo "FAIL: $* (given in a subshell, where it cannot be counted: a fault of the script)" >&2
  exit 1
}

pass() {
  checks_in_script_shell "$@"
  CHECKS_PASSED=$((CHECKS_PASSED + 1))
  echo "PASS: $*"
}

fail() {
  checks_in_script_shell "$@"
  CHECKS_FAILED=$((CHECKS_FAILED + 1))
  echo "FAIL: $*"
}

check() {
  local what=$1
  shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}

finish() {
  checks_in_script_shell "finish"
  CHECKS_FINISHED=true
  exit $((CHECKS_FAILED > 0 ? 1 : 0))
}

fatal() {
  fail "$*"
  finish
}

skip() {
  checks_in_script_shell "skip"
  echo "SKIP: $*"
  CHECKS_FINISHED=true
  exit 77
}

at_exit() { CHECKS_AT_EXIT+=("$(printf '%q ' "$@")"); }

checks_exit() {
  local status=$? command=$BASH_COMMAND i
  trap - EXIT
  for ((i = ${#CHECKS_AT_EXIT[@]} - 1; i >= 0; i--)); do
    eval "${CHECKS_AT_EXIT[i]}" || true
  done
  if ! $CHECKS_FINISHED && ((status != 0)); then
    CHECKS_FAILED=$((CHECKS_FAILED + 1))
    echo "FAIL: the script stopped before its end (exit status $status), at: $command"
    CHECKS_FINISHED=true
  fi
  if $CHECKS_FINISHED; then echo "$CHECKS_PASSED passed, $CHECKS_FAILED failed"; fi
  exit "$status"
}
trap checks_exit EXIT
