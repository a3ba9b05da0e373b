# 64-bit ARM Linux with Debian's cross compilers (g++-aarch64-linux-gnu); the
# tests run under qemu-user (qemu-aarch64), which finds the target's C and
# C++ libraries under /usr/aarch64-linux-gnu.
include(${CMAKE_CURRENT_LIST_DIR}/cross-toolchain.cmake)
neuron_cross_toolchain(Linux aarch64 aarch64-linux-gnu "")

find_program(NEURON_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${NEURON_QEMU_AARCH64} -L /usr/aarch64-linux-gnu)
