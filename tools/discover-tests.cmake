# Lists one test program's cases the way ctest would when it loads the build
# folder: runs GoogleTest's discovery file given as INCLUDE, which asks the
# program only when its stored list is older than the program. What the
# discovery file adds to ctest is ignored here; ctest reads the stored list
# itself.
#   cmake -DINCLUDE=<build>/<dir>/<program>[1]_include.cmake -P tools/discover-tests.cmake
if(NOT INCLUDE)
    message(FATAL_ERROR "discover-tests: INCLUDE names no discovery file")
endif()
# GoogleTest's discovery module runs itself when it finds a script mode; here
# it is included as ctest includes it.
unset(CMAKE_SCRIPT_MODE_FILE)
function(add_test)
endfunction()
function(set_tests_properties)
endfunction()
include("${INCLUDE}")
