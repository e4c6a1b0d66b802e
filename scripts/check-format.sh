#!/usr/bin/env bash
# Checks that the C++ files changed since the tree was formatted as a whole follow .clang-format;
# with --fix it formats them instead. The commit that formatted the tree is the last one named in
# .git-blame-ignore-revs; without that commit in the history (a shallow clone) every file is checked.
# Generated sources (*.inc) are left as their generators write them.
set -euo pipefail
cd "$(dirname "$0")/.."
fix=false
[ "${1:-}" = "--fix" ] && fix=true
command -v clang-format >/dev/null || { echo "format: clang-format is missing; scripts/setup.sh installs it" >&2; exit 1; }
base=$(grep -v '^#' .git-blame-ignore-revs | awk 'NF' | tail -1)
if [ -n "$base" ] && git cat-file -e "$base^{commit}" 2>/dev/null; then
  mapfile -t files < <(git diff --name-only --diff-filter=ACMR "$base" -- '*.cpp' '*.h'; git ls-files --others --exclude-standard -- '*.cpp' '*.h')
else
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
fi
bad=()
for f in "${files[@]}"; do
  [ -f "$f" ] || continue
  if $fix; then clang-format -i "$f"
  elif ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then bad+=("$f"); fi
done
if [ ${#bad[@]} -gt 0 ]; then
  echo "format: ${#bad[@]} file(s) differ from .clang-format (scripts/check-format.sh --fix formats them):" >&2
  printf '  %s\n' "${bad[@]}" >&2
  exit 1
fi
echo "format: ${#files[@]} changed file(s) checked against .clang-format"
