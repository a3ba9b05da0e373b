# Flags every target of this project compiles with, by compiler (the
# top-level CMakeLists.txt gives them to its folders), kept out of the
# exported library.
#
# Products must never be fused with the following addition: a fused
# multiply-add changes the sign of a sum that rounds to zero, and so a cell of
# the table. GCC and Clang fuse unless told not to. MSVC fuses under
# /fp:precise before Visual Studio 2022 17.0 (compiler 19.30), which gets
# /fp:strict instead; from 17.0 /fp:precise fuses only with /fp:contract.
set(gnu_like "$<CXX_COMPILER_ID:GNU,Clang,AppleClang>")
set(msvc "$<CXX_COMPILER_ID:MSVC>")
set(NEURON_COMPILE_OPTIONS
  $<${gnu_like}:-ffp-contract=off>
  $<${gnu_like}:-Wall>
  $<${gnu_like}:-Wextra>
  $<${gnu_like}:-Wpedantic>
  $<${msvc}:/W4>
  $<$<AND:${msvc},$<VERSION_GREATER_EQUAL:$<CXX_COMPILER_VERSION>,19.30>>:/fp:precise>
  $<$<AND:${msvc},$<VERSION_LESS:$<CXX_COMPILER_VERSION>,19.30>>:/fp:strict>)
if(NEURON_WARNINGS_AS_ERRORS)
  list(APPEND NEURON_COMPILE_OPTIONS $<${gnu_like}:-Werror> $<${msvc}:/WX>)
endif()

