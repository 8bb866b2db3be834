#!/usr/bin/env bash
# Cross-builds speexdsp, libjpeg-turbo (its jpeg62 API), libpng and the HTML
# engine of the browser views (netsurf's core and libraries) from Debian's
# source packages into $HALVERN_CACHE/deps/<name>-<version>, once per version.
# The sources are fetched here, never committed.
set -euo pipefail

cache=${HALVERN_CACHE:-/var/cache/halvern}
deps=$cache/deps
mkdir -p "$deps"
here=$(cd "$(dirname "$0")" && pwd)
. "$here/atomic-write.sh"
toolchain=$here/../cmake/toolchain-mingw32.cmake
host=i686-w64-mingw32

have() { ls -d "$deps/$1"-*/.done >/dev/null 2>&1; }
# The HTML engine's build recipe: a new number builds it once more, into a
# folder of its own (netsurf<recipe>-<version>), so that checkouts built
# with an earlier recipe keep theirs. cmake/ThirdParty.cmake names the same
# number.
netsurf_recipe=4
have_netsurf() { grep -qsx "$netsurf_recipe" "$deps/netsurf$netsurf_recipe"-*/.done; }
all_built() { have speexdsp && have libjpeg-turbo && have libpng && have_netsurf; }

if all_built; then
    exit 0
fi

# Two runs at once on one machine: the second waits for the first and then
# finds the libraries built.
exec 9>"$deps/.lock"
flock 9
if all_built; then
    exit 0
fi

# Source entries derived from the machine's own binary entries. Another
# run's package manager may read the folder meanwhile: each entry appears
# whole.
src_list=/etc/apt/sources.list.d/halvern-src.sources
if [ ! -f "$src_list" ]; then
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | atomic_write "$src_list"
    elif [ -f /etc/apt/sources.list ]; then
        grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
            atomic_write /etc/apt/sources.list.d/halvern-src.list
        : | atomic_write "$src_list"
    fi
    apt-get update -qq
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
jobs=$(nproc)

# Downloads the newest version of a source package the archive serves: a
# version the lists name but the archive no longer holds (a security update
# gone from its pool) gives way to the next one the lists name.
download() { # name
    local v
    apt-get source -qq --download-only "$1" >/dev/null 2>&1 && return 0
    for v in $(apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -rV); do
        rm -f ./*
        apt-get source -qq --download-only "$1=$v" >/dev/null 2>&1 && return 0
    done
    return 1
}

fetch() { # name -> prints the unpacked source folder; fails when it cannot
    local name=$1
    mkdir -p "$work/$name"
    # Package lists that went stale since the source entries were added are
    # refreshed once before giving up.
    if ! (cd "$work/$name" && download "$name"); then
        apt-get update -qq >&2
        (cd "$work/$name" && download "$name") >&2 || {
            echo "deps: cannot fetch the $name sources" >&2
            return 1
        }
    fi
    (cd "$work/$name" && dpkg-source -x ./*.dsc src >/dev/null 2>&1) || {
        echo "deps: cannot unpack the $name sources" >&2
        return 1
    }
    echo "$work/$name/src"
}

version_of() { # folder of fetched .dsc -> upstream version
    local dsc
    dsc=$(ls "$1"/../*.dsc | head -n 1)
    basename "$dsc" .dsc | sed 's/^[^_]*_//; s/-[^-]*$//'
}

if ! have speexdsp; then
    echo "deps: building speexdsp"
    src=$(fetch speexdsp)
    ver=$(version_of "$src")
    out=$deps/speexdsp-$ver
    rm -rf "$out"
    (cd "$src" && { [ -x configure ] || autoreconf -fi >/dev/null 2>&1; } \
        && ./configure -q --host=$host --prefix="$out" --enable-static --disable-shared \
               --disable-examples CFLAGS="-O2" >/dev/null \
        && make -s -j"$jobs" >/dev/null 2>&1 && make -s install >/dev/null)
    touch "$out/.done"
fi

if ! have libjpeg-turbo; then
    echo "deps: building libjpeg-turbo"
    src=$(fetch libjpeg-turbo)
    ver=$(version_of "$src")
    out=$deps/libjpeg-turbo-$ver
    rm -rf "$out"
    cmake -S "$src" -B "$work/jpeg-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$out" \
        -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_JPEG8=OFF \
        -DWITH_SIMD=ON -DCMAKE_CROSSCOMPILING_EMULATOR= >/dev/null
    cmake --build "$work/jpeg-build" -j"$jobs" >/dev/null
    cmake --install "$work/jpeg-build" >/dev/null
    touch "$out/.done"
fi

# libpng, for the HTML engine's PNG pictures (zlib from Debian's mingw
# package).
if ! have libpng; then
    echo "deps: building libpng"
    src=$(fetch libpng1.6)
    ver=$(version_of "$src")
    out=$deps/libpng-$ver
    rm -rf "$out"
    cmake -S "$src" -B "$work/png-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$out" -DPNG_SHARED=OFF \
        -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF -DCMAKE_CROSSCOMPILING_EMULATOR= \
        >/dev/null
    cmake --build "$work/png-build" -j"$jobs" >/dev/null
    cmake --install "$work/png-build" >/dev/null
    touch "$out/.done"
fi

# The HTML engine: netsurf's libraries (HTML parser, DOM, CSS, URL, bitmap
# decoders) and the browser core (content, HTML and CSS handlers, layout,
# desktop), without scripting, PDF, SVG, its own front ends or its curl and
# file fetchers: the views supply fetching, drawing and the window. iconv is
# a small layer over the code-page functions (tools/netsurf/iconv.c), JPEG
# and PNG come from the libjpeg-turbo and libpng above, zlib from Debian's
# mingw package.
if ! have_netsurf; then
    echo "deps: building the HTML engine (netsurf, about 3 minutes on 2 cores)"
    src=$(fetch netsurf)
    ver=$(version_of "$src")
    out=$deps/netsurf$netsurf_recipe-$ver
    # our own changes to the engine (tools/netsurf/patches), each a reason
    # for a new recipe number
    for p in "$here"/netsurf/patches/*.patch; do
        patch -s -p1 -d "$src" <"$p" || {
            echo "deps: the engine's patch $(basename "$p") does not apply" >&2
            exit 1
        }
    done
    rm -rf "$out"
    mkdir -p "$out/include" "$out/lib" "$out/share"
    jpeg=$(ls -d "$deps"/libjpeg-turbo-*/ | head -n 1)
    png=$(ls -d "$deps"/libpng-*/ | head -n 1)
    i686-w64-mingw32-gcc-posix -O2 -c "$here/netsurf/iconv.c" -o "$work/iconv.o"
    i686-w64-mingw32-ar rcs "$out/lib/libiconv.a" "$work/iconv.o"
    cp "$here/netsurf/iconv.h" "$out/include/"
    export PKG_CONFIG_PATH=$out/lib/pkgconfig
    make -s -C "$src/buildsystem" install PREFIX="$out" >/dev/null
    for lib in libnslog libwapcaplet libparserutils libhubbub libcss libdom libnsbmp libnsgif \
               libnsutils libutf8proc; do
        CFLAGS="-O2 -I$out/include" PATH="$PATH:$out/bin" make -s -j"$jobs" install -C "$src/$lib" \
            HOST=$host CC=$host-gcc-posix AR=$host-ar PREFIX="$out" Q=@ WARNFLAGS=-w DESTDIR= \
            WITH_EXPAT_BINDING=no >"$work/$lib.log" 2>&1 || {
            tail -n 20 "$work/$lib.log" >&2
            echo "deps: building netsurf's $lib failed" >&2
            exit 1
        }
    done
    bash "$here/netsurf/build-core.sh" "$src/netsurf" "$out" "$work/core" "$jpeg" "$png"
    # the core's headers, as the engine includes them ("desktop/...", "netsurf/...")
    mkdir -p "$out/include/netsurf-core"
    (cd "$src/netsurf" && find content desktop utils include -name '*.h' -print0 |
        xargs -0 cp --parents -t "$out/include/netsurf-core")
    # the option table the core was built with (its Windows set)
    mkdir -p "$out/include/netsurf-core/windows"
    cp "$src/netsurf/frontends/windows/options.h" "$out/include/netsurf-core/windows/"
    cp "$work/core/gen/testament.h" "$out/include/netsurf-core/"
    # the style sheets every page starts from
    cp "$src/netsurf/resources/"{default,quirks,adblock,internal}.css "$out/share/"
    echo "$netsurf_recipe" >"$out/.done"
fi
