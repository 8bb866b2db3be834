#!/bin/sh
# Checks the summary table of tools/bench.sh (bench/BenchSummary.awk) on a
# fixture of rows from an emulated run: twins in order, quality rows shown
# once, the rows with a native twin (real-time and ratio rows alike) judged
# natively, the emulation factor, a failed reference kept. Prints the
# difference and fails when the table is not the expected one.
here=$(dirname "$0")
awk -F'|' -v emulated=1 -f "$here/../../BenchSummary.awk" "$here/rows.txt" |
    diff -u "$here/expected.txt" - || {
    echo "the benchmark summary table is not the expected one (above: expected, then made)" >&2
    exit 1
}
