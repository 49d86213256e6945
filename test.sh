#!/usr/bin/env bash
# Sets up, builds and runs every test (under AddressSanitizer and UndefinedBehaviorSanitizer), runs each fuzz
# target for a few seconds, builds the release preset (the game as players run it, and the benchmarks) and
# smoke-runs that game headless through a script, then checks the formatting of the tracked sources. With
# CI=true, compiler warnings are errors.
set -euo pipefail
cd "$(dirname "$0")"

# Each step's wall time, printed at the end: where a slow CI run spent it.
timings=()
timed() {
    local name=$1 start=$SECONDS status=0
    shift
    "$@" || status=$?
    timings+=("$name $((SECONDS - start)) s")
    return "$status"
}

timed setup tools/setup.sh
timed configure cmake --preset test
timed build cmake --build --preset test

failed=0
# The test preset runs Mesa's software rasteriser on the calling thread (the same pixels whatever the core count)
# and keeps the leak checker from tracking dynamic TLS: with Mesa's libraries loaded it can be handed a bogus
# block and its stop-the-world tracer crashes at exit after the test passed ("Tracer caught signal 11").
timed ctest ctest --preset test -j "$(nproc)" || failed=1

# Every reader of outside data under libFuzzer for a few seconds each (clang; build/fuzz). Longer runs:
# tests/fuzz/run.sh SECONDS [TARGET...].
timed fuzz tests/fuzz/run.sh 5 || failed=1

# What players run: the optimised build, which the tests never compile, through the menu, every kitchen and the
# table; any logged error fails it.
release_build() { cmake --preset release >/dev/null && cmake --build --preset release; }
if timed release-build release_build; then
    timed smoke tests/smoke/release-smoke.sh build/release/velmora || failed=1
else
    failed=1
fi

# Generated files live in the build tree and nothing third-party is vendored, so every tracked source is ours.
git rev-parse --git-dir >/dev/null
mapfile -d '' sources < <(git ls-files -z -- '*.h' '*.hpp' '*.cpp')
present=()
for file in "${sources[@]}"; do
    if [[ -f $file ]]; then
        present+=("$file")
    fi
done
# One line per file that needs formatting, rather than one per offending line.
format_start=$SECONDS
if ! report=$(printf '%s\0' "${present[@]}" | xargs -0 -r clang-format --dry-run --Werror 2>&1); then
    unformatted=$(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' <<<"$report" | sort -u)
    echo "format check: these files need 'clang-format -i':" >&2
    echo "${unformatted:-$report}" | sed 's/^/  /' >&2
    failed=1
fi
timings+=("format $((SECONDS - format_start)) s")

printf -v summary '%s, ' "${timings[@]}"
echo "test.sh: ${summary%, }"
exit "$failed"
