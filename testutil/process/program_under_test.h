#ifndef TESTUTIL_PROCESS_PROGRAM_UNDER_TEST_H_
#define TESTUTIL_PROCESS_PROGRAM_UNDER_TEST_H_

// Whether the tests start the WebAssembly program under node (the build of
// the test programs that the WebAssembly suite makes). Node keeps the
// program from seeing some things; a case that needs one skips there,
// saying which.
#ifdef NEURON_SIM_UNDER_NODE
inline constexpr bool kUnderNode = true;
#else
inline constexpr bool kUnderNode = false;
#endif

#endif  // TESTUTIL_PROCESS_PROGRAM_UNDER_TEST_H_
