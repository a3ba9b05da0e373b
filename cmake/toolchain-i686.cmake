# 32-bit x86 Linux with Debian's cross compilers (g++-i686-linux-gnu). An x86-64
# machine runs the programs itself, with the 32-bit C and C++ libraries
# (libc6-i386, lib32stdc++6), so there is no emulator.
include(${CMAKE_CURRENT_LIST_DIR}/cross-toolchain.cmake)
neuron_cross_toolchain(Linux i686 i686-linux-gnu "")
