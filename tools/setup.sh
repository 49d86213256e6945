#!/usr/bin/env bash
# Installs the Debian packages of tools/debian-packages.txt that are not installed yet; silent when all are.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t wanted < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' tools/debian-packages.txt | grep -v '^$')

# One dpkg-query for the whole list; packages it has never heard of print nothing and count as missing.
declare -A installed=()
while read -r name status; do
    if [[ $status == installed ]]; then
        installed[$name]=1
    fi
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${wanted[@]}" 2>/dev/null || true)

missing=()
for name in "${wanted[@]}"; do
    [[ -n ${installed[$name]:-} ]] || missing+=("$name")
done
if ((${#missing[@]} == 0)); then
    exit 0
fi

if ((EUID == 0)); then
    as_root=()
elif command -v sudo >/dev/null; then
    as_root=(sudo)
else
    echo "setup: missing packages (${missing[*]}); install them as root, or install sudo" >&2
    exit 1
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if ! output=$("${as_root[@]}" apt-get update -q 2>&1 &&
    "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" 2>&1); then
    echo "$output" >&2
    echo "setup: apt-get failed" >&2
    exit 1
fi
