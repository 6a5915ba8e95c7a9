#!/usr/bin/env bash
# check_package.sh BUILD_DIR VERSION GAMES_DIR ROOT: makes the Debian package
# from BUILD_DIR with CPack, unpacks it into ROOT and checks what a player
# installing it gets: the programs, launchers, icons, manual pages, the
# copyright file and the control fields; then runs lintian on it.
set -uo pipefail
export LC_ALL=C.UTF-8  # characters, not bytes, in the width of a manual's lines
build=$1 version=$2 games_dir=$3 root=$4
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

out=$(dirname "$root")
rm -rf "$root" "$out/deb"
mkdir -p "$out/deb"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out/deb" >"$out/cpack.log" 2>&1 \
  || { cat "$out/cpack.log" >&2; echo "FAIL: cpack" >&2; exit 1; }
debs=("$out"/deb/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: no single .deb in $out/deb" >&2; exit 1; }
deb=${debs[0]}
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "pc-console-games_${version}_${arch}.deb" ] || fail "file name $(basename "$deb")"
dpkg-deb -x "$deb" "$root" || { echo "FAIL: dpkg-deb -x" >&2; exit 1; }

games="roulette mazechase capquiz pegsol"

# --- Files ---
expected=()
for g in $games; do
  expected+=("usr/$games_dir/$g" "usr/$games_dir/$g-window"
             "usr/share/applications/$g.desktop" "usr/share/applications/$g-window.desktop"
             "usr/share/icons/hicolor/128x128/apps/$g.png"
             "usr/share/man/man6/$g.6.gz" "usr/share/man/man6/$g-window.6.gz")
done
expected+=(usr/share/doc/pc-console-games/copyright usr/share/doc/pc-console-games/changelog.gz
           usr/share/doc/pc-console-games/README.md.gz)
actual=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort)
want=$(printf '%s\n' "${expected[@]}" | sort)
[ "$actual" = "$want" ] || fail "file list differs:"$'\n'"$(diff <(echo "$want") <(echo "$actual"))"
for g in $games; do
  for p in "$g" "$g-window"; do
    f=$root/usr/$games_dir/$p
    [ -x "$f" ] && file -b "$f" | grep -q '^ELF .*, stripped' || fail "$p is not a stripped program: $(file -b "$f")"
  done
  icon=$root/usr/share/icons/hicolor/128x128/apps/$g.png
  file -b "$icon" | grep -q '^PNG image data, 128 x 128,' || fail "$g.png: $(file -b "$icon")"
  [ "$(readlink "$root/usr/share/man/man6/$g-window.6.gz")" = "$g.6.gz" ] || fail "$g-window.6.gz is not a link to $g.6.gz"
done
grep -q 'Copyright' "$root/usr/share/doc/pc-console-games/copyright" || fail "copyright file without a copyright"
zcat "$root/usr/share/doc/pc-console-games/changelog.gz" | head -n 1 | grep -q "^pc-console-games ($version) " \
  || fail "changelog does not start with version $version"

# --- Control fields ---
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = pc-console-games ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
depends=$(field Depends)
names=" "
IFS=, read -ra entries <<<"$depends"
for entry in "${entries[@]}"; do entry=${entry# }; names+="${entry%% *} "; done
for lib in libc6 libstdc++6 libsdl2-2.0-0; do
  [[ "$names" == *" $lib "* ]] || fail "Depends lacks $lib: $depends"
done
description=$(field Description)
[ "$(head -n 1 <<<"$description")" = "four classic PC text-console games" ] || fail "synopsis: $(head -n 1 <<<"$description")"
[ "$(wc -l <<<"$description")" -ge 5 ] || fail "no long description"
for g in $games; do grep -q "$g" <<<"$description" || fail "the description does not name $g"; done

# --- Launchers ---
for g in $games; do
  for p in "$g" "$g-window"; do
    d=$root/usr/share/applications/$p.desktop
    desktop-file-validate "$d" || fail "desktop-file-validate $p.desktop"
    if [ "$p" = "$g" ]; then
      # The terminal launcher waits for Enter after the program, so the notice stays.
      grep -qx "Exec=sh -c \"$g; printf '(Enter closes this window) '; read -r line\"" "$d" \
        || fail "$p.desktop does not start $p and wait: $(grep '^Exec=' "$d")"
    else
      grep -qx "Exec=$p" "$d" || fail "$p.desktop does not start $p"
    fi
    grep -qx "Icon=$g" "$d" || fail "$p.desktop does not show the $g icon"
    grep -Eq '^Categories=Game;' "$d" || fail "$p.desktop is not in Game"
    if [ "$p" = "$g" ]; then terminal=true; else terminal=false; fi
    grep -qx "Terminal=$terminal" "$d" || fail "$p.desktop should have Terminal=$terminal"
  done
done

# --- Manual pages ---
for g in $games; do
  page=$root/usr/share/man/man6/$g.6.gz
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man warns about $g.6:"$'\n'"$warnings"
  text=$(MANWIDTH=80 man -l "$page" 2>/dev/null)
  for heading in NAME SYNOPSIS DESCRIPTION "THE WINDOW" FILES "EXIT STATUS"; do
    grep -q "^$heading" <<<"$text" || fail "$g.6 has no $heading"
  done
  grep -q "$g-window" <<<"$text" || fail "$g.6 does not mention $g-window"
  sed -n '/^EXIT STATUS/,/^SEE ALSO/p' <<<"$text" | grep -q '^ *143' || fail "$g.6 does not say how a closed window ends"
  sed -n '/^THE WINDOW/,/^ENVIRONMENT/p' <<<"$text" | grep -q 'gamepad' || fail "$g.6 does not say how a gamepad plays"
  while IFS= read -r line; do
    [ ${#line} -le 80 ] || fail "$g.6 is wider than 80 columns: $line"
  done <<<"$text"
done
zcat "$root/usr/share/man/man6/mazechase.6.gz" | grep -q 'hiscore\.mc' || fail "mazechase.6 does not name hiscore.mc"
MANWIDTH=80 man -l "$root/usr/share/man/man6/mazechase.6.gz" 2>/dev/null | grep -q 'current' \
  || fail "mazechase.6 does not say the score file is in the current directory"
MANWIDTH=80 man -l "$root/usr/share/man/man6/pegsol.6.gz" 2>/dev/null | sed -n '/^THE LIGHT PEN/,/^THE WINDOW/p' |
  grep -q 'Ctrl.\{1,3\}C' || fail "pegsol.6 does not say how pen play is left (Ctrl-C)"

# --- Debian's checker ---
if ! lintian --fail-on error "$deb" >"$out/lintian.log" 2>&1; then
  fail "lintian reports errors:"$'\n'"$(cat "$out/lintian.log")"
fi
grep -E '^[EW]: ' "$out/lintian.log" >&2 || true

[ $failures -eq 0 ] && echo "package checked: $deb"
exit $((failures > 0))
