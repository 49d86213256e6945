#!/usr/bin/env bash
# Sets up, builds and runs every test (under AddressSanitizer and UndefinedBehaviorSanitizer), then checks the
# formatting of the tracked sources. With CI=true, compiler warnings are errors.
set -euo pipefail
cd "$(dirname "$0")"

tools/setup.sh
cmake --preset test
cmake --build --preset test

failed=0
ctest --preset test -j "$(nproc)" || failed=1

# Generated files live in the build tree and nothing third-party is vendored, so every tracked source is ours.
git rev-parse --git-dir >/dev/null
mapfile -d '' sources < <(git ls-files -z -- '*.h' '*.hpp' '*.cpp')
present=()
for file in "${sources[@]}"; do
    if [[ -f $file ]]; then
        present+=("$file")
    fi
done
if ! printf '%s\0' "${present[@]}" | xargs -0 -r clang-format --dry-run --Werror; then
    echo "format check: the files above need 'clang-format -i'" >&2
    failed=1
fi

exit "$failed"
