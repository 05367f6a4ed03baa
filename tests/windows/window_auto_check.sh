#!/usr/bin/env bash
# Pikorem.exe /auto under Wine, as the Task Scheduler's task starts it: with no
# schedule, or its destination missing, it ends at once with 0 and writes
# nothing; with a run due it runs the saved settings, records the run as the
# schedule's, closes, and leaves the files and the kept log that
# pikorem-cli.exe --scheduled leaves (in Japanese, CP932, where both programs
# speak the same language).
#
#   window_auto_check.sh RUNNER LANG WORKDIR PIKOREM_EXE PIKOREM_CLI_EXE
set -u
runner=$1 lang=$2 workdir=$(realpath -m "$3") window=$4 cli=$5
sandbox="$workdir/sandbox"
check="$workdir/window-auto-check"
rm -rf "$check"
mkdir -p "$check"

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# $1: the [Schedule] and [Dest] lines of the settings file. The history holds
# a backup ten days old: the window's question about it at start is not asked
# when the schedule starts it.
old=$(date -u -d '10 days ago' +%Y-%m-%dT%H:%M:%SZ)
setup() {
  cat >"$check/setup.sh" <<SETUP
set -e
mkdir -p c/Tools/PikoremHistory
printf '%s\t%s\twindow\tdone\texit=0\n' $old $old >c/Tools/PikoremHistory/history.txt
mkdir -p c/Tools c/Data/Sub e/Backup
cp '$window' c/Tools/Pikorem.exe
cp '$cli' c/Tools/pikorem-cli.exe
printf 'one' >c/Data/a.jpg
printf 'two' >c/Data/Sub/b.JPG
printf '[Source]\r\nImage=On\r\nDir=C:\\\\Data\r\n[Dest]\r\nSame=3\r\n$1' >c/Tools/Pikorem.Ini
SETUP
}

# Runs program $1 (in C:\Tools) with the rest as its arguments.
run() {
  local program=$1
  shift
  timeout 120 "$runner" --display --lang "$lang" --setup ". '$check/setup.sh'" "$workdir" \
    "C:\\Tools\\$program" "$@" >"$check/out.txt" 2>"$check/err.txt"
  status=$?
}

history_of() {
  cat "$sandbox/c/Tools/PikoremHistory/history.txt" 2>/dev/null
}

# No schedule: nothing opens, nothing is written.
setup 'Dir=E:\\\\Backup\r\n'
run Pikorem.exe /auto
[ "$status" = 0 ] || fail "without a schedule /auto ended with status $status"
[ -z "$(ls -A "$sandbox/e/Backup")" ] || fail "without a schedule /auto wrote into the destination"
[ "$(ls -A "$sandbox/c/Tools/PikoremHistory")" = history.txt ] &&
  [ "$(wc -l <"$sandbox/c/Tools/PikoremHistory/history.txt")" = 1 ] ||
  fail "without a schedule /auto wrote into the history"

# Due, its destination missing: the same.
setup 'Dir=E:\\\\Gone\r\n[Schedule]\r\nDays=Daily\r\nTime=00:00\r\n'
run Pikorem.exe /auto
[ "$status" = 0 ] || fail "with the destination missing /auto ended with status $status"
[ ! -e "$sandbox/e/Gone" ] || fail "with the destination missing /auto made it"
[ "$(wc -l <"$sandbox/c/Tools/PikoremHistory/history.txt")" = 1 ] ||
  fail "with the destination missing /auto wrote into the history"

# Due: it runs and closes.
setup 'Dir=E:\\\\Backup\r\n[Schedule]\r\nDays=Daily\r\nTime=00:00\r\nOnDrive=Off\r\n'
run Pikorem.exe /auto
[ "$status" = 0 ] || fail "a due /auto ended with status $status: $(cat "$check/err.txt")"
[ "$(cat "$sandbox/e/Backup/ImageDir/CDrive/Data/a.jpg" 2>/dev/null)" = one ] ||
  fail "a due /auto did not copy C:\\Data\\a.jpg"
[ "$(cat "$sandbox/e/Backup/ImageDir/CDrive/Data/Sub/b.JPG" 2>/dev/null)" = two ] ||
  fail "a due /auto did not copy C:\\Data\\Sub\\b.JPG"
history_of | grep -q "	schedule	done" || fail "the run is not recorded as the schedule's: $(history_of)"
window_log=$(ls "$sandbox/c/Tools/PikoremHistory" | grep -v '^history.txt$' | grep -v '^\.' | head -n 1)
[ -n "$window_log" ] || fail "the window's run kept no log"
cp "$sandbox/c/Tools/PikoremHistory/$window_log" "$check/window.log"

# The console runner, asked the same in the same state.
run pikorem-cli.exe --scheduled
[ "$status" = 0 ] || fail "pikorem-cli.exe --scheduled ended with status $status"
cli_log=$(ls "$sandbox/c/Tools/PikoremHistory" | grep -v '^history.txt$' | grep -v '^\.' | head -n 1)
[ -n "$cli_log" ] || fail "the console runner's run kept no log"
cp "$sandbox/c/Tools/PikoremHistory/$cli_log" "$check/cli.log"
# The elapsed time aside.
strip() { LC_ALL=C sed -E 's/[0-9]+(\.[0-9])? [^ ]+\r?$/<time>/' "$1"; }
if ! diff <(strip "$check/window.log") <(strip "$check/cli.log") >&2; then
  fail "the window's kept log differs from the console runner's"
fi
echo "/auto checked: nothing without a schedule or a destination; a due run runs, closes and is recorded"
