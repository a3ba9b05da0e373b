# Where a shared neuron library (BUILD_SHARED_LIBS=ON) is found at run time.
if(NOT BUILD_SHARED_LIBS)
  return()
endif()

# Linux and the like: the build tree's programs through the RPATH CMake
# gives them, installed ones relative to their own folder, so that a staged
# or moved install runs too.
if(NOT WIN32 AND NOT DEFINED CMAKE_INSTALL_RPATH)
  file(RELATIVE_PATH library_from_program
    /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${CMAKE_INSTALL_LIBDIR})
  if(APPLE)
    set(CMAKE_INSTALL_RPATH @loader_path/${library_from_program})
  else()
    set(CMAKE_INSTALL_RPATH $ORIGIN/${library_from_program})
  endif()
endif()

# Windows looks beside the program: the build puts the programs and the DLL
# in one folder, and with MinGW copies the C++ runtime's DLLs there and
# installs them with the program.
if(WIN32 AND PROJECT_IS_TOP_LEVEL AND NOT CMAKE_RUNTIME_OUTPUT_DIRECTORY)
  set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
  if(MINGW)
    set(NEURON_RUNTIME_DLLS "")
    foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
      execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE dll_path OUTPUT_STRIP_TRAILING_WHITESPACE)
      if(IS_ABSOLUTE "${dll_path}" AND EXISTS "${dll_path}")
        list(APPEND NEURON_RUNTIME_DLLS ${dll_path})
      endif()
    endforeach()
    file(COPY ${NEURON_RUNTIME_DLLS} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
  endif()
endif()
