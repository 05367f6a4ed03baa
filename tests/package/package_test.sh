#!/bin/sh
# tests/package/package_test.sh DEB: installs the Debian package on this machine
# with apt-get as a user would, uses what it installed (the runner's version, a
# real backup by an unprivileged user with the settings in that user's
# ~/.config/pikorem, the window on Qt's offscreen platform for a moment, the man
# page, the desktop entry and icons) and removes it again. Needs root; skipped
# otherwise.
set -eu

deb=${1:?usage: package_test.sh DEB}
[ -f "$deb" ] || { echo "package test: no package $deb (make package)" >&2; exit 1; }
if [ "$(id -u)" != 0 ]; then
  echo "package test: skipped (installing a package needs root)"
  exit 0
fi
deb=$(realpath "$deb")
version=$(dpkg-deb -f "$deb" Version)

fail() {
  echo "package test: FAILED: $*" >&2
  exit 1
}

installed() {
  dpkg-query -W -f='${Status}\n' pikorem 2>/dev/null | grep -q 'ok installed'
}

work=$(mktemp -d)
cleanup() {
  status=$?
  if installed; then
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -q pikorem >/dev/null 2>&1 || status=1
  fi
  rm -rf "$work"
  exit $status
}
trap cleanup EXIT
trap 'exit 1' INT TERM

if installed; then
  echo "package test: pikorem was installed already; it is replaced and removed at the end"
fi
echo "package test: installing $deb"
DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$deb" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "apt-get install"; }

# What it installed, and the dependencies dpkg-shlibdeps found.
for file in /usr/bin/Pikorem /usr/bin/pikorem-cli /usr/share/applications/pikorem.desktop \
    /usr/share/icons/hicolor/scalable/apps/pikorem.svg \
    /usr/share/icons/hicolor/48x48/apps/pikorem.png \
    /usr/share/icons/hicolor/256x256/apps/pikorem.png /usr/share/man/man1/pikorem-cli.1; do
  [ -f "$file" ] || fail "$file is not installed"
done
depends=$(dpkg-query -W -f='${Depends}' pikorem)
for dependency in libc6 libqt6widgets6 fonts-ipafont-gothic; do
  printf '%s\n' "$depends" | grep -q "$dependency" || fail "no dependency on $dependency: $depends"
done
desktop-file-validate /usr/share/applications/pikorem.desktop || fail "desktop-file-validate"

out=$(pikorem-cli --version)
[ "$out" = "pikorem-cli $version" ] || fail "pikorem-cli --version printed '$out'"

# A real backup by an unprivileged user, with the settings where an installed
# copy keeps them: ~/.config/pikorem/Pikorem.Ini (C: is the home folder).
home=$work/home
mkdir -p "$home/src/photos" "$home/dest" "$home/.config/pikorem"
printf 'picture' >"$home/src/photos/a.jpg"
printf 'text' >"$home/src/notes.txt"
cat >"$home/.config/pikorem/Pikorem.Ini" <<'INI'
[Source]
Image=On
Dir=C:\src
[Dest]
Dir=C:\dest
Same=1
INI
chmod 755 "$work"
chown -R nobody:nogroup "$home"
as_user() {
  setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 "$@"
}
status=0
as_user pikorem-cli >"$work/out" 2>"$work/err" || status=$?
[ "$status" = 0 ] || { cat "$work/err" >&2; fail "pikorem-cli exited with $status"; }
expected='C:\dest\ImageDir\CDrive\src\photos\a.jpg :コピーOK'
[ "$(cat "$work/out")" = "$expected" ] || { cat "$work/out" "$work/err" >&2; fail "backup output"; }
[ "$(cat "$home/dest/ImageDir/CDrive/src/photos/a.jpg")" = picture ] || fail "the copy"

# The window starts (offscreen) and is still running after a moment.
status=0
as_user QT_QPA_PLATFORM=offscreen timeout 3 Pikorem >"$work/window" 2>&1 || status=$?
[ "$status" = 124 ] || { cat "$work/window" >&2; fail "Pikorem ended with $status"; }

man_page=$(MANPAGER=cat MANWIDTH=100 LANG=C.UTF-8 man pikorem-cli 2>&1) || fail "man pikorem-cli"
for text in "pikorem-cli" "Exit status" "~/.config/pikorem"; do
  printf '%s\n' "$man_page" | grep -qF "$text" || fail "man pikorem-cli has no '$text'"
done

DEBIAN_FRONTEND=noninteractive apt-get purge -y -q pikorem >/dev/null 2>&1 || fail "apt-get purge"
! installed && [ ! -e /usr/bin/pikorem-cli ] && [ ! -e /usr/share/applications/pikorem.desktop ] ||
  fail "pikorem or its files still there after removing the package"
echo "package test: passed (pikorem $version installed, used and removed)"
