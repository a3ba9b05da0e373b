# GoogleTest: the installed one, or built from its sources with this
# project's compiler where the installed one does not fit (another target,
# another standard library).
if(NEURON_GTEST_SOURCE_DIR)
  # Its project also enables C.
  enable_language(C)
  set(INSTALL_GTEST OFF)
  set(BUILD_GMOCK OFF)
  set(gtest_force_shared_crt ON)
  add_subdirectory(${NEURON_GTEST_SOURCE_DIR} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  if(NOT TARGET GTest::gtest_main)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# A skipped test, so that what cannot run on this platform still shows in
# the results, with its reason.
function(neuron_skipped_test name reason)
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "skipped: ${reason}")
  set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "^skipped: ")
endfunction()

# Where the tests run the built programs: through the target's emulator
# (qemu-user, wine) when there is one.
set(NEURON_EMULATOR ${CMAKE_CROSSCOMPILING_EMULATOR})

# Wine makes its prefix on the first run, which takes seconds: it is made
# now, before test discovery runs each test program under a time limit.
if(NEURON_WINEPREFIX AND NOT EXISTS ${NEURON_WINEPREFIX}/system.reg)
  message(STATUS "Making the wine prefix ${NEURON_WINEPREFIX}")
  execute_process(COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} wineboot --init
    RESULT_VARIABLE wineboot_status OUTPUT_QUIET ERROR_QUIET TIMEOUT 300)
  if(NOT wineboot_status EQUAL 0)
    message(FATAL_ERROR "wineboot failed (${wineboot_status}) in ${NEURON_WINEPREFIX}")
  endif()
endif()
