# What differs by target platform, decided here once: the other files ask
# for these facts, not for the platform. A platform that lacks something a
# test needs sets NEURON_LACKS_<need> to the reason its skipped tests give
# (neuron_unit_test's NEEDS).

# How the tests run a program built for the target (qemu-user, wine, node),
# and a child that a test program starts; empty where it runs itself.
set(NEURON_EMULATOR ${CMAKE_CROSSCOMPILING_EMULATOR})
set(NEURON_CHILD_EMULATOR ${NEURON_EMULATOR})
# The files of the system calls the console's streams make (driver/): the
# POSIX calls, and which device or file a descriptor is, asked of the system
# or, under node, of node.
set(NEURON_SYSTEM_CALLS descriptor_calls_posix.cc descriptor_devices_posix.cc)
# CRLF where text mode writes each line feed as carriage return and line feed.
set(NEURON_LINE_END LF)

if(WIN32)
  set(NEURON_SYSTEM_CALLS descriptor_calls_windows.cc)
  # Under wine a test program starts its child as a Windows program itself.
  set(NEURON_CHILD_EMULATOR "")
  set(NEURON_LINE_END CRLF)
  set(NEURON_LACKS_posix_system "needs POSIX pipes, files and /dev/full of the system itself")
  set(NEURON_LACKS_terminal "Windows has no pseudo-terminal (openpty)")
  if(BUILD_SHARED_LIBS)
    set(NEURON_LACKS_replaced_allocation
      "a replaced operator new does not reach the allocations of the neuron inside libneuron.dll")
  endif()
elseif(EMSCRIPTEN)
  set(NEURON_SYSTEM_CALLS descriptor_calls_posix.cc descriptor_devices_node.cc)
  set(NEURON_LACKS_posix_system "needs POSIX pipes, files and /dev/full of the system itself")
  # em++ takes -mfma with only a warning, so a check of the flag says yes.
  set(NEURON_LACKS_fma "WebAssembly has no fused multiply-add for -mfma to enable")
endif()

# 32-bit x86 computes in the x87 unit by default, whose 80-bit intermediates
# round twice and keep a sweep growing in a register while the stored value
# no longer does. SSE2 rounds every operation to double. The code refuses to
# compile where double arithmetic is wider (FLT_EVAL_METHOD); GCC on x86 can
# be asked for x87 arithmetic, which a test does.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i.86|x86|x86_64|AMD64)$")
  set(NEURON_X86 ON)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    list(APPEND NEURON_COMPILE_OPTIONS $<${gnu_like}:-msse2> $<${gnu_like}:-mfpmath=sse>)
  endif()
endif()
