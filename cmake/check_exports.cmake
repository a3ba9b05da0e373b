# Fails unless every name the shared library LIBRARY exports is its own: the
# neuron's and the training's members, the neuron's vtable and type
# information, and the fallback cells; none of the standard library.
#   cmake -DNM=nm -DLIBRARY=lib.so -P check_exports.cmake
execute_process(
  COMMAND "${NM}" -D -C --defined-only "${LIBRARY}"
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} failed (${status}) on ${LIBRARY}")
endif()
string(REGEX REPLACE "\n$" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(own "^(Neuron::|PerceptronTraining::|typeinfo for Neuron$|typeinfo name for Neuron$|vtable for Neuron$|weight_fallback$|input_fallback$)")
set(found FALSE)
foreach(line IN LISTS lines)
  # address, type letter, name
  string(REGEX REPLACE "^[0-9a-fA-F]* *[A-Za-z] " "" name "${line}")
  if(NOT name MATCHES "${own}")
    message(SEND_ERROR "exported, but not the library's own: ${name}")
  endif()
  if(name STREQUAL "Neuron::output() const")
    set(found TRUE)
  endif()
endforeach()
if(NOT found)
  message(SEND_ERROR "Neuron::output() is not exported: ${listing}")
endif()
