# The README's shell examples, for tests that run them as written. Sourced.
#   readme_block SECTION N   prints the Nth ```sh block (from 1) under the heading "## SECTION"
readme_block() {
  awk -v section="## $1" -v wanted="$2" '
    /^## / { inside = ($0 == section) }
    inside && /^```sh$/ { n++; if (n == wanted) { printing = 1; next } }
    printing && /^```$/ { found = 1; exit }
    printing { print }
    END { if (!found) exit 1 }
  ' "$(dirname "${BASH_SOURCE[0]}")/../../README.md"
}
