# Takes out of TESTS_FILE, as gtest_discover_tests wrote it, the skip pattern
# it gives every test, so that CTest tells a skip by the status alone. Fails
# where a CMake writes the pattern otherwise, rather than keep it unseen.
file(READ ${TESTS_FILE} tests)
string(REPLACE [===[ SKIP_REGULAR_EXPRESSION [==[\[  SKIPPED \]]==]]===] "" tests "${tests}")
if(tests MATCHES "SKIP_REGULAR_EXPRESSION")
  message(FATAL_ERROR "${TESTS_FILE} keeps a skip pattern this script does not know")
endif()
file(WRITE ${TESTS_FILE} "${tests}")
