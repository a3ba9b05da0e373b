# What the toolchain files of the other targets share: Debian's cross
# compilers, named by the target's triplet (and a suffix such as -posix),
# with the target's headers and libraries under /usr/TRIPLET and the build
# machine's programs.
macro(neuron_cross_toolchain system processor triplet suffix)
  set(CMAKE_SYSTEM_NAME ${system})
  set(CMAKE_SYSTEM_PROCESSOR ${processor})
  set(CMAKE_C_COMPILER ${triplet}-gcc${suffix})
  set(CMAKE_CXX_COMPILER ${triplet}-g++${suffix})

  set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
  set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
  set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
  set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
  # Header-only packages (fast_float) come from the build machine, and the
  # staged install the tests build against lies outside the target's root.
  set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
endmacro()
