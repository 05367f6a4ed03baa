#!/bin/sh
# bench/run.sh [N] [--memory | --memory-only]: pikorem-cli beside cp, rsync and find.
exec python3 "$(dirname "$0")/bench.py" "$@"
