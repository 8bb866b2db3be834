# speexdsp, libjpeg-turbo and libpng, cross-built by tools/deps.sh into the cache.
set(HALVERN_CACHE "$ENV{HALVERN_CACHE}")
if(NOT HALVERN_CACHE)
    set(HALVERN_CACHE /var/cache/halvern)
endif()

function(halvern_import_dep target dirglob header lib)
    file(GLOB dirs LIST_DIRECTORIES true "${HALVERN_CACHE}/deps/${dirglob}")
    set(found "")
    foreach(d ${dirs})
        if(EXISTS "${d}/.done")
            set(found "${d}")
        endif()
    endforeach()
    if(NOT found)
        message(FATAL_ERROR "${dirglob} is not built: run tools/setup.sh")
    endif()
    add_library(${target} STATIC IMPORTED GLOBAL)
    set_target_properties(${target} PROPERTIES
        IMPORTED_LOCATION "${found}/lib/${lib}"
        INTERFACE_INCLUDE_DIRECTORIES "${found}/include")
    message(STATUS "${target}: ${found}")
endfunction()

halvern_import_dep(speexdsp "speexdsp-*" speex/speex_preprocess.h libspeexdsp.a)
halvern_import_dep(jpeg "libjpeg-turbo-*" jpeglib.h libjpeg.a)
halvern_import_dep(png "libpng-*" png.h libpng16.a)

# The HTML engine of the browser views: netsurf's core and its libraries,
# one link group (they refer to one another). The core's link-following and
# window-opening calls pass through the views' engine (framework/html), which
# reports them to the view first, and so do the loads a page asks for. The build recipe's number (tools/deps.sh)
# names its folder: netsurf<recipe>-<version>.
set(netsurf_recipe 4)
file(GLOB netsurf_dirs LIST_DIRECTORIES true "${HALVERN_CACHE}/deps/netsurf${netsurf_recipe}-*")
set(netsurf_found "")
foreach(d ${netsurf_dirs})
    if(EXISTS "${d}/.done")
        set(netsurf_found "${d}")
    endif()
endforeach()
if(NOT netsurf_found)
    message(FATAL_ERROR "netsurf${netsurf_recipe}-* is not built: run tools/setup.sh")
endif()
message(STATUS "netsurf: ${netsurf_found}")
add_library(netsurf INTERFACE IMPORTED GLOBAL)
set(ns_lib "${netsurf_found}/lib")
# utf8proc's objects carry link directives that export its functions from any
# DLL that links them, beside the DLL's own interface: the link takes a copy
# without them.
set(utf8proc_linked "${CMAKE_BINARY_DIR}/lib/libutf8proc-private.a")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ns_lib}/libutf8proc.a")
# Made again only when the library changed: a new copy relinks every program
# of the engine.
if(NOT EXISTS "${utf8proc_linked}" OR "${ns_lib}/libutf8proc.a" IS_NEWER_THAN "${utf8proc_linked}")
    file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/lib")
    execute_process(
        COMMAND "${CMAKE_OBJCOPY}" --remove-section=.drectve "${ns_lib}/libutf8proc.a" "${utf8proc_linked}"
        RESULT_VARIABLE utf8proc_copied)
    if(NOT utf8proc_copied EQUAL 0)
        message(FATAL_ERROR "could not copy ${ns_lib}/libutf8proc.a without its export directives")
    endif()
endif()
set_target_properties(netsurf PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES
        "${netsurf_found}/include;${netsurf_found}/include/netsurf-core;${netsurf_found}/include/netsurf-core/include;${netsurf_found}/include/netsurf-core/content/handlers"
    INTERFACE_LINK_LIBRARIES
        "-Wl,--start-group;${ns_lib}/libnetsurfcore.a;${ns_lib}/libcss.a;${ns_lib}/libdom.a;${ns_lib}/libhubbub.a;${ns_lib}/libparserutils.a;${ns_lib}/libwapcaplet.a;${ns_lib}/libnsbmp.a;${ns_lib}/libnsgif.a;${ns_lib}/libnsutils.a;${utf8proc_linked};${ns_lib}/libnslog.a;${ns_lib}/libiconv.a;jpeg;png;-Wl,--end-group;z;wininet;ws2_32"
    INTERFACE_LINK_OPTIONS "-Wl,--wrap=browser_window_navigate;-Wl,--wrap=hlcache_handle_retrieve")
set(HALVERN_NETSURF_SHARE "${netsurf_found}/share" CACHE INTERNAL "netsurf's style sheets")
