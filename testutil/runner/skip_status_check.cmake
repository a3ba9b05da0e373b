# Runs the tests of skip_status_check, registered by TESTS as every test
# program's are, and the program of skipped tests, SKIPPED_TEST (with its
# emulator), as neuron_skipped_test registers it, under a CTest of their own
# in WORK, and checks that CTest counts each as expected. Then checks that no
# test of the build in BUILD (of the configuration CONFIG) is told skipped by
# its output.
cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
list(FILTER SKIPPED_TEST EXCLUDE REGEX "^$")
list(JOIN SKIPPED_TEST "]==] [==[" skipped_test)
file(WRITE ${WORK}/CTestTestfile.cmake "include([==[${TESTS}]==])
add_test(SkipStatus.SkippedTestProgram [==[${skipped_test}]==] [==[as the check asks]==])
set_tests_properties(SkipStatus.SkippedTestProgram PROPERTIES SKIP_RETURN_CODE ${SKIPPED_STATUS})
")
execute_process(COMMAND ${CTEST} --test-dir ${WORK} --verbose
  OUTPUT_VARIABLE output ERROR_VARIABLE errors TIMEOUT 120)
set(expected
  FailureQuotingTheSkipLine "\\*+Failed"
  FailurePrintingASkipReason "\\*+Failed"
  Skipped "\\*+Skipped"
  PassingAfterPrintingTheSkipLine "   Passed"
  SkippedTestProgram "\\*+Skipped")
while(expected)
  list(POP_FRONT expected name outcome)
  if(NOT output MATCHES "Test +#[0-9]+: SkipStatus\\.${name} [ .]*${outcome}")
    message(FATAL_ERROR "CTest did not count SkipStatus.${name} as ${outcome}:\n${output}${errors}")
  endif()
endwhile()
if(NOT output MATCHES "skipped: as the check asks\r?\n")
  message(FATAL_ERROR "The program of skipped tests did not give its reason:\n${output}${errors}")
endif()

set(configuration "")
if(CONFIG)
  set(configuration -C ${CONFIG})
endif()
execute_process(COMMAND ${CTEST} --test-dir ${BUILD} ${configuration} --show-only=json-v1
  OUTPUT_VARIABLE tests ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ctest could not list the tests of ${BUILD}:\n${errors}")
endif()
if(NOT tests MATCHES "SKIP_REGULAR_EXPRESSION")
  return()
endif()
# Named for the failure message.
set(told_by_output "")
string(JSON last_test LENGTH "${tests}" tests)
math(EXPR last_test "${last_test} - 1")
foreach(test RANGE ${last_test})
  string(JSON test_json GET "${tests}" tests ${test})
  if(test_json MATCHES "SKIP_REGULAR_EXPRESSION")
    string(JSON name GET "${test_json}" name)
    list(APPEND told_by_output ${name})
  endif()
endforeach()
list(JOIN told_by_output ", " told_by_output)
message(FATAL_ERROR "Told skipped by their output, not by their status: ${told_by_output}")
