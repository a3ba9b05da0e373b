# Renders the manual page with every warning on; any warning, text that the
# page shows unformatted, or a version other than VERSION, fails, as does a
# SOURCE that writes the version itself instead of taking the project's.
execute_process(
  COMMAND "${GROFF}" -man -Tutf8 -P-cbu -ww "${PAGE}"
  OUTPUT_VARIABLE page
  ERROR_VARIABLE warnings
  RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(SEND_ERROR "groff status ${status}:\n${warnings}")
endif()
foreach(section NAME SYNOPSIS DESCRIPTION INPUT OUTPUT "EXIT STATUS")
  if(NOT page MATCHES "\n${section}\n")
    message(SEND_ERROR "no section ${section} in the rendered page")
  endif()
endforeach()
if(page MATCHES "\n\\.[A-Z][A-Z]")
  message(SEND_ERROR "a request was printed as text")
endif()
string(FIND "${page}" "neuron-sim ${VERSION}" version_at)
if(version_at EQUAL -1)
  message(SEND_ERROR "the page does not name the version ${VERSION}")
endif()
file(READ "${SOURCE}" source)
string(FIND "${source}" "neuron-sim ${VERSION}" written_at)
if(NOT written_at EQUAL -1)
  message(SEND_ERROR "${SOURCE} writes the version ${VERSION} itself; @PROJECT_VERSION@ fills it in")
endif()
