#!/bin/sh
# tools/screenshots_windows.sh: pictures of the Windows window program for the
# README, taken under Wine on a virtual X display. Runs a backup over a
# generated tree (three copies blocked by folders standing where they should go)
# in the program's windows in Japanese (CP932), then one over names that the
# code pages cannot spell in Japanese and in Western (CP1252) Windows, and
# saves, in docs/:
#   windows-main-window.png           the main window in the middle of the run
#   windows-main-window-failures.png  the main window after the run
#   windows-para-dialog.png           the parameters dialog after the run
#   windows-version-dialog.png        the version dialog
#   windows-schedule-dialog.png       the スケジュール dialog
#   windows-names-cp932.png           the main window after the run over the
#   windows-names-cp1252.png          names, in each code page
#   windows-para-dialog-cp1252.png    the parameters dialog on a Western Windows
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
fc-list ':charset=d55c' | grep -q . ||
  { echo "no font for Korean names (Debian package fonts-nanum)" >&2; exit 2; }

rm -rf "$WORK"
mkdir -p "$WORK/shots"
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
cp "$WORK"/wine/sandbox/c/shots/*.bmp "$WORK/shots/"

# Accents, Korean, an emoji, simplified Chinese and Japanese (with the byte of
# '\' in Shift-JIS) in a Korean folder; the settings file stays in ASCII.
cat >"$WORK/names.sh" <<'EOF'
set -e
# Windows links fonts for the characters a font lacks into it (Korean and
# Chinese into the Japanese fonts, Japanese into the Western system font
# Tahoma); Wine does so with the fonts that this registry key names, by their
# names in the system's language. The host's fonts stand in for the Windows ones.
key='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink'
others='NanumGothic.ttf,NanumGothic\0DroidSansFallbackFull.ttf,Droid Sans Fallback'
for font in Tahoma IPAGothic IPAPGothic 'IPAゴシック' 'IPA Pゴシック'; do
  links=$others
  [ "$font" = Tahoma ] && links="ipag.ttf,IPAGothic\0$others"
  wine reg add "$key" /v "$font" /t REG_MULTI_SZ /d "$links" /f >/dev/null 2>&1 </dev/null
done
mkdir -p 'c/Users/me/사진' e/Backup c/shots
for name in café.jpg cafe.jpg Straße.jpg 한국.jpg 😀.jpg 简体.jpg ソ表.jpg 写真.jpg; do
  printf '%s' "$name" >"c/Users/me/사진/$name"
done
printf '[Source]\r\nImage=On\r\nDir=C:\\Users\\me\r\n[Dest]\r\nDir=E:\\Backup\r\nSame=2\r\n' >c/Pikorem.Ini
EOF
# A Wine prefix takes its system fonts from the code page it was made in: the
# Western one gets a prefix of its own.
for cp in cp932 cp1252; do
  if [ "$cp" = cp932 ]; then
    lang=ja_JP.UTF-8 prefix=$WORK/wine para=
  else
    lang=C.UTF-8 prefix=$WORK/wine-$cp para=--para
  fi
  xvfb-run -a -s "-screen 0 1024x768x24" "$REPO/tests/windows/run_under_wine.sh" --display \
    --lang "$lang" --setup ". '$WORK/names.sh'" "$prefix" "$HARNESS" 'C:\Pikorem.Ini' \
    --after "C:\shots\names-$cp.bmp" ${para:+"$para" "C:\shots\para-$cp.bmp"}
  cp "$prefix"/sandbox/c/shots/*.bmp "$WORK/shots/"
done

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
            ("schedule", "windows-schedule-dialog"),
            ("names-cp932", "windows-names-cp932"), ("names-cp1252", "windows-names-cp1252"),
            ("para-cp1252", "windows-para-dialog-cp1252")]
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
  "docs/windows-para-dialog.png, docs/windows-version-dialog.png," \
  "docs/windows-schedule-dialog.png, docs/windows-names-cp932.png," \
  "docs/windows-names-cp1252.png and docs/windows-para-dialog-cp1252.png" \
  "${space:+and docs/windows-space-question.png}"
