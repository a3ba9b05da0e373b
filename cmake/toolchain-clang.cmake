# clang and clang++ by their plain names, or the ones the environment
# variables CLANG and CLANGXX name (such as clang++-15).
if(DEFINED ENV{CLANG})
  set(CMAKE_C_COMPILER $ENV{CLANG})
else()
  set(CMAKE_C_COMPILER clang)
endif()
if(DEFINED ENV{CLANGXX})
  set(CMAKE_CXX_COMPILER $ENV{CLANGXX})
else()
  set(CMAKE_CXX_COMPILER clang++)
endif()
