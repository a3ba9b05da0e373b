# Fails unless the newest entry of the Debian changelog CHANGELOG is for
# VERSION, the project's version, with a Debian revision after it.
#   cmake -DCHANGELOG=file -DVERSION=x.y.z -P changelog_version.cmake
file(STRINGS "${CHANGELOG}" first_line LIMIT_COUNT 1)
if(NOT first_line MATCHES "^neuron-sim \\(([^)]+)-[0-9]+\\) ")
  message(FATAL_ERROR "the changelog does not begin with an entry: \"${first_line}\"")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "the changelog's newest entry is for ${CMAKE_MATCH_1}, the project is ${VERSION}")
endif()
