# fast_float converts the reader's scanned text to the correctly rounded
# double with every standard library (libc++ before LLVM 20 has no
# std::from_chars for double). Header only.
find_package(FastFloat CONFIG REQUIRED)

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
