# Lists one test program's suites the way ctest would when it loads the build
# folder: runs the program's include file given as INCLUDE (written by
# halvern_test_suites, cmake/Halvern.cmake), which asks the program only when
# its stored list is older than the program. What the include file adds to
# ctest is ignored here; ctest reads the stored list itself.
#   cmake -DINCLUDE=<build>/<dir>/<program>[1]_include.cmake -P tools/discover-tests.cmake
if(NOT INCLUDE)
    message(FATAL_ERROR "discover-tests: INCLUDE names no discovery file")
endif()
function(add_test)
endfunction()
function(set_tests_properties)
endfunction()
include("${INCLUDE}")
