#!/usr/bin/env bash
# Compiles the parts of netsurf's browser core that the HTML views use into
# one static library, <prefix>/lib/libnetsurfcore.a. Called by deps.sh:
#   build-core.sh <netsurf source> <prefix with the libraries> <object folder> <libjpeg prefix> <libpng prefix>
set -euo pipefail
ns=$1; pre=$2; obj=$3; jpeg=$4; png=$5
mkdir -p "$obj/gen/curl"
# fetch.c names the curl fetcher's header even when curl is left out
echo "typedef void CURLM;" >"$obj/gen/curl/curl.h"
perl "$ns/utils/git-testament.pl" "$ns" "$obj/gen/testament.h" >/dev/null
srcs=(
 content/content.c content/content_factory.c content/dirlist.c content/fetch.c content/hlcache.c
 content/llcache.c content/mimesniff.c content/textsearch.c content/urldb.c content/no_backing_store.c
 content/fetchers/data.c content/fetchers/about.c content/fetchers/resource.c
 content/handlers/css/{css,dump,internal,hints,select,utils}.c
 content/handlers/html/{box_construct,box_inspect,box_manipulate,box_normalise,box_special,box_textarea,css,css_fetcher,dom_event,font,form,forms,html,imagemap,interaction,layout,object,redraw,redraw_border,script,table,textselection}.c
 content/handlers/javascript/none/none.c content/handlers/javascript/fetcher.c
 content/handlers/text/textplain.c
 content/handlers/image/{image,image_cache,bmp,gif,ico,jpeg,png}.c
 utils/{bloom,corestrings,file,filename,filepath,hashmap,hashtable,idna,libdom,log,messages,nscolour,nsoption,punycode,ssl_certs,talloc,time,url,useragent,utf8,utils}.c
 utils/http/{challenge,generics,primitives,parameter,cache-control,content-disposition,content-type,strict-transport-security,www-authenticate}.c
 utils/nsurl/{nsurl,parse}.c
 desktop/{cookie_manager,knockout,hotlist,mouse,plot_style,print,search,searchweb,scrollbar,textarea,version,system_colour,local_history,global_history,treeview,page-info}.c
 desktop/{browser,browser_window,browser_history,download,frames,netsurf,cw_helper,save_text,save_pdf,selection,textinput,gui_factory}.c
)
flags=(-std=c99 -O2 -w -DNDEBUG -DUTF8PROC_STATIC -U__STRICT_ANSI__ -mwin32 -Dnswin32
 -DWINVER=0x0501 -D_WIN32_WINNT=0x0501 -DWITH_BMP -DWITH_GIF -DWITH_JPEG -DWITH_PNG -DWITH_UTF8PROC -DWITH_NSLOG
 -DNETSURF_UA_FORMAT_STRING='"NetSurf/%d.%d (%s)"' -DNETSURF_HOMEPAGE='"about:blank"'
 -DNETSURF_LOG_LEVEL=WARNING -DNETSURF_BUILTIN_LOG_FILTER='"(level:WARNING)"'
 -DNETSURF_BUILTIN_VERBOSE_FILTER='"(level:WARNING)"' -DSTMTEXPR=1
 -I"$ns" -I"$ns/include" -I"$ns/content/handlers" -I"$ns/frontends" -I"$obj/gen" -I"$pre/include" -I"$jpeg/include" -I"$png/include")
printf '%s\n' "${flags[@]}" | sed 's/["\\]/\\&/g; s/.*/"&"/' > "$obj/flags.rsp"
objs=()
for s in "${srcs[@]}"; do
    objs+=("$obj/$(echo "$s" | tr / _ | sed 's/\.c$/.o/')")
done
for i in "${!srcs[@]}"; do
    printf '%s\n%s\n' "$ns/${srcs[$i]}" "${objs[$i]}"
done | xargs -d '\n' -n 2 -P "$(nproc)" sh -c 'i686-w64-mingw32-gcc-posix @"$0" -c "$1" -o "$2"' "$obj/flags.rsp"
rm -f "$pre/lib/libnetsurfcore.a"
i686-w64-mingw32-ar rcs "$pre/lib/libnetsurfcore.a" "${objs[@]}"
