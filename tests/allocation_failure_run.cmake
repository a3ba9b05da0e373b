# Runs the program built with failing_allocation.cc once for each allocation
# of a whole run: run K fails allocation K and every one after it. Each such
# run must end with status 1, the one-line message on standard error and
# standard output a beginning of the normal one; the first run whose
# allocations all succeed must write all of EXPECTED with status 0.
#   cmake -DPROGRAM=... -DINPUT=... -DEXPECTED=file [-DEMULATOR=command]
#         -P allocation_failure_run.cmake
# EMULATOR (a list) runs the program. The variables execute_process fills
# drop the carriage return of each pair, as does file(READ), so the texts
# compare alike on every platform.
foreach(required PROGRAM INPUT EXPECTED)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "${required} is not set")
  endif()
endforeach()

file(READ "${EXPECTED}" expected)
string(LENGTH "${expected}" expected_length)
set(message "neuron-sim: memory allocation failure\n")
set(limit 1000)  # far more allocations than a run makes
foreach(first RANGE ${limit})
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env NEURON_SIM_FAILING_ALLOCATION=${first}
      ${EMULATOR} "${PROGRAM}"
    INPUT_FILE "${INPUT}"
    OUTPUT_VARIABLE output
    ERROR_VARIABLE error
    RESULT_VARIABLE status
    TIMEOUT 20)
  set(allocations ${first})
  if(status EQUAL 0)
    break()
  endif()
  string(LENGTH "${output}" length)
  string(SUBSTRING "${expected}" 0 ${length} expected_start)
  if(NOT status EQUAL 1 OR NOT error STREQUAL message
      OR NOT output STREQUAL expected_start)
    message(FATAL_ERROR "allocations from ${first} on failing: status "
      "${status}, standard error [${error}], standard output [${output}]")
  endif()
endforeach()

if(NOT status EQUAL 0)
  message(FATAL_ERROR "still failing with allocations from ${limit} on failing")
endif()
if(NOT error STREQUAL "" OR NOT output STREQUAL expected)
  message(FATAL_ERROR "the run whose allocations all succeed: standard "
    "error [${error}], standard output [${output}]")
endif()
# The stream set-up and the neuron's two arrays come first, so a run that
# needs fewer allocations than that failed none of them.
if(allocations LESS 3)
  message(FATAL_ERROR "only ${allocations} allocations in a whole run")
endif()
message(STATUS "a whole run makes ${allocations} allocations")
