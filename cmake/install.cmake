# What `cmake --install` stages, in two components: `program` (neuron-sim and
# its manual page) and `development` (the neuron library with its header, a
# CMake package config and a pkg-config file), so that another project can
# write find_package(neuron CONFIG REQUIRED) and link neuron::neuron, or build
# with `pkg-config --cflags --libs neuron`. The Debian packages are the two.
include(CMakePackageConfigHelpers)

# The manual page names the project's version, filled in here.
set(NEURON_MANUAL_PAGE ${PROJECT_BINARY_DIR}/neuron-sim.1)
configure_file(${PROJECT_SOURCE_DIR}/driver/neuron-sim.1.in ${NEURON_MANUAL_PAGE} @ONLY)

# A parent project that adds this one installs none of it unless it asks.
if(NOT NEURON_INSTALL)
  return()
endif()

set(NEURON_CONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/neuron)

install(TARGETS neuron-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
if(NEURON_RUNTIME_DLLS)
  install(FILES ${NEURON_RUNTIME_DLLS} DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
endif()

# Files are installed compressed where gzip is at hand, as Debian wants them
# (not on Windows); -n leaves out the name and time, so the bytes do not
# change from one build to the next.
if(NOT WIN32)
  find_program(NEURON_GZIP gzip)
endif()
mark_as_advanced(NEURON_GZIP)
function(neuron_gzip source compressed)
  get_filename_component(copy ${compressed} NAME_WLE)
  set(copy ${PROJECT_BINARY_DIR}/compressed/${copy})
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
    COMMAND ${NEURON_GZIP} -9nf ${copy}
    COMMAND ${CMAKE_COMMAND} -E rename ${copy}.gz ${compressed}
    DEPENDS ${source}
    VERBATIM)
endfunction()
if(NEURON_GZIP)
  set(NEURON_MANUAL_PAGE_NAME neuron-sim.1.gz)
  neuron_gzip(${NEURON_MANUAL_PAGE} ${PROJECT_BINARY_DIR}/${NEURON_MANUAL_PAGE_NAME})
  add_custom_target(neuron_manual_page ALL DEPENDS ${PROJECT_BINARY_DIR}/${NEURON_MANUAL_PAGE_NAME})
  install(FILES ${PROJECT_BINARY_DIR}/${NEURON_MANUAL_PAGE_NAME}
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)
else()
  set(NEURON_MANUAL_PAGE_NAME neuron-sim.1)
  install(FILES ${NEURON_MANUAL_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)
endif()

# A shared library is what the program needs to run; its link name, import
# library or static archive is for building against it.
install(TARGETS neuron EXPORT neuronTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT program
    NAMELINK_COMPONENT development
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
install(FILES ${PROJECT_SOURCE_DIR}/neuron/neuron.h ${PROJECT_SOURCE_DIR}/neuron/perceptron.h
  ${PROJECT_BINARY_DIR}/include/neuron/neuron_export.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/neuron COMPONENT development)
install(EXPORT neuronTargets
  NAMESPACE neuron::
  DESTINATION ${NEURON_CONFIG_DIR} COMPONENT development)

configure_package_config_file(
  ${CMAKE_CURRENT_LIST_DIR}/neuronConfig.cmake.in
  ${PROJECT_BINARY_DIR}/neuronConfig.cmake
  INSTALL_DESTINATION ${NEURON_CONFIG_DIR})
write_basic_package_version_file(
  ${PROJECT_BINARY_DIR}/neuronConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/neuronConfig.cmake
  ${PROJECT_BINARY_DIR}/neuronConfigVersion.cmake
  DESTINATION ${NEURON_CONFIG_DIR} COMPONENT development)

# pkg-config: the prefix is found from where neuron.pc itself lies, so that
# the flags hold wherever the files were installed or moved (--prefix,
# DESTDIR). Under /usr, where a distribution's package installs them, the
# paths are plain, as pkg-config leaves out only /usr/include and the
# system's library folder written so (`${pcfiledir}/../../../include` would
# stay in the flags); an unpacked package then takes PKG_CONFIG_SYSROOT_DIR.
# Folders given as absolute paths stay as they are.
set(NEURON_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr" OR IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}"
    OR IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(NEURON_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH up /prefix/${NEURON_PC_DIR} /prefix)
  string(REGEX REPLACE "/$" "" up "${up}")
  set(NEURON_PC_PREFIX "\${pcfiledir}/${up}")
endif()
foreach(dir LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
    set(NEURON_PC_${dir} "${CMAKE_INSTALL_${dir}}")
  else()
    set(NEURON_PC_${dir} "\${prefix}/${CMAKE_INSTALL_${dir}}")
  endif()
endforeach()
# A program linked with the shared library finds it where neuron.pc found it
# (not on Windows, whose DLLs are found on the PATH).
set(NEURON_PC_LIBS "")
if(BUILD_SHARED_LIBS AND NOT WIN32)
  set(NEURON_PC_LIBS " -Wl,-rpath,\${libdir}")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/neuron.pc.in ${PROJECT_BINARY_DIR}/neuron.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/neuron.pc DESTINATION ${NEURON_PC_DIR} COMPONENT development)
