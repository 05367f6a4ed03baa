#!/usr/bin/env bash
# Real backups by pikorem-cli.exe under Wine, with C: and E: leading to sandbox
# folders, over names in many scripts: accents beside their plain forms
# (café.jpg, cafe.jpg), ß, Korean (also as a folder's name), an emoji (a
# surrogate pair in UTF-16), simplified Chinese, kana and kanji whose
# Shift-JIS bytes end in that of '\' (ソ表.jpg), a path above 300 characters
# and a name of 255 UTF-16 units. In either code page every file must be found
# (--dry-run), backed up under its own name with its own data and last-write
# time (compared here, on the Linux side, where Wine keeps names in UTF-8), and
# named in the result lines, which are UTF-8 when redirected; a second run
# with policy 1 (overwrite when newer) copies nothing. The settings file is in
# UTF-16 with its mark, as the program writes one that holds a Korean folder.
#
#   cli_backup_check.sh RUNNER LANG CODEPAGE WORKDIR PIKOREM_CLI_EXE
set -u
runner=$1 lang=$2 codepage=$3 workdir=$(realpath -m "$4") cli=$5
sandbox="$workdir/sandbox"
check="$workdir/cli-check-$codepage"
rm -rf "$check"
mkdir -p "$check"

# The tree, its settings file and the lines expected, made once; each run
# below starts from a copy of the tree (the runner empties the letters).
python3 - "$check" <<'PYEOF'
import os, sys
check = sys.argv[1]
tree = os.path.join(check, "tree")
docs = os.path.join(tree, "c", "My Documents")
photos = os.path.join(tree, "c", "Users", "me", "사진")
deep = ["d%02d-" % i + "x" * 96 for i in range(3)]  # 3 folders of 100 characters
long_name = "n" * 251 + ".jpg"                        # 255 UTF-16 units
files = {
    (docs, "café.jpg"): "accent",
    (docs, "cafe.jpg"): "plain",
    (docs, "Straße.jpg"): "sharp s",
    (docs, "한국.jpg"): "korean",
    (docs, "😀.jpg"): "emoji",
    (docs, "简体.jpg"): "simplified",
    (docs, "ソ表.jpg"): "kana and kanji",
    (os.path.join(docs, "폴더"), "a.gif"): "in a korean folder",
    (os.path.join(docs, *deep), "deep.jpg"): "deep",
    (docs, long_name): "long name",
    (docs, "notes.txt"): "not a picture",
    (photos, "여름.jpg"): "summer",
}
expected = []
found = []
for number, ((folder, name), data) in enumerate(sorted(files.items())):
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, name)
    with open(path, "w", encoding="utf-8") as f:
        f.write(data)
    os.utime(path, (1600000000 + 2 * number, 1600000000 + 2 * number))
    if name.endswith(".txt"):
        continue
    source = "C:\\" + os.path.relpath(path, os.path.join(tree, "c")).replace("/", "\\")
    found.append(source)
    expected.append("E:\\Backup\\ImageDir\\CDrive\\" + source[3:] + " :コピーOK")
    assert len("\\\\?\\" + source) < 300 or "deep" in name
print("longest source path: %d characters" % max(len(s) for s in found), file=sys.stderr)
os.makedirs(os.path.join(tree, "e", "Backup"))
settings = ("[Source]\r\nImage=On\r\nDir=C:\\My Documents,C:\\Users\\me\\사진\r\n"
            "[Dest]\r\nDir=E:\\Backup\r\nSame=2\r\n")
with open(os.path.join(tree, "c", "Pikorem.Ini"), "wb") as f:
    f.write(b"\xff\xfe" + settings.encode("utf-16-le"))
with open(os.path.join(check, "expected.txt"), "w", encoding="utf-8") as f:
    f.write("".join(line + "\n" for line in sorted(expected)))
with open(os.path.join(check, "found.txt"), "w", encoding="utf-8") as f:
    f.write("".join(line + "\n" for line in sorted(found)))
PYEOF
[ $? = 0 ] || { echo "FAILED: the tree could not be made" >&2; exit 1; }

# One run of pikorem-cli.exe over a copy of STATE (a folder with c and e);
# its standard output (without the runner's closing line) goes to OUT, and the
# letters are kept afterwards in STATE_AFTER.
run() {
  local state=$1 out=$2 after=$3
  shift 3
  "$runner" --lang "$lang" --setup "cp -a '$state/c/.' c/ && cp -a '$state/e/.' e/" "$workdir" \
    "$cli" --ini 'C:\Pikorem.Ini' "$@" >"$out.raw" 2>"$out.err"
  local status=$?
  cat "$out.err" >&2
  sed '$d' "$out.raw" | tr -d '\r' >"$out"
  mkdir -p "$after/c" "$after/e"
  cp -a "$sandbox/c/." "$after/c/" && cp -a "$sandbox/e/." "$after/e/"
  rm -f "$after/c/windows"
  return $status
}

# Redirected output is UTF-8: decoded strictly, any byte that is not fails.
utf8() {
  python3 -c 'import sys; open(sys.argv[1], "rb").read().decode("utf-8", "strict")' "$1" ||
    { echo "FAILED: $1 is not UTF-8" >&2; exit 1; }
}

# 1. Found: every picture is listed by a dry run, under its own name.
run "$check/tree" "$check/dry.txt" "$check/after-dry" --dry-run ||
  { echo "FAILED: the dry run ended with status $?" >&2; exit 1; }
utf8 "$check/dry.txt"
cut -f1 "$check/dry.txt" | grep -v ' <dir>$' | LC_ALL=C sort >"$check/dry-found.txt"
if ! cmp -s "$check/found.txt" "$check/dry-found.txt"; then
  echo "FAILED: found entries differ (expected, actual):" >&2
  diff "$check/found.txt" "$check/dry-found.txt" >&2
  exit 1
fi

# 2. Backed up: every picture, one result line each, exit 0.
run "$check/tree" "$check/run.txt" "$check/after-run" ||
  { echo "FAILED: pikorem-cli.exe ended with status $?" >&2; exit 1; }
cat "$check/run.txt"
utf8 "$check/run.txt"
LC_ALL=C sort "$check/run.txt" >"$check/run.sorted"
if ! cmp -s "$check/expected.txt" "$check/run.sorted"; then
  echo "FAILED: result lines differ (expected, actual):" >&2
  diff "$check/expected.txt" "$check/run.sorted" >&2
  exit 1
fi
copies=0
while IFS= read -r source; do
  relative=${source#C:\\}
  relative=${relative//\\//}
  from="$check/tree/c/$relative"
  copy="$check/after-run/e/Backup/ImageDir/CDrive/$relative"
  if ! cmp -s "$from" "$copy"; then
    echo "FAILED: $copy does not hold the data of $from" >&2
    exit 1
  fi
  if [ "$(stat -c %Y "$from")" != "$(stat -c %Y "$copy")" ]; then
    echo "FAILED: $copy does not keep the last-write time of $from" >&2
    exit 1
  fi
  copies=$((copies + 1))
done <"$check/found.txt"
# Nothing else was written: no stray name beside the copies.
written=$(find "$check/after-run/e/Backup" -type f ! -name .pikorem-lock | wc -l)
if [ "$written" != "$copies" ]; then
  echo "FAILED: $written files below E:\\Backup, $copies expected" >&2
  find "$check/after-run/e/Backup" -type f >&2
  exit 1
fi

# 3. Again with policy 1 over the backup just made: nothing to copy.
run "$check/after-run" "$check/again.txt" "$check/after-again" ||
  { echo "FAILED: the second run ended with status $?" >&2; exit 1; }
if [ -s "$check/again.txt" ]; then
  echo "FAILED: the second run with policy 1 copied:" >&2
  cat "$check/again.txt" >&2
  exit 1
fi
# 4. A folder below the destination replaced by a link (Wine shows it as a
# reparse point) to a folder holding the same name, newer: the question "how
# old is the target" is not answered through the link, so the copy fails as a
# write through it would, never passing for current. Nothing is written there.
linked="$check/linked"
cp -a "$check/after-run" "$linked"
korean="$linked/e/Backup/ImageDir/CDrive/Users/me/사진"
mkdir -p "$linked/e/Backup/Elsewhere"
echo "kept" >"$linked/e/Backup/Elsewhere/여름.jpg"
touch -d @1900000000 "$linked/e/Backup/Elsewhere/여름.jpg"
rm -rf "$korean"
ln -s ../../../../Elsewhere "$korean"
run "$linked" "$check/linked.txt" "$check/after-linked"
status=$?
failed='E:\Backup\ImageDir\CDrive\Users\me\사진\여름.jpg :コピー失敗!!'
if [ "$status" != 1 ] || [ "$(cat "$check/linked.txt")" != "$failed" ]; then
  echo "FAILED: through a link below the destination: status $status, lines:" >&2
  cat "$check/linked.txt" >&2
  exit 1
fi
if [ "$(cat "$check/after-linked/e/Backup/Elsewhere/여름.jpg")" != "kept" ]; then
  echo "FAILED: a copy was written through the link" >&2
  exit 1
fi
# 5. On a console (a terminal, so that Wine makes one): every name shows as it
# is, whatever the code page. Wine's console shows a character beyond the
# basic plane (the emoji) as two stand-ins on its terminal; every other name
# must be there whole.
"$runner" --tty --lang "$lang" --setup "cp -a '$check/tree/c/.' c/ && cp -a '$check/tree/e/.' e/" \
  "$workdir" "$cli" --ini 'C:\Pikorem.Ini' --dry-run >"$check/console.raw" ||
  { echo "FAILED: the run on a console ended with status $?" >&2; exit 1; }
python3 - "$check/console.raw" <<'PYEOF' || exit 1
import re, sys
shown = open(sys.argv[1], "rb").read().decode("utf-8", "replace")
shown = re.sub(r"\x1b\[[0-9;?]*[A-Za-z]|\r|\n", "", shown)
names = ["café.jpg", "cafe.jpg", "Straße.jpg", "한국.jpg", "简体.jpg", "ソ表.jpg", "폴더\\a.gif",
         "사진\\여름.jpg", "n" * 251 + ".jpg"]
missing = [name for name in names if name not in shown]
if missing:
    sys.exit("FAILED: not shown on the console: %s" % ", ".join(missing))
PYEOF
echo "backup checked in $codepage: $copies files found, copied and compared, none again, none through a link; shown on a console"
