# Run by CPack on the files staged for the packages, before it packs them:
# strips them as Debian's own packages are stripped, programs and shared
# libraries of all but their symbols for linking, static libraries of their
# debugging data, both of the compiler's notes.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(file IN LISTS staged)
  if(IS_SYMLINK "${file}")
    continue()
  endif()
  if(file MATCHES "\\.a$")
    set(how --strip-debug --enable-deterministic-archives)
  elseif(file MATCHES "/bin/[^/]+$" OR file MATCHES "\\.so(\\.[0-9]+)*$")
    set(how --strip-unneeded)
  else()
    continue()
  endif()
  execute_process(
    COMMAND "${CPACK_NEURON_STRIP}" ${how} --remove-section=.comment --remove-section=.note "${file}"
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
