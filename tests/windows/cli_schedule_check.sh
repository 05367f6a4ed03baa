#!/usr/bin/env bash
# pikorem-cli.exe --schedule-install under Wine registers a task through the
# Task Scheduler's COM interface; the task is read back from the prefix's task
# folder and its settings checked, then --schedule-show finds it and
# --schedule-remove takes it away. Two portable copies get two tasks. Wine
# stores the task's settings but not its triggers and actions (the native test
# of the task's XML compares those in full).
#
#   cli_schedule_check.sh RUNNER LANG WORKDIR PIKOREM_CLI_EXE
set -u
runner=$1 lang=$2 workdir=$(realpath -m "$3") cli=$4
tasks="$workdir/prefix/drive_c/windows/system32/tasks"
check="$workdir/cli-schedule-check"
rm -rf "$check"
mkdir -p "$check"

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# Two portable copies, each with its settings file beside it.
cat >"$check/setup.sh" <<EOF
set -e
for copy in One Two; do
  mkdir -p "c/\$copy"
  cp '$cli' "c/\$copy/pikorem-cli.exe"
  printf '[Dest]\r\nDir=E:\\\\\r\n[Schedule]\r\nDays=Mon,Fri\r\nTime=09:05\r\nOnDrive=On\r\n' >"c/\$copy/Pikorem.Ini"
done
printf '[Schedule]\r\nDays=Mon\r\nTime=25:00\r\n' >c/Bad.Ini
printf '[Schedule]\r\nDays=Mon\r\nTime=10:00\r\n' >c/Other.Ini
EOF

# Runs the copy $1 with the rest as its arguments; its output in $check/out.lf.
run() {
  local copy=$1
  shift
  "$runner" --lang "$lang" --setup ". '$check/setup.sh'" "$workdir" "C:\\$copy\\pikorem-cli.exe" \
    "$@" >"$check/out.txt" 2>"$check/err.txt"
  status=$?
  tr -d '\r' <"$check/out.txt" >"$check/out.lf"
  cat "$check/out.lf"
}

# The task's file in the prefix, found by the settings file it describes.
task_of() {
  grep -l -F "$1" "$tasks"/Pikorem-* 2>/dev/null | head -n 1
}

rm -f "$tasks"/Pikorem-*
run One --schedule-install
[ "$status" = 0 ] || fail "--schedule-install ended with status $status: $(cat "$check/err.txt")"
grep -q 'Pikorem-[0-9a-f]\{16\}$' "$check/out.lf" || fail "--schedule-install did not say what it registered"
one=$(task_of 'C:\One\Pikorem.Ini')
[ -n "$one" ] || fail "no task for C:\\One\\Pikorem.Ini in $tasks"
grep -q "$(basename "$one")\$" "$check/out.lf" || fail "the task registered is not $(basename "$one")"
for setting in '<MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>' \
  '<DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries>' \
  '<StopIfGoingOnBatteries>false</StopIfGoingOnBatteries>' \
  '<StartWhenAvailable>true</StartWhenAvailable>' \
  '<ExecutionTimeLimit>PT0S</ExecutionTimeLimit>' \
  '<Enabled>true</Enabled>'; do
  grep -q -F "$setting" "$one" || fail "the task does not hold $setting: $(cat "$one")"
done

# Installed again: changed in place, not a second task.
run One --schedule-install
[ "$status" = 0 ] || fail "a second --schedule-install ended with status $status"
[ "$(ls "$tasks" | grep -c '^Pikorem-')" = 1 ] || fail "a second install made a second task"

# The other copy: a task of its own.
run Two --schedule-install
[ "$status" = 0 ] || fail "--schedule-install of the second copy ended with status $status"
two=$(task_of 'C:\Two\Pikorem.Ini')
{ [ -n "$two" ] && [ "$two" != "$one" ]; } || fail "the second copy did not get a task of its own"

# A refused value installs nothing and says which.
run One --ini 'C:\Bad.Ini' --schedule-install
[ "$status" = 2 ] || fail "a refused schedule ended with status $status"
grep -q 'Time=25:00' "$check/err.txt" || fail "the refusal does not name Time=25:00"

# Pikorem.exe /auto reads the settings file beside it, and no other.
run One --ini 'C:\Other.Ini' --schedule-install
[ "$status" = 2 ] || fail "a task for another settings file ended with status $status"
[ "$(ls "$tasks" | grep -c '^Pikorem-')" = 2 ] || fail "a task for another settings file was made"

run One --schedule-show
[ "$status" = 0 ] || fail "--schedule-show ended with status $status"
grep -q "$(basename "$one")" "$check/out.lf" || fail "--schedule-show does not show the task"

run One --schedule-remove
[ "$status" = 0 ] || fail "--schedule-remove ended with status $status"
[ ! -e "$one" ] || fail "--schedule-remove left $one"
[ -e "$two" ] || fail "--schedule-remove took the other copy's task"
run Two --schedule-remove
[ ! -e "$two" ] || fail "--schedule-remove left $two"
run One --schedule-remove
[ "$status" = 0 ] || fail "removing what is not there ended with status $status"
echo "schedule checked: a task per settings file, registered, read back and removed"
