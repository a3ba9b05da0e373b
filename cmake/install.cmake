# What `cmake --install` stages: the program, its manual page, and the neuron
# library with its header, a CMake package config and a pkg-config file, so
# that another project can write find_package(neuron CONFIG REQUIRED) and link
# neuron::neuron, or build with `pkg-config --cflags --libs neuron`.
include(CMakePackageConfigHelpers)

set(NEURON_CONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/neuron)

install(TARGETS neuron-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The manual page is installed compressed where gzip is at hand, as Debian
# wants it; -n leaves out the name and time, so the bytes do not change from
# one build to the next.
find_program(NEURON_GZIP gzip)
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
# The page names the project's version, filled in here.
set(NEURON_MANUAL_PAGE ${PROJECT_BINARY_DIR}/neuron-sim.1)
configure_file(${PROJECT_SOURCE_DIR}/driver/neuron-sim.1.in ${NEURON_MANUAL_PAGE} @ONLY)
set(manual_page ${NEURON_MANUAL_PAGE})
if(NEURON_GZIP AND NOT WIN32)
  set(NEURON_MANUAL_PAGE_NAME neuron-sim.1.gz)
  neuron_gzip(${manual_page} ${PROJECT_BINARY_DIR}/${NEURON_MANUAL_PAGE_NAME})
  add_custom_target(neuron_manual_page ALL DEPENDS ${PROJECT_BINARY_DIR}/${NEURON_MANUAL_PAGE_NAME})
  install(FILES ${PROJECT_BINARY_DIR}/${NEURON_MANUAL_PAGE_NAME}
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  set(NEURON_MANUAL_PAGE_NAME neuron-sim.1)
  install(FILES ${manual_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

install(TARGETS neuron EXPORT neuronTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/neuron/neuron.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/neuron)
install(EXPORT neuronTargets
  NAMESPACE neuron::
  DESTINATION ${NEURON_CONFIG_DIR})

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
  DESTINATION ${NEURON_CONFIG_DIR})

# pkg-config: the include and library folders below the prefix installed to.
foreach(dir LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
    set(NEURON_PC_${dir} "${CMAKE_INSTALL_${dir}}")
  else()
    set(NEURON_PC_${dir} "\${prefix}/${CMAKE_INSTALL_${dir}}")
  endif()
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/neuron.pc.in ${PROJECT_BINARY_DIR}/neuron.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/neuron.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
