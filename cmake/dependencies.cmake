# The number reader converts its scanned text to the correctly rounded double
# with std::from_chars where the standard library has it for double
# (libstdc++ 11 and later, MSVC). libc++ before LLVM 20 has none; there
# fast_float (header only) converts instead.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles([=[
#include <charconv>
#include <system_error>
int main() {
  const char text[] = "1.5";
  double value = 0.0;
  return std::from_chars(text, text + 3, value).ec == std::errc() ? 0 : 1;
}
]=] NEURON_HAS_FROM_CHARS_DOUBLE)

if(NEURON_HAS_FROM_CHARS_DOUBLE)
  set(NEURON_NUMBER_CONVERSION std_from_chars)
  message(STATUS "Number conversion: std::from_chars of the standard library")
  return()
endif()

find_package(FastFloat CONFIG)
if(NOT FastFloat_FOUND)
  message(FATAL_ERROR
    "The standard library has no std::from_chars for double, and fast_float "
    "was not found: install it (Debian: libfast-float-dev) or name its folder "
    "in CMAKE_PREFIX_PATH")
endif()
set(NEURON_NUMBER_CONVERSION fast_float)
message(STATUS "Number conversion: fast_float, as the standard library has no std::from_chars for double")

# A cross build finds the build machine's package, whose include folder
# (/usr/include) also holds that machine's C library headers, which must not
# come before the target's. Only fast_float's own folder is taken then.
get_target_property(fast_float_include FastFloat::fast_float INTERFACE_INCLUDE_DIRECTORIES)
if(CMAKE_CROSSCOMPILING AND NOT fast_float_include IN_LIST CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
  set(fast_float_copy ${PROJECT_BINARY_DIR}/fast_float_include)
  file(COPY ${fast_float_include}/fast_float DESTINATION ${fast_float_copy})
  set_target_properties(FastFloat::fast_float PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${fast_float_copy})
endif()
