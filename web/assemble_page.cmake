# Puts the page together: the template with its style, the program's wasm as
# base64, the page's script and the worker's script (each bundled with the
# program's own), the worker's held as text for a Blob, all inline, so that
# the page needs no other file.
#   cmake -DTEMPLATE=... -DSTYLE=... -DPAGE_SCRIPT=... -DWORKER_SCRIPT=...
#         -DPROGRAM_WASM=... -DNODE=... -DOUTPUT=... -P assemble_page.cmake
foreach(name TEMPLATE STYLE PAGE_SCRIPT WORKER_SCRIPT PROGRAM_WASM NODE OUTPUT)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "${name} is not set")
  endif()
endforeach()

file(READ "${TEMPLATE}" page)
file(READ "${STYLE}" style)
file(READ "${PAGE_SCRIPT}" page_script)
file(READ "${WORKER_SCRIPT}" worker_script)
# CMake has no base64; node, which emscripten runs on, has.
execute_process(
  COMMAND "${NODE}" -e "process.stdout.write(require('fs').readFileSync(process.argv[1]).toString('base64'))"
    "${PROGRAM_WASM}"
  OUTPUT_VARIABLE program_wasm RESULT_VARIABLE encoded)
if(NOT encoded EQUAL 0 OR program_wasm STREQUAL "")
  message(FATAL_ERROR "could not encode ${PROGRAM_WASM} (${encoded})")
endif()

# Inline text ends at the first "</script" or "</style"; "<!--" inside a
# script changes how the rest is read.
foreach(part page_script worker_script style)
  string(TOLOWER "${${part}}" lower)
  foreach(marker "</script" "<!--" "</style")
    string(FIND "${lower}" "${marker}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "${part} holds \"${marker}\", which would end it inside the page")
    endif()
  endforeach()
endforeach()

# From the template's last marker to its first, each found where it first
# appears, so that no text put in is searched again.
foreach(part page_script worker_script program_wasm style)
  string(TOUPPER "${part}" marker)
  string(FIND "${page}" "@${marker}@" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the template has no @${marker}@")
  endif()
  string(SUBSTRING "${page}" 0 ${at} before)
  string(LENGTH "@${marker}@" marker_length)
  math(EXPR after_start "${at} + ${marker_length}")
  string(SUBSTRING "${page}" ${after_start} -1 after)
  set(page "${before}${${part}}${after}")
endforeach()
file(WRITE "${OUTPUT}" "${page}")
