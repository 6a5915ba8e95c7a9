#!/usr/bin/env bash
# scripts/check-page-scripts passes the tree's page scripts, reads a CMake
# template with its @NAME@ left out, and names a script that does not parse
# by its file and line.
set -u
top=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
out=$("$top/scripts/check-page-scripts" 2>&1) || fail "the tree's page scripts: $out"
printf "var version = '@SITE_VERSION@';\nvar files = [@SITE_FILES@\n];\n" >"$work/template.js"
out=$("$top/scripts/check-page-scripts" "$work/template.js" 2>&1) || fail "a template: $out"
printf 'var page = {\n  draw: function () {},\n  bell: function () {}\n  sleep: 0\n};\n' >"$work/broken.js"
out=$("$top/scripts/check-page-scripts" "$work/template.js" "$work/broken.js" 2>&1)
status=$?
[ "$status" -eq 1 ] || fail "exit status $status for a broken script, not 1: $out"
[[ "$(head -n 1 <<<"$out")" == "$work/broken.js:4: SyntaxError: Unexpected identifier"* ]] ||
  fail "the first line does not name the broken script's line: $out"
echo "ok: $(head -n 1 <<<"$out")"
