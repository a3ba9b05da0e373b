# Builds SOURCE into PROGRAM with one plain compiler line, taking the
# library's flags from pkg-config and the staged neuron.pc only, found on
# PKG_CONFIG_PATH as a user would. The file finds its prefix from its own
# place, so the flags must lead into STAGE; it says the project's VERSION.
#   cmake -DPKG_CONFIG=... -DSTAGE=dir -DPC_DIR=dir -DVERSION=x.y.z
#         -DCXX=compiler -DFLAGS="flags" -DSOURCE=file -DPROGRAM=file
#         -P pkg_config_build.cmake
set(ENV{PKG_CONFIG_PATH} "${PC_DIR}")
execute_process(
  COMMAND "${PKG_CONFIG}" --modversion neuron
  OUTPUT_VARIABLE pc_version
  OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT pc_version STREQUAL VERSION)
  message(FATAL_ERROR "neuron.pc says version \"${pc_version}\", the project is ${VERSION}")
endif()
execute_process(
  COMMAND "${PKG_CONFIG}" --cflags --libs neuron
  OUTPUT_VARIABLE pkg_flags
  ERROR_VARIABLE error
  RESULT_VARIABLE status
  OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "pkg-config failed (${status}): ${error}")
endif()
string(FIND "${pkg_flags}" "-I${STAGE}/" include_at)
string(FIND "${pkg_flags}" "-L${STAGE}/" library_at)
if(include_at EQUAL -1 OR library_at EQUAL -1)
  message(FATAL_ERROR "the flags do not lead into ${STAGE}: ${pkg_flags}")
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
