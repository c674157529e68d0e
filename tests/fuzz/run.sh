#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (apart from the gcc build) into build/fuzz/ and runs each for a
# short while: FUZZ_SECONDS (default 10). New inputs go to build/fuzz/corpus/; the seeds here stay as they are.
# Usage: tests/fuzz/run.sh [TARGET...]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$root/build/fuzz
seconds=${FUZZ_SECONDS:-10}
mkdir -p "$out"

declare -A sources=(
    [line_reader]="tests/fuzz/LineReaderFuzz.cpp framework/settings/LineFormat.cpp framework/utils/ValueScrambler.cpp
                   engine/io/FileUtils.cpp engine/core/Log.cpp"
    [variables]="tests/fuzz/VariablesFuzz.cpp framework/settings/SettingsLookup.cpp framework/utils/ValueScrambler.cpp
                 engine/core/Log.cpp"
    [value_scrambler]="tests/fuzz/ValueScramblerFuzz.cpp framework/utils/ValueScrambler.cpp engine/core/Log.cpp"
    [dictionary_scrambler]="tests/fuzz/DictionaryScramblerFuzz.cpp framework/utils/QVNDecoderAndEncoder.cpp
                            engine/core/Value.cpp engine/core/Clock.cpp"
    [property_list]="tests/fuzz/PropertyListFuzz.cpp engine/io/PropertyList.cpp engine/io/FileUtils.cpp
                     engine/core/Value.cpp engine/core/Log.cpp"
)
targets=("$@")
((${#targets[@]})) || targets=(line_reader variables value_scrambler dictionary_scrambler property_list)

for target in "${targets[@]}"; do
    [[ -n ${sources[$target]:-} ]] || { echo "no fuzz target $target" >&2; exit 2; }
    files=()
    for source in ${sources[$target]}; do files+=("$root/$source"); done
    binary=$out/$target
    # Rebuilt only when a source or this script changed.
    if [[ ! -x $binary ]] || [[ -n $(find "${files[@]}" "$0" -newer "$binary" 2>/dev/null) ]]; then
        echo "fuzz: building $target" >&2
        clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
            -I"$root" "${files[@]}" -lfmt -lpugixml -o "$binary" >&2
    fi
    mkdir -p "$out/corpus/$target"
    echo "fuzz: running $target for ${seconds}s" >&2
    (cd "$out" && "$binary" -max_total_time="$seconds" -print_final_stats=0 \
        "$out/corpus/$target" "$root/tests/fuzz/corpus/$target" 2>"$out/$target.log") ||
        { tail -n 40 "$out/$target.log" >&2; echo "fuzz: $target failed" >&2; exit 1; }
done
