#!/usr/bin/env bash
# The lint scripts do what CI relies on: tools/ci/clang-tidy fails on a finding and names it, passes a
# finding kept with a NOLINT, and skips a file it found clean before; tools/ci/format-check --files
# fails on a file laid out against .clang-format and passes one that matches it.
# Usage: tests/lint/LintScripts.sh SOURCE_DIR
set -uo pipefail
root="$1"
cd "$root" || exit 2
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $1"
  failures=$((failures + 1))
}

# A build folder of our own whose compile commands name the fixtures.
fixtures=tests/data/lint
{
  echo "["
  first=1
  for name in Finding Deliberate; do
    [ $first -eq 1 ] || echo ","
    first=0
    printf '{"directory": "%s", "command": "c++ -std=c++20 -o %s.o -c %s/%s/%s.cpp", "file": "%s/%s/%s.cpp"}\n' \
      "$work" "$name" "$root" "$fixtures" "$name" "$root" "$fixtures" "$name"
  done
  echo "]"
} >"$work/compile_commands.json"
export TIDY_CACHE="$work/cache" JOBS=2

out=$(tools/ci/clang-tidy "$work" "$fixtures/Finding.cpp" 2>&1)
rc=$?
[ $rc -eq 1 ] || fail "clang-tidy on a finding exits $rc, not 1: $out"
grep -q 'Finding.cpp:7:.*\[performance-inefficient-vector-operation\]' <<<"$out" || fail "the finding is not named: $out"
grep -q '1 findings' <<<"$out" || fail "the finding is not counted: $out"

out=$(tools/ci/clang-tidy "$work" "$fixtures/Deliberate.cpp" 2>&1)
rc=$?
[ $rc -eq 0 ] || fail "clang-tidy on a finding kept with a NOLINT exits $rc, not 0: $out"
out=$(tools/ci/clang-tidy "$work" "$fixtures/Deliberate.cpp" "$fixtures/Finding.cpp" 2>&1)
rc=$?
grep -q '2 files, 1 of them unchanged since a clean run, 1 findings' <<<"$out" ||
  fail "the clean file is not skipped, or the finding is forgotten: $out"
[ $rc -eq 1 ] || fail "a remembered clean file hides the other's finding: exit $rc"

out=$(tools/ci/clang-tidy --report-only "$work" "$fixtures/Finding.cpp" 2>&1)
[ $? -eq 0 ] || fail "--report-only fails the run: $out"

out=$(tools/ci/format-check --files "$fixtures/Misformatted.cpp" 2>&1)
rc=$?
[ $rc -eq 1 ] || fail "format-check on a misformatted file exits $rc, not 1: $out"
grep -q '^+int Twice(int x) { return x \* 2; }' <<<"$out" || fail "format-check does not show the layout it wants: $out"
out=$(tools/ci/format-check --files "$fixtures/Finding.cpp" "$fixtures/Deliberate.cpp" 2>&1)
[ $? -eq 0 ] || fail "format-check refuses files that match .clang-format: $out"

[ $failures -eq 0 ] && echo "lint scripts: all checks passed"
exit $((failures > 0))
