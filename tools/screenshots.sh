#!/bin/sh
# tools/screenshots.sh: pictures of the window program for the README. Runs
# backups over a generated tree in the program's windows on a virtual X display
# (xvfb-run) and saves, in docs/:
#   main-window.png           the main window in the middle of a run
#   main-window-failures.png  the main window after a run in which copies failed
#                             and a source folder was missing, its summary in the
#                             second panel
#   main-window-refused.png   the main window after a start refused because the
#                             saved destination is missing (a stick not plugged in)
#   parameters.png            the parameters dialog
#   schedule.png              the スケジュール dialog
#   space-question.png        the question before a run that would not fit its
#                             destination (an 8 MB tmpfs: as root only), under
#                             openbox where it is installed, so that the box has
#                             its caption
# The drive map leads to tidy folders (WORK, default /tmp/pikorem-demo, emptied
# first), since the drive selector shows them. Where openbox is installed, it
# also shows each window under that window manager and prints its outer size
# (the documented one) and inner size. Environment: BUILD (build folder,
# default build), WORK.
set -eu
REPO=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD:-$REPO/build}
WORK=${WORK:-/tmp/pikorem-demo}
HARNESS=$BUILD/bin/pikorem-window-bench
[ -x "$HARNESS" ] || { echo "missing $HARNESS (build first: make bench)" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (Debian package xvfb)" >&2; exit 2; }

rm -rf "$WORK"
mkdir -p "$WORK/PC" "$WORK/USB"
DOCS="$WORK/PC/My Documents"
python3 "$REPO/bench/make-tree.py" "$DOCS" 3000 --bytes 256 --no-bare >/dev/null
cat >"$WORK/Pikorem.Ini" <<INI
[Drives]
C=$WORK/PC
E=$WORK/USB
[Source]
Image=On
Music=On
Word=On
Acrobat=On
Dir=C:\\My Documents
[Dest]
Dir=E:\\Backup
Same=2
[Schedule]
Days=Mon,Wed,Fri
Time=21:30
OnDrive=On
INI
mkdir -p "$WORK/USB/Backup"

shoot() {
  xvfb-run -a -s "-screen 0 1280x800x24" "$HARNESS" "$WORK/Pikorem.Ini" "$@" >/dev/null 2>&1
}
mkdir -p "$REPO/docs"
unset QT_QPA_PLATFORM
# A run pictured once its log holds 700 of its lines, and the dialog after it.
shoot --during 700 "$REPO/docs/main-window.png" --parameters "$REPO/docs/parameters.png" \
  --schedule "$REPO/docs/schedule.png"

# The same run into an empty destination, with folders standing where three
# copies should go, and a source folder that is not there.
rm -rf "$WORK/USB/Backup"
find "$DOCS" -name '*.jpg' | sort | head -n 3 | while IFS= read -r file; do
  target="$WORK/USB/Backup/ImageDir/CDrive/My Documents/${file#"$DOCS"/}"
  mkdir -p "$target"
done
sed 's/^Dir=C:\\My Documents$/Dir=C:\\My Documents,C:\\Old Photos/' "$WORK/Pikorem.Ini" \
  >"$WORK/Failures.Ini"
xvfb-run -a -s "-screen 0 1280x800x24" "$HARNESS" "$WORK/Failures.Ini" \
  --after "$REPO/docs/main-window-failures.png" >/dev/null 2>&1

# The saved destination missing: the window falls back to show the dialog, but
# a start is refused and says why.
sed 's/^Dir=E:\\Backup$/Dir=E:\\Unplugged/' "$WORK/Pikorem.Ini" >"$WORK/Refused.Ini"
xvfb-run -a -s "-screen 0 1280x800x24" "$HARNESS" "$WORK/Refused.Ini" \
  --after "$REPO/docs/main-window-refused.png" >/dev/null 2>&1
echo "saved docs/main-window.png, docs/main-window-failures.png, docs/main-window-refused.png" \
  "and docs/parameters.png"

# A destination short of room: E: on an 8 MB tmpfs, 14 MB to copy. The
# question is answered いいえ.
if [ "$(id -u)" = 0 ]; then
  SMALL="$WORK/Small"
  mkdir -p "$SMALL/PC" "$SMALL/USB"
  mount -t tmpfs -o size=8m pikorem-demo "$SMALL/USB"
  trap 'umount "$SMALL/USB" 2>/dev/null || true' EXIT
  mkdir -p "$SMALL/USB/Backup"
  python3 "$REPO/bench/make-tree.py" "$SMALL/PC/My Documents" 3000 --bytes 8192 --no-bare \
    >/dev/null
  sed -e "s|^C=.*|C=$SMALL/PC|" -e "s|^E=.*|E=$SMALL/USB|" "$WORK/Pikorem.Ini" >"$SMALL/Pikorem.Ini"
  xvfb-run -a -s "-screen 0 1280x800x24" sh -c '
    if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi
    "$0" "$1" --space "$2" >/dev/null 2>&1
    [ -z "${wm:-}" ] || kill $wm' "$HARNESS" "$SMALL/Pikorem.Ini" "$REPO/docs/space-question.png"
  umount "$SMALL/USB"
  trap - EXIT
  echo "saved docs/space-question.png"
else
  echo "docs/space-question.png needs root (a small tmpfs as the destination): not taken"
fi

if command -v openbox >/dev/null; then
  echo "window sizes under openbox (1280x800):"
  xvfb-run -a -s "-screen 0 1280x800x24" sh -c '
    openbox >/dev/null 2>&1 &
    wm=$!
    sleep 1
    "$0" "$1" --frames 2>/dev/null
    kill $wm' "$HARNESS" "$WORK/Pikorem.Ini"
fi
