# 32-bit x86 Linux with Debian's cross compilers (g++-i686-linux-gnu). An x86-64
# machine runs the programs itself, with the 32-bit C and C++ libraries
# (libc6-i386, lib32stdc++6), so there is no emulator.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)

set(CMAKE_FIND_ROOT_PATH /usr/i686-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Header-only packages (fast_float) come from the build machine, and the
# staged install the tests build against lies outside the target's root.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
