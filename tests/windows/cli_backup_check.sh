#!/usr/bin/env bash
# A real backup by pikorem-cli.exe under Wine, with C: and E: leading to sandbox
# folders: its result lines must be those of the same backup on Linux, in the
# system's code page (CP932: Shift-JIS, checked by decoding them strictly), and
# the copies must hold the sources' data and last-write times.
#
#   cli_backup_check.sh RUNNER LANG CODEPAGE WORKDIR PIKOREM_CLI_EXE
set -u
runner=$1 lang=$2 codepage=$3 workdir=$(realpath -m "$4") cli=$5
sandbox="$workdir/sandbox"
check="$workdir/cli-check-$codepage"
rm -rf "$check"
mkdir -p "$check"

# Sources with names the code page can hold; CP932 adds a folder whose name ends
# in the byte of '\' ('表' is 0x95 0x5C) and a file named in kanji.
japanese=0
[ "$codepage" = cp932 ] && japanese=1
cat >"$check/setup.sh" <<EOF
set -e
docs="c/My Documents"
mkdir -p "\$docs/sub" e/Backup
printf 'trip' >"\$docs/trip.JPG"
printf 'gif' >"\$docs/sub/b.gif"
printf 'text' >"\$docs/notes.txt"
touch -d '2020-05-06 07:08:10' "\$docs/trip.JPG" "\$docs/sub/b.gif"
if [ $japanese = 1 ]; then
  mkdir -p "\$docs/表"
  printf 'photo' >"\$docs/表/写真.jpg"
  touch -d '2021-01-02 03:04:06' "\$docs/表/写真.jpg"
fi
printf '[Source]\r\nImage=On\r\nDir=C:\\\\My Documents\r\n[Dest]\r\nDir=E:\\\\Backup\r\nSame=1\r\n' >c/Pikorem.Ini
EOF

# The lines as the Linux build prints them (UTF-8), in any order: the order of
# directory entries is the file system's.
{
  echo 'E:\Backup\ImageDir\CDrive\My Documents\trip.JPG :コピーOK'
  echo 'E:\Backup\ImageDir\CDrive\My Documents\sub\b.gif :コピーOK'
  if [ $japanese = 1 ]; then
    echo 'E:\Backup\ImageDir\CDrive\My Documents\表\写真.jpg :コピーOK'
  fi
} | LC_ALL=C sort >"$check/expected.txt"

"$runner" --lang "$lang" --setup ". '$check/setup.sh'" "$workdir" "$cli" --ini 'C:\Pikorem.Ini' \
  >"$check/run.txt"
status=$?
cat "$check/run.txt"
if [ "$status" != 0 ]; then
  echo "FAILED: pikorem-cli.exe ended with status $status" >&2
  exit 1
fi

# The program's output is everything before the runner's closing line. Decoding
# is strict: a byte sequence that is not valid in the code page fails the check.
sed '$d' "$check/run.txt" >"$check/stdout.bin"
if ! python3 - "$codepage" "$check/stdout.bin" "$check/actual.txt" <<'EOF'; then
import sys
codepage, raw, out = sys.argv[1:]
data = open(raw, "rb").read().replace(b"\r\n", b"\n")
try:
    text = data.decode(codepage, errors="strict")
except UnicodeDecodeError as error:
    sys.exit("output is not valid %s: %s" % (codepage, error))
open(out, "w", encoding="utf-8").write(text)
EOF
  echo "FAILED: the result lines are not in the system's code page ($codepage)" >&2
  exit 1
fi
if [ "$codepage" = cp1252 ]; then
  # Western code page: the Japanese suffixes cannot be shown; each of their
  # characters is a '?'.
  python3 -c 'import sys; t = open(sys.argv[1], encoding="utf-8").read(); open(sys.argv[1], "w", encoding="utf-8").write(t.encode("cp1252", "replace").decode("cp1252"))' \
    "$check/expected.txt"
fi
LC_ALL=C sort "$check/actual.txt" >"$check/actual.sorted"
if ! cmp -s "$check/expected.txt" "$check/actual.sorted"; then
  echo "FAILED: result lines differ (expected, actual):" >&2
  diff "$check/expected.txt" "$check/actual.sorted" >&2
  exit 1
fi

# The copies: same data, same last-write time.
copies="$sandbox/e/Backup/ImageDir/CDrive/My Documents"
pairs="trip.JPG sub/b.gif"
[ $japanese = 1 ] && pairs="$pairs 表/写真.jpg"
for name in $pairs; do
  source="$sandbox/c/My Documents/$name"
  copy="$copies/$name"
  if ! cmp -s "$source" "$copy"; then
    echo "FAILED: $copy does not hold the data of $source" >&2
    exit 1
  fi
  if [ "$(stat -c %Y "$source")" != "$(stat -c %Y "$copy")" ]; then
    echo "FAILED: $copy does not keep the last-write time of $source" >&2
    exit 1
  fi
done
echo "backup checked: $(wc -l <"$check/expected.txt") result lines in $codepage"
