# With NEURON_DEBIAN_BUILD_FLAGS (the package preset), everything is compiled
# and linked with the flags Debian builds its packages with, hardening
# included (stack protector, fortified functions, read-only relocations,
# immediate binding), as dpkg-buildflags gives them.
option(NEURON_DEBIAN_BUILD_FLAGS "Compile and link with Debian's build and hardening flags (dpkg-buildflags)" OFF)
if(NOT NEURON_DEBIAN_BUILD_FLAGS)
  return()
endif()

find_program(NEURON_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT NEURON_DPKG_BUILDFLAGS)
  message(FATAL_ERROR "NEURON_DEBIAN_BUILD_FLAGS needs dpkg-buildflags (Debian: dpkg-dev)")
endif()
mark_as_advanced(NEURON_DPKG_BUILDFLAGS)

# Run from the source folder, whose path the flags map to ".", so that it
# is not written into the binaries.
function(neuron_debian_flags kind out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
      ${NEURON_DPKG_BUILDFLAGS} --get ${kind}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE flags
    OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  set(${out} "${flags}" PARENT_SCOPE)
endfunction()
neuron_debian_flags(CPPFLAGS cpp_flags)
neuron_debian_flags(CXXFLAGS cxx_flags)
neuron_debian_flags(LDFLAGS ld_flags)
string(APPEND CMAKE_CXX_FLAGS " ${cpp_flags} ${cxx_flags}")
foreach(kind EXE SHARED MODULE)
  string(APPEND CMAKE_${kind}_LINKER_FLAGS " ${ld_flags}")
endforeach()
message(STATUS "Debian build flags: ${cpp_flags} ${cxx_flags}; linked with ${ld_flags}")
