#!/usr/bin/env bash
# The portable zip as a user gets it: unpacked into a fresh Wine prefix, a
# backup from the window program (driven from outside: start from the menu,
# wait for "コピー終了!!", close), then one by the console runner beside it. Both
# must use the one Pikorem.Ini beside them: the runner copies only what the
# window left to copy, and the window's own section stays in the file.
#
#   package_check.sh RUNNER LANG CODEPAGE WORKDIR ZIP WINDOW_DRIVER_EXE
# Needs an X display (run it under xvfb-run).
set -u
runner=$1 lang=$2 codepage=$3 workdir=$(realpath -m "$4") zip=$(realpath "$5") driver=$(realpath "$6")
# A prefix that has never seen the programs.
rm -rf "$workdir"
mkdir -p "$workdir"
check="$workdir/check"
mkdir -p "$check"
sandbox="$workdir/sandbox"
folder=$(basename "$zip" .zip)

japanese=0
[ "$codepage" = cp932 ] && japanese=1
cat >"$check/setup.sh" <<EOF
set -e
(cd c && cmake -E tar xf '$zip' && mv '$folder' Pikorem)
cp '$driver' c/window_driver.exe
docs="c/My Documents"
mkdir -p "\$docs/sub" e/Backup
printf 'trip' >"\$docs/trip.JPG"
printf 'gif' >"\$docs/sub/b.gif"
printf 'text' >"\$docs/notes.txt"
if [ $japanese = 1 ]; then
  mkdir -p "\$docs/表"
  printf 'photo' >"\$docs/表/写真.jpg"
fi
printf '[Source]\r\nImage=On\r\nDir=C:\\\\My Documents\r\n[Dest]\r\nDir=E:\\\\Backup\r\nSame=1\r\n' >c/Pikorem/Pikorem.Ini
# Between the two programs, a new picture arrives.
printf '@echo off\r\nC:\\\\window_driver.exe C:\\\\Pikorem\\\\Pikorem.exe\r\nif errorlevel 1 exit /b 1\r\necho new>"C:\\\\My Documents\\\\new.jpg"\r\necho ---\r\nC:\\\\Pikorem\\\\pikorem-cli.exe\r\n' >c/run.bat
EOF

"$runner" --display --lang "$lang" --setup ". '$check/setup.sh'" "$workdir" cmd /c 'C:\run.bat' \
  >"$check/run.txt"
status=$?
cat "$check/run.txt"
fail() {
  echo "FAILED: $*" >&2
  exit 1
}
[ "$status" = 0 ] || fail "the window and the console runner did not both end well (status $status)"

# Every picture copied once: the window's by the window, the new one by the runner.
copies="$sandbox/e/Backup/ImageDir/CDrive/My Documents"
names="trip.JPG sub/b.gif new.jpg"
[ $japanese = 1 ] && names="$names 表/写真.jpg"
for name in $names; do
  [ -f "$copies/$name" ] || fail "$copies/$name was not copied"
done
[ ! -e "$copies/notes.txt" ] || fail "a text file was copied"
# The runner's lines (after the batch's "---"): the new picture copied, the
# others left as the window copied them.
# Redirected, they are UTF-8 in every code page.
out=$(tr -d '\r' <"$check/run.txt" | sed -n '/^---$/,$p' | iconv -f UTF-8 -t UTF-8) ||
  fail "the runner's lines are not UTF-8"
echo "$out" | grep -qxF 'E:\Backup\ImageDir\CDrive\My Documents\new.jpg :コピーOK' ||
  fail "the runner did not copy the new picture"
copied=$(echo "$out" | grep -c ' :コピーOK$' || true)
[ "$copied" = 1 ] || fail "the runner copied $copied files, not the new one alone"
# One settings file: the window's section beside the parameters.
ini="$sandbox/c/Pikorem/Pikorem.Ini"
grep -q '^\[Window\]' "$ini" || fail "the window did not keep its place in $ini"
grep -q '^Dir=C:\\My Documents' "$ini" || fail "the parameters are gone from $ini"
[ ! -e "$sandbox/c/Pikorem/pikorem-cli.Ini" ] || fail "the runner made a settings file of its own"
echo "package checked: the window and the console runner shared $ini ($codepage)"
