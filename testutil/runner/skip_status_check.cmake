# Runs the tests of skip_status_check, registered by TESTS as every test
# program's are, under a CTest of their own in WORK, and checks that CTest
# counts them as failed, skipped and passed.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/CTestTestfile.cmake "include([==[${TESTS}]==])\n")
execute_process(COMMAND ${CTEST} --test-dir ${WORK}
  OUTPUT_VARIABLE output ERROR_VARIABLE errors TIMEOUT 120)
set(expected
  FailureQuotingTheSkipLine "\\*+Failed"
  Skipped "\\*+Skipped"
  PassingAfterPrintingTheSkipLine "   Passed")
while(expected)
  list(POP_FRONT expected name outcome)
  if(NOT output MATCHES "Test +#[0-9]+: SkipStatus\\.${name} [ .]*${outcome}")
    message(FATAL_ERROR "CTest did not count SkipStatus.${name} as ${outcome}:\n${output}${errors}")
  endif()
endwhile()
