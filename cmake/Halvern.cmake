# Helpers shared by every folder.

# halvern_test(NAME sources... LIBS libs... [LOCK resource] [SERIAL] [EACH_CASE]
#              [CASE_TIMEOUT seconds])
# A GoogleTest program run under Wine, one ctest entry per test suite (see
# halvern_test_suites), or per case with EACH_CASE; a case may take 300 s
# unless CASE_TIMEOUT says otherwise. Tests that hold a machine-wide resource
# (the one wave device Wine offers, the spooler) name it as LOCK, so that no
# two of them run at once. SERIAL tests run with no other
# test beside them: whole client programs that start several clients and
# servers of their own. Every other test gets a desk of its own (a display,
# a pointer and a focus no other test touches).
function(halvern_test name)
    cmake_parse_arguments(T "SERIAL;EACH_CASE" "LOCK;CASE_TIMEOUT" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES} ${T_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
    set(properties "")
    if(T_LOCK)
        # The lock's name is also the tests' label, so that a run can leave
        # out (ctest -LE) or pick (ctest -L) the tests of one resource.
        list(APPEND properties RESOURCE_LOCK ${T_LOCK} LABELS ${T_LOCK})
    endif()
    if(T_SERIAL)
        list(APPEND properties RUN_SERIAL TRUE)
    else()
        # A desk of its own (tools/wine-env.sh): tests that run side by side
        # never share a display, a pointer or a focus.
        list(APPEND properties RESOURCE_GROUPS desk:1)
    endif()
    set(options "")
    if(T_EACH_CASE)
        list(APPEND options EACH_CASE)
    endif()
    if(T_CASE_TIMEOUT)
        list(APPEND options CASE_TIMEOUT ${T_CASE_TIMEOUT})
    endif()
    halvern_test_suites(${name} ${options} PROPERTIES ${properties})
endfunction()

# halvern_test_suites(TARGET [EACH_CASE] [CASE_TIMEOUT seconds] [PROPERTIES name value...])
# Adds the test program's suites to ctest, one entry per suite named after it
# ("TcpLinkTest"), whose one process runs the suite's cases
# (--gtest_filter=TcpLinkTest.*); each case may take CASE_TIMEOUT seconds
# (300 unless given), the entry as many times that as it has cases.
# EACH_CASE: one entry and process per case
# ("TcpLinkTest.FramesTravelBothWays"), for a program whose cases leave global
# state behind that the next would find. The program is asked for its cases
# when ctest starts and it is newer than its stored list
# (cmake/ListTestSuites.cmake); tools/ctest-run.sh asks every program first,
# several at once, through the same include file.
set(HALVERN_LIST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/ListTestSuites.cmake)
function(halvern_test_suites target)
    cmake_parse_arguments(S "EACH_CASE" "CASE_TIMEOUT" "PROPERTIES" ${ARGN})
    if(NOT S_CASE_TIMEOUT)
        set(S_CASE_TIMEOUT 300)
    endif()
    set(each_case FALSE)
    if(S_EACH_CASE)
        set(each_case TRUE)
    endif()
    get_property(emulator TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR)
    set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}[1]")
    set(tests_file "${base}_tests.cmake")
    set(exe "$<TARGET_FILE:${target}>")
    set(dir "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
    if(NOT dir)
        set(dir "${CMAKE_CURRENT_BINARY_DIR}")
    endif()
    string(CONCAT content
        "if(EXISTS [==[${exe}]==])\n"
        "  if(NOT EXISTS [==[${tests_file}]==] OR\n"
        "     NOT [==[${tests_file}]==] IS_NEWER_THAN [==[${exe}]==] OR\n"
        "     NOT [==[${tests_file}]==] IS_NEWER_THAN [==[${HALVERN_LIST_SUITES_SCRIPT}]==] OR\n"
        "     NOT [==[${tests_file}]==] IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\")\n"
        "    include([==[${HALVERN_LIST_SUITES_SCRIPT}]==])\n"
        "    halvern_list_test_suites(\n"
        "      EXECUTABLE [==[${exe}]==]\n"
        "      EXECUTOR [==[${emulator}]==]\n"
        "      WORKING_DIR [==[${dir}]==]\n"
        "      PROPERTIES [==[${S_PROPERTIES}]==]\n"
        "      CASE_TIMEOUT ${S_CASE_TIMEOUT}\n"
        "      EACH_CASE ${each_case}\n"
        "      DISCOVERY_TIMEOUT 180\n"
        "      CTEST_FILE [==[${tests_file}]==])\n"
        "  endif()\n"
        "  include([==[${tests_file}]==])\n"
        "else()\n"
        "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
        "endif()\n")
    file(GENERATE OUTPUT "${base}_include.cmake" CONTENT "${content}")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()

# halvern_bench(NAME sources... LIBS libs...): a benchmark program; not a test.
function(halvern_bench name)
    cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${B_SOURCES} ${B_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE ${B_LIBS})
    # tools/bench.sh runs what this list names, and nothing else of bin/.
    set_property(GLOBAL APPEND PROPERTY HALVERN_BENCHMARKS ${name})
endfunction()

# Converts a UTF-8 source (a resource script) into a code page 936 copy at
# configure time. The copy is rewritten only when its bytes change, so that a
# reconfigure does not make every resource and program that uses it rebuild.
function(halvern_convert_936 source output)
    get_filename_component(source_path ${source} ABSOLUTE)
    execute_process(COMMAND iconv -f UTF-8 -t GBK ${source_path}
                    OUTPUT_FILE ${output}.new RESULT_VARIABLE iconv_result)
    if(NOT iconv_result EQUAL 0)
        message(FATAL_ERROR "${source} could not be converted to code page 936")
    endif()
    file(COPY_FILE ${output}.new ${output} ONLY_IF_DIFFERENT)
    file(REMOVE ${output}.new)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source_path})
endfunction()
