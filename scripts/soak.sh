#!/usr/bin/env bash
# Runs the test suite of a built tree again and again, optionally beside a CPU load, to catch
# faults that show only now and then (a crash at a process's end, a race under load). Reports
# every test process that ended non-zero: the loop, the test's name, how it ended, and its
# backtrace where a core file shows one (else the end of its output). A tool, not part of CI.
#
#   scripts/soak.sh [--build DIR] [--loops N] [--load N] [--jobs N] [--out DIR] [-- ctest options...]
#
#   --build DIR  the built tree whose suite runs (default: build)
#   --loops N    how many runs of the suite (default: 20)
#   --load N     that many busy processes run beside the suite all along (default: 0)
#   --jobs N     tests run in parallel (default: the number of cores)
#   --out DIR    where the logs and core files are kept (default: DIR/soak-<date-time>)
#   options after "--" go to ctest as they are, e.g. -R 'RackGestures\.' for a subset.
#
# Each run is `ctest --output-on-failure` under its own virtual X server, as scripts/test.sh runs
# it; CTest itself moves every test's HOME into the build tree (and the test main below a
# temporary folder). Core files are enabled for the suite's processes only (ulimit -c); the
# system's core pattern is read, never changed: a plain pattern writes into the test's working
# folder, an absolute one into its folder, one piped to systemd-coredump is read back with
# coredumpctl, and with any other handler the backtraces are not available (the output is kept).
# Exit status: 0 when every run passed, 1 when a test failed, 2 on bad arguments.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
loops=20
load=0
jobs=$(nproc 2>/dev/null || echo 2)
out=""
ctest_args=()
while [ $# -gt 0 ]; do
    case "$1" in
        --build) build=$2; shift 2 ;;
        --loops) loops=$2; shift 2 ;;
        --load) load=$2; shift 2 ;;
        --jobs) jobs=$2; shift 2 ;;
        --out) out=$2; shift 2 ;;
        --) shift; ctest_args=("$@"); break ;;
        -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
        *) echo "unknown argument: $1 (see --help)" >&2; exit 2 ;;
    esac
done
for n in "$loops" "$load" "$jobs"; do
    case "$n" in ''|*[!0-9]*) echo "not a number: $n" >&2; exit 2 ;; esac
done
if [ ! -f "$build/CTestTestfile.cmake" ]; then
    echo "no test suite in $build: build it first (scripts/configure.sh $build && cmake --build $build)" >&2
    exit 2
fi
for tool in xvfb-run ctest; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$tool is missing (scripts/deps.sh installs it)" >&2; exit 2; }
done
have_gdb=1
command -v gdb >/dev/null 2>&1 || have_gdb=0

build=$(cd "$build" && pwd)
out=${out:-$build/soak-$(date +%Y%m%d-%H%M%S)}
mkdir -p "$out"
out=$(cd "$out" && pwd)

# Core files: as many as a crash writes, for this shell's children only.
ulimit -c unlimited 2>/dev/null || ulimit -c "$(ulimit -H -c)" 2>/dev/null || true
pattern=$(cat /proc/sys/kernel/core_pattern 2>/dev/null || echo core)
core_mode=files
core_dirs=()
core_glob=""
case "$pattern" in
    '|'*systemd-coredump*)
        if command -v coredumpctl >/dev/null 2>&1; then core_mode=coredumpctl; else core_mode=none; fi ;;
    '|'*) core_mode=none ;;
    /*)
        core_dirs=("$(dirname "$pattern")")
        core_glob=$(basename "$pattern" | sed 's/%[a-zA-Z%]/*/g') ;;
    *)
        # Relative to the crashing process's working folder: the tests' folders, as CTest starts them.
        core_glob=$(basename "$pattern" | sed 's/%[a-zA-Z%]/*/g')
        sub=$(dirname "$pattern")
        while IFS= read -r dir; do
            if [ "$sub" = . ]; then core_dirs+=("$dir"); else core_dirs+=("$dir/$sub"); fi
        done < <(ctest --test-dir "$build" --show-only=json-v1 2>/dev/null \
                     | tr -d '\n' | grep -o '"name" *: *"WORKING_DIRECTORY", *"value" *: *"[^"]*"' \
                     | sed 's/.*"value" *: *"\([^"]*\)"/\1/' | sort -u)
        [ ${#core_dirs[@]} -gt 0 ] || core_dirs=("$build" "$build/tests") ;;
esac
if [ "$core_mode" = files ] && [ "${pattern#*%p}" = "$pattern" ]; then
    if [ "$(cat /proc/sys/kernel/core_uses_pid 2>/dev/null || echo 0)" = 1 ]; then
        core_glob="$core_glob.*" # the kernel appends the process id
    else
        echo "note: core pattern '$pattern' names no process: of two crashes in one folder in one run, only the later's core is kept"
    fi
fi
case "$core_mode" in
    none) echo "note: cores go to '$pattern': not collected here, failures are reported with their output" ;;
    coredumpctl) echo "cores: read back with coredumpctl" ;;
    files) echo "cores: ${core_dirs[*]} ($core_glob)" ;;
esac
[ "$have_gdb" = 1 ] || echo "note: gdb is missing: cores are kept but not read (apt-get install gdb)"

load_pids=()
stop_load() {
    for pid in "${load_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${load_pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    load_pids=()
}
trap stop_load EXIT
trap 'stop_load; exit 130' INT TERM
for ((i = 0; i < load; ++i)); do
    (while :; do :; done) &
    load_pids+=($!)
done

# The backtrace of the crashing thread in a core file, and the test it came from.
read_core() {
    local core=$1 cmdline exe
    cmdline=$(gdb -batch -q -c "$core" 2>/dev/null | sed -n "s/^Core was generated by \`\(.*\)'\.\$/\1/p" | head -n 1)
    exe=${cmdline%% *}
    echo "    core: $core"
    echo "    process: $cmdline"
    if [ -n "$exe" ] && [ -x "$exe" ]; then
        # gdb shows the crashing frame once on loading the core, then again in the backtrace.
        gdb -batch -q -ex 'bt 40' "$exe" "$core" 2>/dev/null | grep '^#' | awk '!seen[$0]++' | sed 's/^/    /' || true
    fi
}

# The output CTest printed for one test (its result line up to the next test's).
output_of() {
    local log=$1 name=$2
    awk -v name="$name" '
        /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / { inside = ($4 == name); if (inside) next }
        /^[0-9]+% tests passed/ { inside = 0 }
        inside { print }' "$log"
}

failures=0
failed_loops=0
report="$out/report.txt"
: > "$report"
for ((loop = 1; loop <= loops; ++loop)); do
    log="$out/run-$loop.log"
    marker="$out/.start-$loop"
    touch "$marker"
    since=$(date +%s)
    status=0
    xvfb-run -a -s "-screen 0 2560x1600x24 -noreset" \
        ctest --test-dir "$build" --output-on-failure -j "$jobs" "${ctest_args[@]}" > "$log" 2>&1 || status=$?
    summary=$(grep -E '^[0-9]+% tests passed' "$log" || echo "no summary (ctest status $status)")
    echo "run $loop/$loops: $summary"

    # Every test that did not pass: "name|how it ended".
    mapfile -t failed < <(sed -nE 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) \.*\*\*\*(.*[^ ]) +[0-9.]+ sec$/\1|\2/p' "$log")

    # The cores this run left, moved beside the logs.
    cores=()
    if [ "$core_mode" = files ]; then
        k=0
        for dir in "${core_dirs[@]}"; do
            [ -d "$dir" ] || continue
            while IFS= read -r -d '' core; do
                k=$((k + 1))
                mv "$core" "$out/run-$loop.core.$k"
                cores+=("$out/run-$loop.core.$k")
            done < <(find "$dir" -maxdepth 1 -type f -name "$core_glob" -newer "$marker" -print0 2>/dev/null)
        done
    elif [ "$core_mode" = coredumpctl ]; then
        k=0
        while read -r pid; do
            [ -n "$pid" ] || continue
            k=$((k + 1))
            if coredumpctl --no-pager -q dump "$pid" -o "$out/run-$loop.core.$k" >/dev/null 2>&1; then
                cores+=("$out/run-$loop.core.$k")
            fi
        done < <(coredumpctl --no-pager -q --no-legend list --since "@$since" 2>/dev/null | awk '$0 ~ /qx_|ctest|cmake/ { print $5 }')
    fi
    rm -f "$marker"

    if [ "$status" -ne 0 ] || [ ${#failed[@]} -gt 0 ] || [ ${#cores[@]} -gt 0 ]; then
        failed_loops=$((failed_loops + 1))
    fi
    failures=$((failures + ${#failed[@]}))
    {
        for entry in "${failed[@]}"; do
            name=${entry%%|*}
            how=${entry#*|}
            echo "run $loop: $name: $how"
            matched=0
            if [ "$have_gdb" = 1 ]; then
                for core in "${cores[@]}"; do
                    cmdline=$(gdb -batch -q -c "$core" 2>/dev/null | sed -n "s/^Core was generated by \`\(.*\)'\.\$/\1/p" | head -n 1)
                    filter=$(printf '%s' "$cmdline" | sed -n 's/.*--gtest_filter=\([^ ]*\).*/\1/p')
                    # The kernel keeps the first 80 characters of a command line: a cut filter
                    # still names its test's start.
                    if [ -n "$filter" ] && [ "${name#"$filter"}" != "$name" ]; then
                        read_core "$core"
                        matched=1
                    fi
                done
            fi
            if [ "$matched" = 0 ]; then
                echo "    (no core of it) the end of its output:"
                output_of "$log" "$name" | tail -n 25 | sed 's/^/    /'
            fi
        done
        # Cores of processes no failed test names (a test's own child processes, for one).
        if [ "$have_gdb" = 1 ]; then
            for core in "${cores[@]}"; do
                cmdline=$(gdb -batch -q -c "$core" 2>/dev/null | sed -n "s/^Core was generated by \`\(.*\)'\.\$/\1/p" | head -n 1)
                filter=$(printf '%s' "$cmdline" | sed -n 's/.*--gtest_filter=\([^ ]*\).*/\1/p')
                named=0
                for entry in "${failed[@]}"; do
                    name=${entry%%|*}
                    if [ -n "$filter" ] && [ "${name#"$filter"}" != "$name" ]; then named=1; fi
                done
                if [ "$named" = 0 ]; then
                    echo "run $loop: a core of another process"
                    read_core "$core"
                fi
            done
        elif [ ${#cores[@]} -gt 0 ]; then
            echo "run $loop: cores kept: ${cores[*]}"
        fi
    } | tee -a "$report"
done
stop_load

echo
echo "$((loops - failed_loops)) of $loops runs passed; $failures failing test processes (report: $report, logs: $out)"
[ "$failed_loops" -eq 0 ]
