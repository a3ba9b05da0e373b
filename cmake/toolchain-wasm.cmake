# WebAssembly with Debian's emscripten (emscripten, 3.1.6); the programs run
# under node, each on node's own descriptors 0-2 (NODERAWFS), so that bytes,
# prompts and exit statuses are the native program's. The page's build links
# its program for the browser instead (web/).
find_program(NEURON_EMXX em++ REQUIRED)
find_file(NEURON_EMSCRIPTEN_PLATFORM Emscripten.cmake
  PATHS /usr/share/emscripten/cmake/Modules/Platform
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)

# Emscripten.cmake calls the target x86 unless told, and looks for packages
# only in its own sysroot; fast_float (header only) is the build machine's.
set(EMSCRIPTEN_SYSTEM_PROCESSOR wasm32)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
include(${NEURON_EMSCRIPTEN_PLATFORM})

# Its default emulator passes a flag that node 20 refuses.
find_program(NEURON_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${NEURON_NODE})

# Without -fexceptions a throw aborts and no catch ever runs. SINGLE_FILE
# puts the wasm inside the .js, which node 20 would otherwise fetch() and
# fail; EXIT_RUNTIME makes main's return the exit status; the pre-js hands
# the program the real environment.
string(APPEND CMAKE_CXX_FLAGS_INIT " -fexceptions")
string(APPEND CMAKE_C_FLAGS_INIT " -fexceptions")
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT
  " -fexceptions -sSINGLE_FILE=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1 -sNODERAWFS=1"
  " --pre-js ${CMAKE_CURRENT_LIST_DIR}/wasm-node-environment.js")
