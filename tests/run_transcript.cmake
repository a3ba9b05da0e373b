# Runs the program once with standard input from INPUT and compares what it
# writes, byte for byte, and its exit status.
#   cmake -DPROGRAM=... -DINPUT=... -DSTATUS=N
#         [-DEXPECTED=file] [-DEXPECTED_ERROR=text | -DEXPECTED_ERROR_FILE=file]
#         [-DOUTPUT=file]
#         -DWORK=dir -P run_transcript.cmake
# OUTPUT sends standard output to that file instead (such as /dev/full), and
# then only the status and standard error are checked.
foreach(required PROGRAM INPUT STATUS WORK)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "${required} is not set")
  endif()
endforeach()

file(MAKE_DIRECTORY "${WORK}")
if(NOT DEFINED OUTPUT)
  set(OUTPUT "${WORK}/actual.txt")
endif()
execute_process(
  COMMAND "${PROGRAM}"
  INPUT_FILE "${INPUT}"
  OUTPUT_FILE "${OUTPUT}"
  ERROR_VARIABLE error
  RESULT_VARIABLE status
  TIMEOUT 20)

if(NOT status STREQUAL STATUS)
  message(SEND_ERROR "exit status ${status}, expected ${STATUS}")
endif()
if(DEFINED EXPECTED_ERROR_FILE)
  file(READ "${EXPECTED_ERROR_FILE}" EXPECTED_ERROR)
elseif(NOT DEFINED EXPECTED_ERROR)
  set(EXPECTED_ERROR "")
endif()
if(NOT error STREQUAL EXPECTED_ERROR)
  message(SEND_ERROR "standard error was [${error}], expected [${EXPECTED_ERROR}]")
endif()
if(DEFINED EXPECTED)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUTPUT}" "${EXPECTED}"
    RESULT_VARIABLE different)
  if(different)
    file(READ "${OUTPUT}" actual)
    file(READ "${EXPECTED}" expected)
    message(SEND_ERROR "standard output differs.\n--- actual ---\n[${actual}]\n--- expected ---\n[${expected}]")
  endif()
endif()
