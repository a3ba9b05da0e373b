#include <iostream>

#include "driver/program.h"

int main() {
  // The streams keep their own buffers instead of going through stdio for
  // every character; std::cin stays tied to std::cout, so prompts are flushed
  // before each read.
  std::ios_base::sync_with_stdio(false);
  return run_program(std::cin, std::cout, std::cerr);
}
