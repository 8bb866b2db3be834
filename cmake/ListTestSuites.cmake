# Run by ctest (through the include file halvern_test_suites writes) when a
# test program is newer than its stored list: asks the program for its test
# cases and writes CTEST_FILE, one ctest entry per test suite, named after the
# suite and running its cases in one process (--gtest_filter=Suite.*). A
# process of its own per case would pay Wine's start-up under the emulator
# once per case, the larger part of the suite's time.
#
# Inputs: EXECUTABLE, EXECUTOR (the emulator's command, a list), WORKING_DIR,
# PROPERTIES (set on every entry), CASE_TIMEOUT (seconds a case may take),
# DISCOVERY_TIMEOUT, CTEST_FILE.

function(halvern_quote out text)
    # A bracket argument that no "]==...]" inside the text can end.
    set(eq "=")
    while(text MATCHES "]${eq}]")
        string(APPEND eq "=")
    endwhile()
    set(${out} "[${eq}[${text}]${eq}]" PARENT_SCOPE)
endfunction()

function(halvern_list_test_suites)
    cmake_parse_arguments(""
        "" "EXECUTABLE;WORKING_DIR;CASE_TIMEOUT;DISCOVERY_TIMEOUT;CTEST_FILE"
        "EXECUTOR;PROPERTIES" ${ARGN})
    if(NOT EXISTS "${_EXECUTABLE}")
        message(FATAL_ERROR "list-test-suites: ${_EXECUTABLE} does not exist")
    endif()
    execute_process(
        COMMAND ${_EXECUTOR} "${_EXECUTABLE}" --gtest_list_tests
        WORKING_DIRECTORY "${_WORKING_DIR}"
        TIMEOUT ${_DISCOVERY_TIMEOUT}
        OUTPUT_VARIABLE output
        ERROR_VARIABLE errors
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "Error running test executable.\n"
                            "  Path: '${_EXECUTOR} ${_EXECUTABLE}'\n"
                            "  Result: ${result}\n"
                            "  Output:\n${output}\n${errors}")
    endif()

    # GoogleTest's listing: a suite's line ("Suite." or "Suite/0.  # TypeParam
    # = ..."), then its cases, each indented by two spaces ("Case" or
    # "Case/1  # GetParam() = ..."). Lines are split by hand: a parameter's
    # printed value may hold any character.
    string(REPLACE "\r" "" output "${output}")
    set(suites "")
    set(suite "")
    while(NOT output STREQUAL "")
        string(FIND "${output}" "\n" end)
        if(end EQUAL -1)
            set(line "${output}")
            set(output "")
        else()
            string(SUBSTRING "${output}" 0 ${end} line)
            math(EXPR end "${end} + 1")
            string(SUBSTRING "${output}" ${end} -1 output)
        endif()
        if(line MATCHES "^  ([^ ]+)")
            if(NOT suite STREQUAL "")
                set(case "${CMAKE_MATCH_1}")
                math(EXPR cases_${suite_index} "${cases_${suite_index}} + 1")
                if(NOT case MATCHES "^DISABLED_")
                    set(enabled_${suite_index} TRUE)
                endif()
            endif()
        elseif(line MATCHES "^([^ #]+)\\.( *#.*)?$")
            set(suite "${CMAKE_MATCH_1}")
            list(LENGTH suites suite_index)
            list(APPEND suites "${suite}")
            set(name_${suite_index} "${suite}")
            set(cases_${suite_index} 0)
            set(enabled_${suite_index} FALSE)
        else()
            # gtest_main's first line and anything else the program says.
            set(suite "")
        endif()
    endwhile()

    set(script "")
    list(LENGTH suites count)
    if(count GREATER 0)
        math(EXPR last "${count} - 1")
        foreach(i RANGE ${last})
            set(suite "${name_${i}}")
            if(cases_${i} EQUAL 0)
                continue()
            endif()
            halvern_quote(name "${suite}")
            set(command "")
            foreach(word ${_EXECUTOR} "${_EXECUTABLE}" "--gtest_filter=${suite}.*")
                halvern_quote(word "${word}")
                string(APPEND command " ${word}")
            endforeach()
            string(APPEND script "add_test(${name}${command})\n")
            # Each case's own time, the cases one after the other.
            math(EXPR timeout "${_CASE_TIMEOUT} * ${cases_${i}}")
            halvern_quote(dir "${_WORKING_DIR}")
            set(props "WORKING_DIRECTORY ${dir} TIMEOUT ${timeout}")
            foreach(p ${_PROPERTIES})
                halvern_quote(p "${p}")
                string(APPEND props " ${p}")
            endforeach()
            # A suite of one case that skips itself shows as skipped; in a
            # suite of several, one skipped case must not hide another's
            # failure, and the run's summary names the skipped ones.
            if(cases_${i} EQUAL 1)
                string(APPEND props " SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==]")
            endif()
            if(NOT enabled_${i} OR suite MATCHES "^DISABLED_")
                string(APPEND props " DISABLED TRUE")
            endif()
            string(APPEND script "set_tests_properties(${name} PROPERTIES ${props})\n")
        endforeach()
    endif()
    if(script STREQUAL "")
        message(WARNING "list-test-suites: ${_EXECUTABLE} lists no test")
    endif()
    file(WRITE "${_CTEST_FILE}" "${script}")
endfunction()
