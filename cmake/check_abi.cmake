# Fails unless the shared library LIBRARY only adds to the ABI in DUMP (made
# by packaging/dump-abi): abidiff, leaving out added functions and
# variables, must find nothing removed or changed. Its status is a set of
# bits: 1 an error, 2 a usage error, 4 a change, 8 an incompatible change.
#   cmake -DABIDIFF=abidiff -DDUMP=file.abi -DLIBRARY=lib.so -P check_abi.cmake
execute_process(
  COMMAND "${ABIDIFF}" --no-added-syms "${DUMP}" "${LIBRARY}"
  OUTPUT_VARIABLE report
  ERROR_VARIABLE report
  RESULT_VARIABLE status)
message("${report}")
if(NOT status EQUAL 0)
  set(meaning "")
  foreach(bit 1 2 4 8)
    math(EXPR set "${status} & ${bit}")
    if(set)
      list(APPEND meaning "${bit}")
    endif()
  endforeach()
  message(FATAL_ERROR "abidiff status ${status} (bits ${meaning}: 1 error, 2 usage, "
    "4 ABI change, 8 incompatible change): ${LIBRARY} does not only add to ${DUMP}")
endif()
