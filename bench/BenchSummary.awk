# The summary table of tools/bench.sh, from its rows file: one line a row,
#   benchmark|run|row|figure|reference|ratio|target|verdict
# where run is "native" for the host-native build's rows and "emulated" (or
# "32-bit" where the 32-bit side runs on the processor) for the others.
# Run with -F'|' and -v emulated=1 when the 32-bit side ran under emulation.
#
# Each native row follows its 32-bit twin. The native run's rows in dB or %
# (speech and echo quality, residual loss: the same arithmetic on either
# processor) are left out. Under emulation a row with a native twin is judged
# natively: the emulator slows the code it runs unevenly (calls, locked and
# vector instructions far more than plain moves) and not the system's own
# work (file writes), so that neither a time nor a ratio it measures says what
# the code does on a processor. The emulated row stays and says so, and the
# table ends with the emulation factor each such row measured.
function show(f) {
    printf "%-18s %-56s %-8s %16s %16s %9s %11s  %s\n", f[1], f[3], f[2], f[4], f[5], f[6], f[7], f[8]
}
{ line[NR] = $0 }
$2 == "native" && $4 !~ / (dB|%)$/ { twin[$1 "|" $3] = $0 }
END {
    split("benchmark|run|row|figure|reference|ratio|target|", head, "|")
    show(head)
    for (i = 1; i <= NR; ++i) {
        n = split(line[i], f, "|")
        if (f[2] == "native")
            continue
        key = f[1] "|" f[3]
        if (emulated && f[2] == "emulated" && (key in twin)) {
            f[8] = "not judged (native is)"
            split(twin[key], g, "|")
            factor[key] = (f[4] + 0 > 0) ? (g[4] + 0) / (f[4] + 0) : 0
            order[++factors] = key
        }
        show(f)
        if (key in twin) {
            split(twin[key], g, "|")
            show(g)
            shown[key] = 1
        }
    }
    for (key in twin)
        if (!(key in shown)) {
            split(twin[key], g, "|")
            show(g)
        }
    if (factors) {
        print ""
        print "emulation factor measured in this run (native figure / emulated figure):"
        for (i = 1; i <= factors; ++i) {
            name = order[i]
            sub(/\|/, ": ", name)
            printf "  %-72s %6.1f\n", name, factor[order[i]]
        }
    }
}
