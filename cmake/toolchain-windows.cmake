# 64-bit Windows with Debian's MinGW-w64 cross compilers
# (g++-mingw-w64-x86-64-posix: the posix thread model, which GoogleTest's
# std::mutex needs), linked statically so that the programs need no DLL; the
# tests run under wine64 in a wine prefix of the build's own.
include(${CMAKE_CURRENT_LIST_DIR}/cross-toolchain.cmake)
neuron_cross_toolchain(Windows AMD64 x86_64-w64-mingw32 -posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
# A shared build (BUILD_SHARED_LIBS=ON) links the C++ runtime's DLLs
# instead: a static copy in libneuron.dll would be a second runtime, with a
# std::cout of its own.
if(NOT BUILD_SHARED_LIBS)
  set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
endif()

# The wine64 loader itself: the `wine` wrapper adds lines to standard error
# where 32-bit wine is missing. wine-run.sh sets the prefix, keeps wine's own
# messages out of the program's standard error (WINEDEBUG=-all) and lists a
# test program's cases again when wine failed to start it.
find_program(NEURON_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(NEURON_WINE64 wine64 REQUIRED)
if(NOT DEFINED NEURON_WINEPREFIX)
  set(NEURON_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR
  /bin/sh ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${NEURON_WINE64} ${NEURON_WINEPREFIX})
