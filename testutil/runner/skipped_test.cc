// The program of a test that cannot run here (neuron_skipped_test): it
// prints its arguments, the reason, after "skipped: " and exits with the
// status that CTest takes for a skip.
#include <iostream>

#include "testutil/runner/test_status.h"

int main(int argc, char** argv) {
  std::cout << "skipped:";
  for (int i = 1; i < argc; ++i) {
    std::cout << ' ' << argv[i];
  }
  std::cout << '\n';
  return kSkippedStatus;
}
