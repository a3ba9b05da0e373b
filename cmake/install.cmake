# What `cmake --install` stages: the program, its manual page, and the neuron
# library with its header and a package config, so that another project can
# write find_package(neuron CONFIG REQUIRED) and link neuron::neuron.
include(CMakePackageConfigHelpers)

set(NEURON_CONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/neuron)

install(TARGETS neuron-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/driver/neuron-sim.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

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
