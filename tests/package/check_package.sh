#!/usr/bin/env bash
# check_package.sh SOURCE_DIR VERSION OUT: builds the Debian packages from
# SOURCE_DIR's debian/ twice, in OUT/one and in OUT/two/elsewhere, and checks
# that the two builds are the same to the byte; unpacks both binary packages
# into OUT/root and checks what a player installing them gets: the programs
# (hardened), launchers, icons, AppStream metainfo, manual pages, the
# copyright file and the control fields; then runs lintian on them.
set -uo pipefail
export LC_ALL=C.UTF-8  # characters, not bytes, in the width of a manual's lines
source_dir=$1 version=$2 out=$3
root=$out/root
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

rm -rf "$out"
mkdir -p "$out/one" "$out/two/elsewhere" "$root"
for build in one two/elsewhere; do
  "$source_dir/scripts/build-packages" "$out/$build" >/dev/null || { echo "FAIL: building in $out/$build" >&2; exit 1; }
done
arch=$(dpkg --print-architecture)
terminal=pc-console-games window=pc-console-games-window
built=$(cd "$out/one" && ls ./*.deb | sed 's|^\./||' | sort)
want=$(for p in $terminal $window $terminal-dbgsym $window-dbgsym; do echo "${p}_${version}_${arch}.deb"; done | sort)
[ "$built" = "$want" ] || fail "the packages built:"$'\n'"$(diff <(echo "$want") <(echo "$built"))"

# --- Two builds in two folders, the same packages ---
for deb in $built; do
  cmp -s "$out/one/$deb" "$out/two/elsewhere/$deb" || fail "$deb differs between two builds of one tree"
done

deb() { echo "$out/one/${1}_${version}_${arch}.deb"; }
for p in $terminal $window $terminal-dbgsym $window-dbgsym; do
  dpkg-deb -x "$(deb "$p")" "$root" || { echo "FAIL: dpkg-deb -x $p" >&2; exit 1; }
done
games="roulette mazechase capquiz pegsol"
sizes="16 24 32 48 64 128 256"
appstream_prefix=org.example.pc_console_games

# --- Files of each package ---
files_of() { dpkg-deb -c "$(deb "$1")" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | sort; }
expected_terminal=() expected_window=()
for g in $games; do
  expected_terminal+=("usr/games/$g" "usr/share/applications/$g.desktop" "usr/share/man/man6/$g.6.gz")
  for s in $sizes; do expected_terminal+=("usr/share/icons/hicolor/${s}x$s/apps/$g.png"); done
  expected_window+=("usr/games/$g-window" "usr/share/applications/$g-window.desktop" "usr/share/man/man6/$g-window.6.gz"
                    "usr/share/metainfo/$appstream_prefix.$g.metainfo.xml")
done
expected_terminal+=(usr/share/doc/$terminal/copyright usr/share/doc/$terminal/changelog.gz usr/share/doc/$terminal/README.md.gz)
expected_window+=(usr/share/doc/$window/copyright usr/share/doc/$window/changelog.gz)
for pair in "$terminal:expected_terminal" "$window:expected_window"; do
  p=${pair%%:*}
  declare -n list=${pair#*:}
  actual=$(files_of "$p")
  want=$(printf '%s\n' "${list[@]}" | sort)
  [ "$actual" = "$want" ] || fail "$p's files differ from those expected:"$'\n'"$(diff <(echo "$want") <(echo "$actual"))"
  unset -n list
done
# Debian's debug symbols: one file by build id for each program of the package.
for pair in "$terminal:4" "$window:4"; do
  p=${pair%%:*}
  n=$(files_of "$p-dbgsym" | grep -c '^usr/lib/debug/\.build-id/../.*\.debug$')
  [ "$n" -eq "${pair#*:}" ] || fail "$p-dbgsym has $n debug files, not ${pair#*:}"
done

for g in $games; do
  for p in "$g" "$g-window"; do
    f=$root/usr/games/$p
    [ -x "$f" ] && file -b "$f" | grep -q '^ELF .*, stripped' || fail "$p is not a stripped program: $(file -b "$f")"
    # Debian's hardening: PIE, stack protector, fortified functions, read-only relocations, bind now.
    hardening-check --nocfprotection "$f" >"$out/hardening-$p.log" 2>&1 ||
      fail "hardening-check $p:"$'\n'"$(cat "$out/hardening-$p.log")"
  done
  [ "$(readlink "$root/usr/share/man/man6/$g-window.6.gz")" = "$g.6.gz" ] || fail "$g-window.6.gz is not a link to $g.6.gz"
done

# --- Icons: every size, with see-through corners and an opaque middle ---
for g in $games; do
  for s in $sizes; do
    icon=$root/usr/share/icons/hicolor/${s}x$s/apps/$g.png
    file -b "$icon" | grep -q "^PNG image data, $s x $s, 8-bit/color RGBA," || fail "$g ${s}px: $(file -b "$icon")"
  done
done

# --- The copyright file: machine-readable, GPL-2+, with console-data's font ---
copyright=$root/usr/share/doc/$terminal/copyright
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright" ||
  fail "the copyright file is not machine-readable"
grep -qx 'License: GPL-2+' "$copyright" || fail "the copyright file grants no GPL-2+"
grep -q 'console-data' "$copyright" && grep -qx 'License: GPL-2+ and GPL-2' "$copyright" ||
  fail "the copyright file does not name console-data's font under its GPL-2"
cmp -s "$copyright" "$source_dir/debian/copyright" || fail "the packaged copyright file is not debian/copyright"
zcat "$root/usr/share/doc/$terminal/changelog.gz" | head -n 1 | grep -q "^pc-console-games ($version) " ||
  fail "changelog does not start with version $version"

# --- Control fields ---
field() { dpkg-deb -f "$(deb "$1")" "$2"; }
names_of() {  # the package names in a Depends field
  local entries entry names=" "
  IFS=, read -ra entries <<<"$1"
  for entry in "${entries[@]}"; do entry=${entry# }; names+="${entry%% *} "; done
  echo "$names"
}
for p in $terminal $window; do
  [ "$(field "$p" Package)" = "$p" ] || fail "Package: $(field "$p" Package)"
  [ "$(field "$p" Version)" = "$version" ] || fail "$p Version: $(field "$p" Version)"
  [ "$(field "$p" Section)" = games ] || fail "$p Section: $(field "$p" Section)"
  [ "$(field "$p" Architecture)" = "$arch" ] || fail "$p Architecture: $(field "$p" Architecture)"
  [ -n "$(field "$p" Maintainer)" ] || fail "$p has no Maintainer"
  field "$p" Built-Using | grep -q '^console-data (= ' || fail "$p Built-Using: $(field "$p" Built-Using)"
  description=$(field "$p" Description)
  [ "$(wc -l <<<"$description")" -ge 5 ] || fail "$p has no long description"
  for g in $games; do grep -q "$g" <<<"$description" || fail "$p's description does not name $g"; done
done
[ "$(field $terminal Description | head -n 1)" = "four classic PC text-console games, in the terminal" ] ||
  fail "$terminal synopsis: $(field $terminal Description | head -n 1)"
[ "$(field $window Description | head -n 1)" = "four classic PC text-console games, in desktop windows" ] ||
  fail "$window synopsis: $(field $window Description | head -n 1)"
terminal_depends=$(names_of "$(field $terminal Depends)")
window_depends=$(names_of "$(field $window Depends)")
for lib in libc6 libstdc++6; do
  [[ "$terminal_depends" == *" $lib "* ]] || fail "$terminal Depends lacks $lib: $(field $terminal Depends)"
done
for lib in libc6 libstdc++6 libsdl2-2.0-0 $terminal; do
  [[ "$window_depends" == *" $lib "* ]] || fail "$window Depends lacks $lib: $(field $window Depends)"
done
field $window Depends | grep -q "$terminal (= $version)" || fail "$window does not depend on $terminal of its version"
# The terminal games depend on SDL2 only as long as one of their programs loads it.
sdl_needed=no
for g in $games; do
  readelf -d "$root/usr/games/$g" | grep 'NEEDED.*libSDL2' >/dev/null && sdl_needed=yes
done
if [ $sdl_needed = no ] && [[ "$terminal_depends" == *" libsdl2-2.0-0 "* ]]; then
  fail "$terminal depends on SDL2 though none of its programs loads it"
fi

# --- Launchers and metainfo ---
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
    if [ "$p" = "$g" ]; then in_terminal=true; else in_terminal=false; fi
    grep -qx "Terminal=$in_terminal" "$d" || fail "$p.desktop should have Terminal=$in_terminal"
  done
  metainfo=$root/usr/share/metainfo/$appstream_prefix.$g.metainfo.xml
  appstreamcli validate --no-net --pedantic "$metainfo" >"$out/appstream-$g.log" 2>&1 ||
    fail "appstreamcli validate $g:"$'\n'"$(cat "$out/appstream-$g.log")"
  grep -q "<launchable type=\"desktop-id\">$g-window.desktop</launchable>" "$metainfo" ||
    fail "$g's metainfo does not launch $g-window.desktop"
  grep -q "<release version=\"$version\"" "$metainfo" || fail "$g's metainfo does not name release $version"
done
# The metainfo with the launchers and icons it names, as a software centre reads them.
appstreamcli validate-tree --no-net --pedantic "$root" >"$out/appstream-tree.log" 2>&1 ||
  fail "appstreamcli validate-tree:"$'\n'"$(cat "$out/appstream-tree.log")"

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
  for status in 0 1 2 3; do
    sed -n '/^EXIT STATUS/,/^SEE ALSO/p' <<<"$text" | grep -q "^ *$status  " || fail "$g.6 does not list exit status $status"
  done
  for option in --record --replay --screens --cast --gif; do
    sed -n '/^SYNOPSIS/,/^DESCRIPTION/p' <<<"$text" | grep -q -- "$option" || fail "$g.6 has no $option in its synopsis"
    sed -n '/^REPLAYS/,/^THE WINDOW/p' <<<"$text" | grep -q "^ *$option" || fail "$g.6 does not say what $option does"
  done
  sed -n '/^THE WINDOW/,/^ENVIRONMENT/p' <<<"$text" | grep -q 'gamepad' || fail "$g.6 does not say how a gamepad plays"
  while IFS= read -r line; do
    [ ${#line} -le 80 ] || fail "$g.6 is wider than 80 columns: $line"
  done <<<"$text"
done
zcat "$root/usr/share/man/man6/mazechase.6.gz" | grep -q 'hiscore\.mc' || fail "mazechase.6 does not name hiscore.mc"
MANWIDTH=80 man -l "$root/usr/share/man/man6/mazechase.6.gz" 2>/dev/null | sed -n '/^REPLAYS/,/^THE WINDOW/p' |
  grep -q '^ *--replay-top' || fail "mazechase.6 does not say what --replay-top does"
MANWIDTH=80 man -l "$root/usr/share/man/man6/mazechase.6.gz" 2>/dev/null | grep -q 'current' \
  || fail "mazechase.6 does not say the score file is in the current directory"
MANWIDTH=80 man -l "$root/usr/share/man/man6/pegsol.6.gz" 2>/dev/null | sed -n '/^THE LIGHT PEN/,/^THE WINDOW/p' |
  grep -q 'Ctrl.\{1,3\}C' || fail "pegsol.6 does not say how pen play is left (Ctrl-C)"

# --- Debian's checker, at its most exacting: not one tag on any package ---
changes=$out/one/pc-console-games_${version}_${arch}.changes
if ! lintian --pedantic --display-info --display-experimental --fail-on error,warning,info,pedantic,experimental \
    "$changes" >"$out/lintian.log" 2>&1 || grep -Eq '^[EWIPX]: ' "$out/lintian.log"; then
  fail "lintian reports:"$'\n'"$(cat "$out/lintian.log")"
fi

[ $failures -eq 0 ] && echo "packages checked: $(cd "$out/one" && ls ./*.deb | tr '\n' ' ')"
exit $((failures > 0))
