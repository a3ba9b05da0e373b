# `cpack --preset deb`: a Debian package of everything the install stages,
# with the copyright file and changelog Debian asks for, binaries stripped.
# Only for this project itself, not when a parent project adds it.
if(NOT PROJECT_IS_TOP_LEVEL)
  return()
endif()

set(doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/neuron-sim)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${doc_dir})
if(NEURON_GZIP AND NOT WIN32)
  set(changelog ${PROJECT_BINARY_DIR}/changelog.Debian.gz)
  neuron_gzip(${PROJECT_SOURCE_DIR}/packaging/changelog ${changelog})
  add_custom_target(neuron_changelog ALL DEPENDS ${changelog})
  install(FILES ${changelog} DESTINATION ${doc_dir})
endif()

set(CPACK_PACKAGE_NAME neuron-sim)
set(CPACK_PACKAGE_VENDOR "The neuron-sim project")
set(CPACK_PACKAGE_CONTACT "The neuron-sim project <neuron-sim@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "console simulator of one artificial neuron")
set(CPACK_PACKAGE_DESCRIPTION
  "neuron-sim asks for a sweep range, two weights and a bias, evaluates a\n"
  "neuron with two inputs and a threshold activation at every point of the\n"
  "grid the range spans, and prints the outputs as a table of -1, 0 and 1.\n"
  "The package also holds the neuron as a static library with its header,\n"
  "a CMake package and a pkg-config file, for programs that derive their own\n"
  "activation.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_GENERATOR DEB)
include(CPack)
