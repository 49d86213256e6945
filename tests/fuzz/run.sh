#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer and UndefinedBehaviorSanitizer) in build/fuzz and runs
# each for SECONDS (5 by default), on a working corpus in build/fuzz/corpus/<target> seeded from the committed
# seeds in tests/fuzz/corpus/<target>/ and from the generated content (atlases, animation definitions, layouts,
# pictures), as many targets at once as there are processors. A crash, leak, hang or broken property stops its
# target with libFuzzer's report, keeps the input in build/fuzz/findings/<target>/ and makes the script exit 1.
# One summary line per target at the end.
#
#   tests/fuzz/run.sh                     # every target, 5 s each (what ./test.sh runs)
#   tests/fuzz/run.sh 600                 # ten minutes each
#   tests/fuzz/run.sh 600 atlas_fuzzer    # one target
#   build/fuzz/tests/fuzz/atlas_fuzzer build/fuzz/findings/atlas_fuzzer/crash-...   # replay a finding
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds=${1:-5}
shift || true
all=(layout_fuzzer png_fuzzer atlas_fuzzer animation_fuzzer settings_fuzzer script_fuzzer)
targets=("${@:-${all[@]}}")
build=build/fuzz

# Line tables only: a finding's stack trace still names file and line, and the compiler writes far less.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS_DEBUG=-gline-tables-only -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only \
    -DVELMORA_SANITIZE=ON -DVELMORA_FUZZ=ON -DVELMORA_BENCH=OFF >/dev/null
# The generated content of the test build when there is one, else the fuzz tree's own.
assets=build/test/assets
if [[ ! -d $assets ]]; then
    cmake --build "$build" --target content
    assets=$build/assets
fi
cmake --build "$build" --target "${targets[@]}"

# Seeds from the content, per target: what the game really reads.
seed_from_content() {
    local target=$1 dir=$2
    mkdir -p "$dir"
    case $target in
    layout_fuzzer) find "$assets" -name '*.csb' -exec cp {} "$dir" \; ;;
    atlas_fuzzer) find "$assets" -name '*.plist' -exec cp --backup=numbered {} "$dir" \; ;;
    animation_fuzzer) find "$assets" -name '*.xml' -exec cp --backup=numbered {} "$dir" \; ;;
    png_fuzzer)
        # The first 40 small pictures by name, listed whole first: cutting the list short in a pipeline would
        # fail it under pipefail whenever the sort still had names to write after the cut had closed its end.
        local pictures
        mapfile -t pictures < <(find "$assets" -name '*.png' -size -16k | sort)
        ((${#pictures[@]} == 0)) || cp --backup=numbered -t "$dir" "${pictures[@]:0:40}"
        ;;
    esac
}

# Mesa's software rasteriser on the calling thread, and the leak checker kept from tracking dynamic TLS, as
# in the test preset.
export LP_NUM_THREADS=0 ASAN_OPTIONS=intercept_tls_get_addr=0 SDL_AUDIODRIVER=dummy

# One target for SECONDS on one processor; its log and its status (ok or FAILED) land in build/fuzz.
fuzz_target() {
    local target=$1
    local work=$build/corpus/$target seeds=$build/seeds/$target findings=$build/findings/$target/
    # A run that stops before the fuzzer starts shows an empty log, not the last run's.
    : >"$build/$target.log"
    rm -rf "$seeds"
    mkdir -p "$work" "$findings"
    seed_from_content "$target" "$seeds"
    local status=ok
    # No single block of 512 MB or more: the largest picture's pixels are 256 MB, and a library sizing a buffer
    # by a length the input claims is the fault to find (a block that size may never touch enough pages to
    # reach the resident limit).
    if ! "$build/tests/fuzz/$target" -dict="tests/fuzz/$target.dict" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -malloc_limit_mb=512 -print_final_stats=1 -artifact_prefix="$findings" \
        "$work" "tests/fuzz/corpus/$target" "$seeds" >"$build/$target.log" 2>&1; then
        status=FAILED
    fi
    echo "$status" >"$build/$target.status"
}

# Each target is single-threaded: as many run side by side as there are processors, each for its full time.
parallel=$(nproc)
for target in "${targets[@]}"; do
    while (($(jobs -rp | wc -l) >= parallel)); do
        wait -n || true
    done
    rm -f "$build/$target.status"
    fuzz_target "$target" &
done
wait

failed=0
summary=()
for target in "${targets[@]}"; do
    log=$build/$target.log
    status=$(cat "$build/$target.status" 2>/dev/null || echo FAILED)
    if [[ $status != ok ]]; then
        failed=1
        echo "fuzz: $target:" >&2
        tail -n 40 "$log" >&2
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    summary+=("$(printf '%-18s %6s s %10s runs  corpus %5s  %s' "$target" "$seconds" "${runs:-?}" \
        "$(find "$build/corpus/$target" -type f | wc -l)" "$status")")
done
printf 'fuzz: %s\n' "${summary[@]}"
exit "$failed"
