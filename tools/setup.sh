#!/bin/sh
# tools/setup.sh: what a build needs on this Debian machine, before anything is
# built (the Makefile calls it first).
#
#   tools/setup.sh [--locale NAME]... [--all] PACKAGE...
#
# Finds the Debian packages that are not installed and the locales that do not
# exist (such as ja_JP.UTF-8). As root it installs and makes them. Any other
# user gets one command to run as root (through sudo where sudo exists) and the
# status 1. --all treats everything as missing, so that the command can be
# tested on a machine that has it all. The command holds no backslashes and
# only adds a line to /etc/locale.gen, so it can be pasted and run again safely.
set -eu

locales=""
all=false
while [ $# -gt 0 ]; do
  case $1 in
    --locale) locales="$locales $2"; shift 2 ;;
    --all) all=true; shift ;;
    --) shift; break ;;
    -*) printf 'tools/setup.sh: unknown option %s\n' "$1" >&2; exit 2 ;;
    *) break ;;
  esac
done

missing_packages=""
for package in "$@"; do
  if $all || ! dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null |
      grep -q '^install ok installed$'; then
    missing_packages="$missing_packages $package"
  fi
done

# `locale -a` names ja_JP.UTF-8 "ja_JP.utf8".
missing_locales=""
for name in $locales; do
  short=$(printf '%s\n' "$name" | sed 's/UTF-8$/utf8/')
  if $all || ! locale -a 2>/dev/null | grep -qixF -e "$name" -e "$short"; then
    missing_locales="$missing_locales $name"
  fi
done

[ -n "$missing_packages$missing_locales" ] || exit 0

command=""
if [ -n "$missing_packages" ]; then
  # --no-upgrade: what is installed already stays as it is.
  command="apt-get update && DEBIAN_FRONTEND=noninteractive"
  command="$command apt-get install -y --no-upgrade$missing_packages"
fi
if [ -n "$missing_locales" ]; then
  for name in $missing_locales; do
    # The line as /etc/locale.gen lists it: "ja_JP.UTF-8 UTF-8".
    line="$name ${name##*.}"
    step="{ grep -qxF \"$line\" /etc/locale.gen || echo \"$line\" >>/etc/locale.gen; }"
    command="${command:+$command && }$step"
  done
  command="$command && locale-gen"
fi

if [ "$(id -u)" = 0 ]; then
  printf 'Setting up:%s%s\n' "$missing_packages" "$missing_locales"
  exec sh -c "$command"
fi

[ -z "$missing_packages" ] || printf 'Missing Debian packages:%s\n' "$missing_packages"
[ -z "$missing_locales" ] || printf 'Missing locales:%s\n' "$missing_locales"
if command -v sudo >/dev/null 2>&1; then
  printf 'Please run this command, then make again:\n\n'
  printf "  sudo sh -c '%s'\n\n" "$command"
else
  printf 'Please run this command as root (for example after su -), then make again:\n\n'
  printf '  %s\n\n' "$command"
fi
exit 1
