# Puts the page together: the template with its style, the program's wasm as
# base64, the program's script with the page's scripts, and the worker's
# script (the program's script followed by worker.js) held as text for a
# Blob, all inline, so that the page needs no other file.
#   cmake -DTEMPLATE=... -DSTYLE=... -DPAGE_SCRIPTS=a.js|b.js -DWORKER_SCRIPT=...
#         -DPROGRAM_SCRIPT=... -DPROGRAM_WASM=... -DNODE=... -DOUTPUT=...
#         -P assemble_page.cmake
foreach(name TEMPLATE STYLE PAGE_SCRIPTS WORKER_SCRIPT PROGRAM_SCRIPT PROGRAM_WASM NODE OUTPUT)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "${name} is not set")
  endif()
endforeach()

file(READ "${TEMPLATE}" page)
file(READ "${STYLE}" style)
file(READ "${PROGRAM_SCRIPT}" program_script)
file(READ "${WORKER_SCRIPT}" worker_script)
set(worker_source "${program_script}\n${worker_script}")
set(page_scripts "")
string(REPLACE "|" ";" script_files "${PAGE_SCRIPTS}")
foreach(script IN LISTS script_files)
  file(READ "${script}" text)
  string(APPEND page_scripts "${text}\n")
endforeach()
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
foreach(part page_scripts program_script worker_source style)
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
foreach(part page_scripts program_script worker_source program_wasm style)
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
