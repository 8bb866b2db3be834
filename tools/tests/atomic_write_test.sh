#!/usr/bin/env bash
# Files that set-ups share with other runs on the machine (tools/atomic-write.sh):
# a reader that reads while another set-up replaces the file, again and again,
# finds either the old file or the new one whole, never a part; the same
# bytes again leave the file as it is; nothing is left behind.
set -uo pipefail

. "$(cd "$(dirname "$0")/.." && pwd)/atomic-write.sh"
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

# Two texts of 256 KB, large enough that writing one takes many system calls.
# A writer that rewrites the file in place is seen half written in about one
# read of five here, so fifty replacements catch it with near certainty.
head -c 262144 /dev/zero | tr '\0' a > "$work/a"
head -c 262144 /dev/zero | tr '\0' b > "$work/b"
file=$work/shared
atomic_write "$file" 755 < "$work/a"

# The reader counts every read that is neither text whole.
(
    bad=0 reads=0
    while [ ! -e "$work/stop" ]; do
        cat "$file" > "$work/read" 2>/dev/null || { bad=$((bad + 1)); continue; }
        cmp -s "$work/read" "$work/a" || cmp -s "$work/read" "$work/b" || bad=$((bad + 1))
        reads=$((reads + 1))
    done
    echo "$reads $bad" > "$work/reader"
) &
for i in $(seq 1 50); do
    if [ $((i % 2)) -eq 0 ]; then atomic_write "$file" 755 < "$work/a"; else atomic_write "$file" 755 < "$work/b"; fi
done
touch "$work/stop"
wait
read -r reads bad < "$work/reader"
echo "reads while replacing: $reads, not whole: $bad"
[ "$reads" -gt 0 ] || fail "the reader never read"
[ "$bad" -eq 0 ] || fail "$bad reads found the file missing or half written"
[ "$(stat -c %a "$file")" = 755 ] || fail "the mode is $(stat -c %a "$file"), not 755"

# The same bytes again: the file is not touched (same inode, same time).
before=$(stat -c '%i %y' "$file")
sleep 0.2
atomic_write "$file" 755 < "$work/a"
[ "$(stat -c '%i %y' "$file")" = "$before" ] || fail "unchanged bytes rewrote the file"
# A changed mode alone is set.
atomic_write "$file" 644 < "$work/a"
[ "$(stat -c %a "$file")" = 644 ] || fail "the mode stayed $(stat -c %a "$file")"
left=$(ls "$work" | grep -c '\.new\.' || true)
[ "$left" -eq 0 ] || fail "$left unfinished files left behind"
# A folder that cannot be written fails and leaves the file alone.
if [ "$(id -u)" -ne 0 ]; then
    chmod 555 "$work"
    echo x | atomic_write "$file" && fail "a write into a read-only folder succeeded"
    chmod 755 "$work"
fi

[ $failures -eq 0 ] && echo "every read found a whole file"
exit $((failures > 0))
