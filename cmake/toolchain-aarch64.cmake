# 64-bit ARM Linux with Debian's cross compilers (g++-aarch64-linux-gnu); the
# tests run under qemu-user (qemu-aarch64), which finds the target's C and
# C++ libraries under /usr/aarch64-linux-gnu.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Header-only packages (fast_float) come from the build machine, and the
# staged install the tests build against lies outside the target's root.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

find_program(NEURON_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${NEURON_QEMU_AARCH64} -L /usr/aarch64-linux-gnu)
