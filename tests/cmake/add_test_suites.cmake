# Run by CTest before the tests (a test include file): lists the tests of one GoogleTest program
# and adds a CTest entry for each of its test suites, "<program>.<suite>", which runs that
# suite's tests in one process. A process per suite rather than per test: most of a short test's
# cost under the sanitizers is starting the program and checking for leaks at its end.
#
# Set by the including file: TEST_PROGRAM (a name for messages), TEST_EXECUTABLE,
# TEST_WORKING_DIR, TEST_ENVIRONMENT (a list of NAME=value), TEST_TIMEOUT (seconds per suite),
# TEST_COST_WEIGHT (how long a test of the program runs, about, in seconds).

execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${TEST_WORKING_DIR}"
  TIMEOUT 120
  RESULT_VARIABLE listed
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE listing_errors)

if(NOT listed EQUAL 0)
  # A program that cannot list its tests fails as one entry of its own, with the reason, rather
  # than vanishing from the run.
  add_test("${TEST_PROGRAM}.ListsItsTests" "${TEST_EXECUTABLE}" --gtest_list_tests)
  set_tests_properties("${TEST_PROGRAM}.ListsItsTests" PROPERTIES
    WORKING_DIRECTORY "${TEST_WORKING_DIR}" ENVIRONMENT "${TEST_ENVIRONMENT}")
  return()
endif()

# A suite's line is its name and a dot at the line's start (a typed suite's is followed by a
# comment); its tests' lines are indented. With no timings from an earlier run, CTest starts the
# costliest entries first: a suite's cost is its number of tests times the program's weight.
string(REPLACE "\n" ";" lines "${listing}")
set(suites)
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #]+)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(tests_of_${suite} 0)
  elseif(line MATCHES "^  [^ ]" AND DEFINED suite)
    math(EXPR tests_of_${suite} "${tests_of_${suite}} + 1")
  endif()
endforeach()
foreach(suite IN LISTS suites)
  # Named after the program too: two programs may have suites of one name.
  set(entry "${TEST_PROGRAM}.${suite}")
  math(EXPR cost "${tests_of_${suite}} * ${TEST_COST_WEIGHT}")
  add_test("${entry}" "${TEST_EXECUTABLE}" "--gtest_filter=${suite}.*")
  set_tests_properties("${entry}" PROPERTIES
    WORKING_DIRECTORY "${TEST_WORKING_DIR}"
    ENVIRONMENT "${TEST_ENVIRONMENT}"
    TIMEOUT ${TEST_TIMEOUT}
    COST ${cost}
    # A suite that runs no test (its filter matched nothing) fails.
    FAIL_REGULAR_EXPRESSION "Running 0 tests")
endforeach()
