#!/usr/bin/env bash
# The settings file of starlume-hack for the host's settings program (packaging/starlume-hack.xml):
# valid by the format of the host's settings files (host_config.xsd, which every settings file the
# host ships must pass too), naming the program and its -root; every switch it can write is one
# the module takes, each number's range is the module's, and its texts and defaults are the
# configuration dialog's.
# Usage: hack_config_test.sh BUILD_DIR
set -euo pipefail
[[ $# -eq 1 ]] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
build_dir=$(cd "$1" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../e2e/checks.sh"
source_dir=$(cd "$here/../.." && pwd)
config=$source_dir/packaging/starlume-hack.xml
schema=$here/host_config.xsd
hack=$build_dir/starlume-hack
host_configs=/usr/share/xscreensaver/config
command -v xmllint >/dev/null || fatal "xmllint is missing: apt-get install libxml2-utils"
shopt -s nullglob
shipped=("$host_configs"/*.xml)
shopt -u nullglob
((${#shipped[@]} > 0)) || fatal "the host's settings files are missing from $host_configs: apt-get install xscreensaver-data"
[[ -x $hack ]] || fatal "$hack is missing: build the starlume-hack target first"

xpath() { xmllint --xpath "$1" "$config"; }
valid() { xmllint --noout --schema "$schema" "$@" 2>/dev/null; }

# --- The format ---
check "the file validates against the format" valid "$config"
# xmllint says "FILE validates" of each file that does; anything else it says is a file that
# does not, or that it could not read.
failing=$(xmllint --noout --schema "$schema" "${shipped[@]}" 2>&1 | grep -v ' validates$' | paste -sd ';' || true)
check "every one of the host's ${#shipped[@]} settings files validates against the format too${failing:+: $failing}" \
  test -z "$failing"
check "it names the program it describes" test "$(xpath 'string(/screensaver/@name)')" = starlume-hack
check "the host runs it with -root" test "$(xpath 'string(/screensaver/command/@arg)')" = -root
check "it is installed under the program's name" test "$(basename "$config")" = "$(xpath 'string(/screensaver/@name)').xml"

# --- What the module takes ---
# Each switch the settings program may write, alone on the module's command line: -help makes the
# module end once the line is read, with 0 when it takes the line and 2 when it does not.
takes() { "$hack" "$@" -help >/dev/null 2>&1; }
refuses() {
  local rc=0
  "$hack" "$@" -help >/dev/null 2>&1 || rc=$?
  ((rc == 2))
}
switches=$(xpath '//boolean/@arg-set | //boolean/@arg-unset' | grep -o '"[^"]*"' | tr -d '"')
[[ -n $switches ]] || fatal "no check box switches found"
for switch in $switches; do
  check "the module takes the check box switch $switch" takes "$switch"
done
numbers=$(xpath 'count(//number)')
((numbers == 2)) || fail "there are two numbers, of sparks and of fireworks (found $numbers)"
# The configuration dialog's keys and defaults of the module's numbers (settings/settings.cpp).
declare -A key_of=([-sparks]=NumSparks [-fireworks]=NumRockets)
for ((i = 1; i <= numbers; i++)); do
  arg=$(xpath "string((//number)[$i]/@arg)")
  low=$(xpath "string((//number)[$i]/@low)")
  high=$(xpath "string((//number)[$i]/@high)")
  default=$(xpath "string((//number)[$i]/@default)")
  switch=${arg%% *}
  check "the module takes $switch from $low" takes ${arg/\%/$low}
  check "the module takes $switch up to $high" takes ${arg/\%/$high}
  check "the module refuses $switch below $low" refuses ${arg/\%/$((low - 1))}
  check "the module refuses $switch above $high" refuses ${arg/\%/$((high + 1))}
  key=${key_of[$switch]:-}
  check "$switch defaults to the setting's default ($default)" \
    grep -q "ReadSetting(\"${key:-no such key}\", $default)" "$source_dir/settings/settings.cpp"
done

# --- The dialog's texts ---
labels=$(xpath '//boolean/@_label | //number/@_label' | grep -o '"[^"]*"')
while read -r label; do
  check "the text $label is the configuration dialog's" grep -qF "$label" "$source_dir/resources/scrncore.rc"
done <<<"$labels"
check "the module's name is the dialog's caption" \
  grep -qF "CAPTION \"$(xpath 'string(/screensaver/@_label)')\"" "$source_dir/resources/scrncore.rc"
finish
