#!/usr/bin/env bash
# Runs the release game as players run it, headless, through release-smoke.txt (the menu, every kitchen, the
# table): it fails when the game exits with an error, logs an error line ("E/..."), or misses a place the script
# goes to.
set -euo pipefail
game=$(realpath "$1")
script=$(realpath "$(dirname "$0")/release-smoke.txt")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
(cd "$work" && "$game" --headless --data-dir "$work/data" --pictures-dir "$work/pictures" --script "$script") \
    >"$work/log" 2>&1 || status=$?
failed=0
if [[ $status -ne 0 ]]; then
    echo "release smoke run: the game exited with $status" >&2
    failed=1
fi
if grep -q '^E/' "$work/log"; then
    echo "release smoke run: errors were logged:" >&2
    grep '^E/' "$work/log" | sed 's/^/  /' >&2
    failed=1
fi
# Each dump's running layer, as the script expects it.
for place in 0-menu:MainScene 1-turkey:TurkeyScene 2-pie:PaiScene 3-cake:CateScene 4-juice:JuiceScene \
    5-table:EatScene 6-menu:MainScene; do
    dump="$work/out/${place%%:*}.json"
    if ! grep -q "\"class\": \"${place#*:}\"" "$dump" 2>/dev/null; then
        echo "release smoke run: ${place%%:*} does not show ${place#*:}" >&2
        failed=1
    fi
done
if [[ $failed -ne 0 ]]; then
    echo "release smoke run log:" >&2
    sed 's/^/  /' "$work/log" >&2
    exit 1
fi
echo "release smoke run: every place reached, no error logged"
