#!/bin/sh
# tests/package/setup_command_test.sh [--locale NAME]... PACKAGE...: the command
# that tools/setup.sh prints for a user without root, with everything counted
# missing, run as root as that user would paste it. On a machine that has
# everything it must succeed and change nothing: /etc/locale.gen stays as it
# was, and nothing is missing afterwards. Needs root; skipped otherwise.
set -eu

if [ "$(id -u)" != 0 ]; then
  echo "set-up command test: skipped (needs root)"
  exit 0
fi
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
cp "$here/../../tools/setup.sh" "$work/setup.sh"
[ ! -f /etc/locale.gen ] || cp /etc/locale.gen "$work/locale.gen"

status=0
setpriv --reuid=nobody --regid=nogroup --clear-groups \
  sh "$work/setup.sh" --all "$@" >"$work/printed" || status=$?
[ "$status" = 1 ] || { cat "$work/printed"; echo "setup.sh as nobody: status $status" >&2; exit 1; }
sed -n 's/^  //p' "$work/printed" >"$work/command"
if [ "$(wc -l <"$work/command")" != 1 ]; then
  cat "$work/printed"
  echo "set-up command test: FAILED: not one command" >&2
  exit 1
fi
echo "set-up command test: running $(cat "$work/command")"
sh -c "$(cat "$work/command")" >"$work/log" 2>&1 || {
  cat "$work/log"
  echo "set-up command test: FAILED: the printed command failed" >&2
  exit 1
}
if [ -f "$work/locale.gen" ] && ! cmp -s /etc/locale.gen "$work/locale.gen"; then
  diff "$work/locale.gen" /etc/locale.gen || true
  echo "set-up command test: FAILED: /etc/locale.gen changed" >&2
  exit 1
fi
sh "$work/setup.sh" "$@" || { echo "set-up command test: FAILED: still missing" >&2; exit 1; }
echo "set-up command test: passed"
