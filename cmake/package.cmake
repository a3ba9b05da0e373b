# `cpack --preset deb`: two Debian packages, neuron-sim (the program
# component) and libneuron-dev (the development component), each with the
# copyright file and changelog Debian asks for, binaries stripped as Debian
# strips them. Only for this project itself, not when a parent adds it.
if(NOT PROJECT_IS_TOP_LEVEL OR NOT NEURON_INSTALL)
  return()
endif()

# Debian's files go into the packages only, not into a plain `cmake --install`.
if(NEURON_GZIP)
  set(changelog ${PROJECT_BINARY_DIR}/changelog.Debian.gz)
  neuron_gzip(${PROJECT_SOURCE_DIR}/packaging/changelog ${changelog})
  add_custom_target(neuron_changelog ALL DEPENDS ${changelog})
endif()
set(packages program neuron-sim development libneuron-dev)
while(packages)
  list(POP_FRONT packages component package)
  set(doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright
    DESTINATION ${doc_dir} COMPONENT ${component} EXCLUDE_FROM_ALL)
  if(changelog)
    install(FILES ${changelog} DESTINATION ${doc_dir} COMPONENT ${component} EXCLUDE_FROM_ALL)
  endif()
endwhile()

set(CPACK_PACKAGE_NAME neuron-sim)
set(CPACK_PACKAGE_VENDOR "The neuron-sim project")
set(CPACK_PACKAGE_CONTACT "The neuron-sim project <neuron-sim@example.org>")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_NEURON_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian_strip.cmake)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program development)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SOURCE neuron-sim)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME neuron-sim)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION science)
string(JOIN "" CPACK_DEBIAN_PROGRAM_DESCRIPTION
  "console simulator of one artificial neuron\n"
  "neuron-sim asks for a sweep range, two weights and a bias, evaluates a\n"
  "neuron with two inputs and a threshold activation at every point of the\n"
  "grid the range spans, and prints the outputs as a table of -1, 0 and 1.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libneuron-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
string(JOIN "" CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
  "artificial neuron with a replaceable activation (development files)\n"
  "The neuron of neuron-sim as a static library with its header, a CMake\n"
  "package and a pkg-config file, for programs that derive their own\n"
  "activation from it.")

set(CPACK_GENERATOR DEB)
include(CPack)
