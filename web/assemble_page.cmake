# Puts the page together: the template with its style, the page's script,
# and the worker's script (the program's script followed by worker.js) held
# as text for a Blob, all inline, so that the page needs no other file.
#   cmake -DTEMPLATE=... -DSTYLE=... -DPAGE_SCRIPT=... -DWORKER_SCRIPT=...
#         -DPROGRAM_SCRIPT=... -DOUTPUT=... -P assemble_page.cmake
foreach(name TEMPLATE STYLE PAGE_SCRIPT WORKER_SCRIPT PROGRAM_SCRIPT OUTPUT)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "${name} is not set")
  endif()
endforeach()

file(READ "${TEMPLATE}" page)
file(READ "${STYLE}" style)
file(READ "${PAGE_SCRIPT}" page_script)
file(READ "${PROGRAM_SCRIPT}" program_script)
file(READ "${WORKER_SCRIPT}" worker_script)
set(worker_source "${program_script}\n${worker_script}")

# Inline text ends at the first "</script" or "</style"; "<!--" inside a
# script changes how the rest is read.
foreach(part page_script worker_source style)
  string(TOLOWER "${${part}}" lower)
  foreach(marker "</script" "<!--" "</style")
    string(FIND "${lower}" "${marker}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "${part} holds \"${marker}\", which would end it inside the page")
    endif()
  endforeach()
endforeach()

foreach(part style page_script worker_source)
  string(TOUPPER "${part}" marker)
  string(FIND "${page}" "@${marker}@" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the template has no @${marker}@")
  endif()
  # Split instead of string(REPLACE), so that the replacement's own text is
  # never searched again.
  string(SUBSTRING "${page}" 0 ${at} before)
  string(LENGTH "@${marker}@" marker_length)
  math(EXPR after_start "${at} + ${marker_length}")
  string(SUBSTRING "${page}" ${after_start} -1 after)
  set(page "${before}${${part}}${after}")
endforeach()
file(WRITE "${OUTPUT}" "${page}")
