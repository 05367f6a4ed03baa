#!/bin/sh
# tools/screenshots_windows.sh: pictures of the Windows window program for the
# README, taken under Wine on a virtual X display in Japanese (CP932). Runs a
# backup over a generated tree (three copies blocked by folders standing where
# they should go) in the program's windows and saves, in docs/:
#   windows-main-window.png           the main window in the middle of the run
#   windows-main-window-failures.png  the main window after the run
#   windows-para-dialog.png           the parameters dialog after the run
#   windows-version-dialog.png        the version dialog
#   windows-schedule-dialog.png       the スケジュール dialog
#   windows-space-question.png        the question before a run that would not
#                                     fit its destination: E: mapped to a folder
#                                     on an 8 MB tmpfs (as root only)
# Environment: WIN_BUILD (the 64-bit Windows build, default build-win64), WORK
# (scratch folder, default /tmp/pikorem-windows-demo, emptied first).
set -eu
REPO=$(cd "$(dirname "$0")/.." && pwd)
WIN_BUILD=${WIN_BUILD:-$REPO/build-win64}
WORK=${WORK:-/tmp/pikorem-windows-demo}
HARNESS=$WIN_BUILD/bin/pikorem-win32-bench.exe
[ -f "$HARNESS" ] || { echo "missing $HARNESS (build first: make windows-build)" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (Debian package xvfb)" >&2; exit 2; }

rm -rf "$WORK"
mkdir -p "$WORK"
cat >"$WORK/setup.sh" <<EOF
set -e
python3 '$REPO/bench/make-tree.py' 'c/My Documents' 3000 --bytes 256 --no-bare >/dev/null
mkdir -p e/Backup c/shots
find 'c/My Documents' -name '*.jpg' | sort | head -n 3 | while IFS= read -r file; do
  mkdir -p "e/Backup/ImageDir/CDrive/\${file#c/}"
done
printf '[Source]\r\nImage=On\r\nMusic=On\r\nWord=On\r\nAcrobat=On\r\nDir=C:\\\\My Documents\r\n[Dest]\r\nDir=E:\\\\Backup\r\nSame=2\r\n[Schedule]\r\nDays=Mon,Wed,Fri\r\nTime=21:30\r\nOnDrive=On\r\n' >c/Pikorem.Ini
EOF
xvfb-run -a -s "-screen 0 1024x768x24" "$REPO/tests/windows/run_under_wine.sh" --display \
  --lang ja_JP.UTF-8 --setup ". '$WORK/setup.sh'" "$WORK/wine" "$HARNESS" 'C:\Pikorem.Ini' \
  --during 700 'C:\shots\during.bmp' --after 'C:\shots\after.bmp' \
  --para 'C:\shots\para.bmp' --version 'C:\shots\version.bmp' \
  --schedule 'C:\shots\schedule.bmp'

# Each run starts from empty drive folders: the pictures are kept apart.
cp -r "$WORK/wine/sandbox/c/shots" "$WORK/shots"

# A destination short of room: the sandbox's E: folder is an 8 MB tmpfs, 14 MB
# to copy; the question is answered いいえ.
space=
if [ "$(id -u)" = 0 ]; then
  cat >"$WORK/space.sh" <<EOF
set -e
python3 '$REPO/bench/make-tree.py' 'c/My Documents' 3000 --bytes 8192 --no-bare >/dev/null
mkdir -p c/shots
mount -t tmpfs -o size=8m pikorem-demo e
mkdir -p e/Backup
printf '[Source]\r\nImage=On\r\nMusic=On\r\nWord=On\r\nAcrobat=On\r\nDir=C:\\\\My Documents\r\n[Dest]\r\nDir=E:\\\\Backup\r\nSame=2\r\n' >c/Pikorem.Ini
EOF
  xvfb-run -a -s "-screen 0 1024x768x24" "$REPO/tests/windows/run_under_wine.sh" --display \
    --lang ja_JP.UTF-8 --setup ". '$WORK/space.sh'" "$WORK/wine" "$HARNESS" 'C:\Pikorem.Ini' \
    --space 'C:\shots\space.bmp' || true
  umount "$WORK/wine/sandbox/e" 2>/dev/null || true
  if [ -f "$WORK/wine/sandbox/c/shots/space.bmp" ]; then
    cp "$WORK/wine/sandbox/c/shots/space.bmp" "$WORK/shots/"
    space=space
  fi
else
  echo "docs/windows-space-question.png needs root (a small tmpfs as E:): not taken"
fi

mkdir -p "$REPO/docs"
python3 - "$WORK/shots" "$REPO/docs" $space <<'EOF'
# The harness writes BMP files; the README shows PNG.
import struct, sys, zlib
shots, docs = sys.argv[1:3]
pictures = [("during", "windows-main-window"), ("after", "windows-main-window-failures"),
            ("para", "windows-para-dialog"), ("version", "windows-version-dialog"),
            ("schedule", "windows-schedule-dialog")]
if sys.argv[3:] == ["space"]:
    pictures.append(("space", "windows-space-question"))
for bmp, png in pictures:
    data = open("%s/%s.bmp" % (shots, bmp), "rb").read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):  # bottom-up
        row = data[offset + y * stride: offset + y * stride + width * 3]
        rows.append(b"\0" + bytes(b for i in range(0, len(row), 3) for b in (row[i + 2], row[i + 1], row[i])))
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    out += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
    open("%s/%s.png" % (docs, png), "wb").write(out)
EOF
echo "saved docs/windows-main-window.png, docs/windows-main-window-failures.png," \
  "docs/windows-para-dialog.png, docs/windows-version-dialog.png and" \
  "docs/windows-schedule-dialog.png${space:+ and docs/windows-space-question.png}"
