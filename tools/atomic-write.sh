# Sourced by the set-up and environment scripts: files that other runs on
# this machine may be reading right now (the emulator's wrapper, a package
# source entry, the sound configuration) are replaced whole or not at all.
#
#   printf '%s\n' "$text" | atomic_write <file> [mode]
#
# Writes standard input to <file> only when its bytes differ from the file's,
# through a finished file in the same folder renamed over it: a reader sees
# the old file or the new one, never a part. Prints nothing; fails when the
# folder cannot be written.
atomic_write() {
    local file=$1 mode=${2:-} tmp
    # The "~" keeps the package manager from naming the unfinished file
    # when it reads a folder of source entries meanwhile.
    tmp=$(mktemp --suffix='~' "$file.new.XXXXXX") || return 1
    if ! cat > "$tmp"; then
        rm -f "$tmp"
        return 1
    fi
    if [ -f "$file" ] && cmp -s "$tmp" "$file" &&
        { [ -z "$mode" ] || [ "$(stat -c %a "$file")" = "$mode" ]; }; then
        rm -f "$tmp"
        return 0
    fi
    # mktemp makes the file private; a file others read gets the usual mode.
    chmod "${mode:-644}" "$tmp" && mv -f "$tmp" "$file" || { rm -f "$tmp"; return 1; }
}
