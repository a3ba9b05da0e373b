# Runs PROGRAM (with its emulator), a test program of the fma.* tests, with
# no test selected: it must exit 0 where the processor has fused
# multiply-add, as /proc/cpuinfo lists it, and SKIPPED_STATUS where not.
cmake_policy(VERSION 3.25)
file(STRINGS /proc/cpuinfo flags REGEX "^flags[ \t]*:" LIMIT_COUNT 1)
if(flags MATCHES "[ \t]fma([ \t]|$)")
  set(expected 0)
else()
  set(expected ${SKIPPED_STATUS})
endif()
list(FILTER PROGRAM EXCLUDE REGEX "^$")
execute_process(COMMAND ${PROGRAM} --gtest_filter=-*
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output TIMEOUT 60)
if(NOT status STREQUAL expected)
  message(FATAL_ERROR
    "${PROGRAM} exited ${status} where the processor's flags ask for ${expected}:\n${flags}\n${output}")
endif()
