#!/usr/bin/env bash
# The run history of pikorem-cli.exe under Wine: two runs on one settings file
# in a folder with a Japanese name (CP932; an ASCII one in CP1252) each add a
# whole record and keep their log beside it, and --history prints both.
#
#   cli_history_check.sh RUNNER LANG CODEPAGE WORKDIR PIKOREM_CLI_EXE
set -u
runner=$1 lang=$2 codepage=$3 workdir=$(realpath -m "$4") cli=$(realpath "$5")
sandbox="$workdir/sandbox"
check="$workdir/cli-history-$codepage"
rm -rf "$check"
mkdir -p "$check"

folder=Photos
[ "$codepage" = cp932 ] && folder=写真の控え
exe="Z:${cli//\//\\}"
# The settings and the batch file of the runs in the system's code page, as
# an older copy and cmd write and read them.
cat >"$check/setup.sh" <<EOF
set -e
mkdir -p "c/$folder/Data" e/Backup
printf 'one' >"c/$folder/Data/a.jpg"
printf '[Source]\r\nImage=On\r\nDir=C:\\\\$folder\\\\Data\r\n[Dest]\r\nDir=E:\\\\Backup\r\nSame=3\r\n' |
  iconv -f UTF-8 -t "$codepage" >"c/$folder/Pikorem.Ini"
printf '@echo off\r\n"%s" --ini "C:\\\\$folder\\\\Pikorem.Ini" >C:\\\\run1.txt 2>&1\r\n"%s" --ini "C:\\\\$folder\\\\Pikorem.Ini" >C:\\\\run2.txt 2>&1\r\n"%s" --ini "C:\\\\$folder\\\\Pikorem.Ini" --history >C:\\\\history.txt 2>&1\r\n' '$exe' '$exe' '$exe' |
  iconv -f UTF-8 -t "$codepage" >c/runs.bat
EOF

"$runner" --lang "$lang" --setup ". '$check/setup.sh'" "$workdir" cmd /c 'C:\runs.bat'
status=$?
if [ "$status" != 0 ]; then
  echo "FAILED: the runs ended with status $status" >&2
  exit 1
fi
history="$sandbox/c/$folder/PikoremHistory"
fail() {
  echo "FAILED: $1" >&2
  for f in runs.bat run1.txt run2.txt history.txt; do
    echo "--- $f" >&2
    cat "$sandbox/c/$f" >&2
  done
  exit 1
}
[ -f "$history/history.txt" ] || fail "no history.txt in $history"
[ "$(wc -l <"$history/history.txt")" = 2 ] || fail "history.txt does not hold two lines"
[ "$(grep -c $'\tconsole\tdone\texit=0\t.*\tcopied=1\t' "$history/history.txt")" = 2 ] ||
  fail "the records are not two clean console runs: $(cat "$history/history.txt")"
[ "$(ls "$history"/*-done*.log | wc -l)" = 2 ] || fail "not two kept logs"
grep -q 'a.jpg :' "$(ls "$history"/*-done*.log | head -n 1)" || fail "a kept log lacks the result line"
[ "$(tr -d '\r' <"$sandbox/c/history.txt" | grep -c 'console')" = 2 ] ||
  fail "--history did not print two runs"
echo "the run history under Wine ($codepage): two records, two logs, --history"
