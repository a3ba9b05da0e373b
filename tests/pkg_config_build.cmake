# Builds SOURCE into PROGRAM with one plain compiler line, taking the
# library's flags from pkg-config and the staged neuron.pc only.
#   cmake -DPKG_CONFIG=... -DSTAGE=dir -DPC_DIR=dir -DCXX=compiler
#         -DFLAGS="flags" -DSOURCE=file -DPROGRAM=file -P pkg_config_build.cmake
# The file names the prefix it is installed to; the staged copy is moved to
# STAGE with pkg-config's own option.
set(ENV{PKG_CONFIG_LIBDIR} "${PC_DIR}")
set(ENV{PKG_CONFIG_PATH} "")
execute_process(
  COMMAND "${PKG_CONFIG}" "--define-variable=prefix=${STAGE}" --cflags --libs neuron
  OUTPUT_VARIABLE pkg_flags
  ERROR_VARIABLE error
  RESULT_VARIABLE status
  OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "pkg-config failed (${status}): ${error}")
endif()
separate_arguments(pkg_flags UNIX_COMMAND "${pkg_flags}")
separate_arguments(flags UNIX_COMMAND "${FLAGS}")
set(line "${CXX}" ${flags} "${SOURCE}" -o "${PROGRAM}" ${pkg_flags})
list(JOIN line " " shown)
message(STATUS "${shown}")
execute_process(COMMAND ${line} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the compiler line failed (${status})")
endif()
