# Runs the program once with standard input from INPUT and compares what it
# writes, byte for byte, and its exit status.
#   cmake -DPROGRAM=... -DINPUT=... -DSTATUS=N
#         [-DEXPECTED=file] [-DEXPECTED_ERROR=text | -DEXPECTED_ERROR_FILE=file]
#         [-DOUTPUT=file] [-DEMULATOR=command] [-DLINE_END=CRLF]
#         -DWORK=dir -P run_transcript.cmake
# OUTPUT sends standard output to that file instead (such as /dev/full), and
# then only the status and standard error are checked. EMULATOR (a list) runs
# the program; with LINE_END=CRLF each expected line feed is a carriage return
# and line feed, as text mode writes them on Windows.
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
  COMMAND ${EMULATOR} "${PROGRAM}"
  INPUT_FILE "${INPUT}"
  OUTPUT_FILE "${OUTPUT}"
  ERROR_FILE "${WORK}/error.txt"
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
if(LINE_END STREQUAL "CRLF")
  string(REPLACE "\n" "\r\n" EXPECTED_ERROR "${EXPECTED_ERROR}")
  if(DEFINED EXPECTED)
    file(READ "${EXPECTED}" expected)
    string(REPLACE "\n" "\r\n" expected "${expected}")
    set(EXPECTED "${WORK}/expected.txt")
    file(WRITE "${EXPECTED}" "${expected}")
  endif()
endif()
# Compared as files: a variable of execute_process, or one that file(READ)
# fills, drops the carriage return of each pair.
file(WRITE "${WORK}/expected_error.txt" "${EXPECTED_ERROR}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK}/error.txt" "${WORK}/expected_error.txt"
  RESULT_VARIABLE different)
if(different)
  file(READ "${WORK}/error.txt" error)
  message(SEND_ERROR "standard error was [${error}], expected [${EXPECTED_ERROR}]")
endif()
if(DEFINED EXPECTED)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUTPUT}" "${EXPECTED}"
    RESULT_VARIABLE different)
  file(SIZE "${OUTPUT}" size)
  if(different AND size GREATER 1048576)
    # A run without end (a sweep wrongly taken to advance) wrote until the
    # timeout: too much to show or to keep.
    file(REMOVE "${OUTPUT}")
    message(SEND_ERROR "standard output differs: ${size} bytes written")
  elseif(different)
    file(READ "${OUTPUT}" actual)
    file(READ "${EXPECTED}" expected)
    message(SEND_ERROR "standard output differs.\n--- actual ---\n[${actual}]\n--- expected ---\n[${expected}]")
  endif()
endif()
