# GoogleTest: the installed one, or built from its sources with this
# project's compiler where the installed one does not fit (another target,
# another standard library).
if(NEURON_GTEST_SOURCE_DIR)
  # Its project also enables C.
  enable_language(C)
  set(INSTALL_GTEST OFF)
  set(BUILD_GMOCK OFF)
  set(gtest_force_shared_crt ON)
  # Static whatever BUILD_SHARED_LIBS says: a MinGW DLL of it would export
  # the runtime it links statically, which the test programs link too.
  set(neuron_build_shared_libs ${BUILD_SHARED_LIBS})
  set(BUILD_SHARED_LIBS OFF)
  add_subdirectory(${NEURON_GTEST_SOURCE_DIR} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  set(BUILD_SHARED_LIBS ${neuron_build_shared_libs})
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# CTest tells a skipped test by the status of its program alone
# (testutil/runner/test_status.h), never by its output, where a failure
# message may quote GoogleTest's skip line.
set(NEURON_SKIPPED_STATUS 77)

# A unit test that runs this long counts as failed: one that loops ends in
# seconds, not at the suite's limit. The slowest takes about a second in an
# optimized native build; emulated, instrumented or unoptimized ones get more.
if(NEURON_EMULATOR OR NEURON_SANITIZE OR NOT CMAKE_BUILD_TYPE MATCHES "^Rel")
  set(seconds 120)
else()
  set(seconds 10)
endif()
set(NEURON_TEST_SECONDS ${seconds} CACHE STRING
  "Seconds each GoogleTest case may run before it counts as failed")

# Builds the test program NAME from NAME.cc in the current folder, linked
# with testutil (and so with the program's code and the neuron), the shared
# main and LIBRARIES, and registers each of its tests. Where the platform
# lacks one of NEEDS (cmake/platform.cmake), NAME is a skipped test instead,
# with the reason. FMA: its tests also run against the code built for fused
# multiply-add (testutil/CMakeLists.txt).
function(neuron_unit_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "FMA" "" "NEEDS;LIBRARIES")
  foreach(need IN LISTS arg_NEEDS)
    if(NEURON_LACKS_${need})
      neuron_skipped_test(${name} "${NEURON_LACKS_${need}}")
      return()
    endif()
  endforeach()
  add_executable(${name} ${name}.cc)
  target_link_libraries(${name} PRIVATE testutil testutil_main ${arg_LIBRARIES})
  neuron_gtests(${name})
  if(arg_FMA)
    set_property(GLOBAL APPEND PROPERTY NEURON_FMA_TESTS ${name})
  endif()
endfunction()

# Registers every test of the GoogleTest program `target` as a CTest test.
# OUTSIDE_SUITE leaves them out of this build's suite; NAME_OF_INCLUDE names
# a variable set to the file that registers them.
function(neuron_gtests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "OUTSIDE_SUITE" "TEST_PREFIX;NAME_OF_INCLUDE" "")
  gtest_discover_tests(${target} TEST_PREFIX "${arg_TEST_PREFIX}" DISCOVERY_TIMEOUT 60
    PROPERTIES SKIP_RETURN_CODE ${NEURON_SKIPPED_STATUS} TIMEOUT ${NEURON_TEST_SECONDS})
  # The discovery gives every test a pattern that takes GoogleTest's skip
  # line anywhere in the output as a skip, and CTest only ever adds to the
  # patterns of a test: the pattern is taken out of the file it writes.
  get_property(counter TARGET ${target} PROPERTY CTEST_DISCOVERED_TEST_COUNTER)
  set(files "${CMAKE_CURRENT_BINARY_DIR}/${target}[${counter}]")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} "-DTESTS_FILE=${files}_tests.cmake"
      -P ${PROJECT_SOURCE_DIR}/cmake/drop_skip_pattern.cmake
    VERBATIM)
  if(arg_OUTSIDE_SUITE)
    get_property(includes DIRECTORY PROPERTY TEST_INCLUDE_FILES)
    list(REMOVE_ITEM includes "${files}_include.cmake")
    set_property(DIRECTORY PROPERTY TEST_INCLUDE_FILES ${includes})
  endif()
  if(arg_NAME_OF_INCLUDE)
    set(${arg_NAME_OF_INCLUDE} "${files}_include.cmake" PARENT_SCOPE)
  endif()
endfunction()

# A skipped test, so that what cannot run here still shows in the results,
# with its reason, which configure also says. Like every test, it tells
# CTest of the skip by its status alone (testutil/runner/skipped_test.cc).
function(neuron_skipped_test name reason)
  message(STATUS "Skipped test ${name}: ${reason}")
  add_test(NAME ${name} COMMAND skipped_test "${reason}")
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE ${NEURON_SKIPPED_STATUS})
endfunction()

# Wine makes its prefix on the first run, which takes seconds: it is made
# now, before test discovery runs each test program under a time limit.
if(NEURON_WINEPREFIX AND NOT EXISTS ${NEURON_WINEPREFIX}/system.reg)
  message(STATUS "Making the wine prefix ${NEURON_WINEPREFIX}")
  execute_process(COMMAND ${NEURON_EMULATOR} wineboot --init
    RESULT_VARIABLE wineboot_status OUTPUT_QUIET ERROR_QUIET TIMEOUT 300)
  if(NOT wineboot_status EQUAL 0)
    message(FATAL_ERROR "wineboot failed (${wineboot_status}) in ${NEURON_WINEPREFIX}")
  endif()
endif()
