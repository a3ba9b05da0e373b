#include <cstdio>
#include <iostream>
#include <new>
#include <string_view>
#include <vector>

#include "driver/program.h"

#ifdef _LIBCPP_VERSION
#include <unistd.h>

#include "driver/descriptor_input.h"
#endif

int main(int argc, char* argv[]) {
  try {
    // The streams keep their own buffers instead of going through stdio for
    // every character; std::cin stays tied to std::cout, so prompts are
    // flushed before each read.
    std::ios_base::sync_with_stdio(false);
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
#ifdef _LIBCPP_VERSION
    // libc++'s std::cin reads through C's stdio whatever sync_with_stdio
    // says, and cannot tell which characters have already arrived, which the
    // explanation of a failed answer quotes.
    DescriptorInput input_buffer(STDIN_FILENO);
    std::istream input(&input_buffer);
    input.tie(&std::cout);
    return run_program(input, std::cout, std::cerr, arguments);
#else
    return run_program(std::cin, std::cout, std::cerr, arguments);
#endif
  } catch (const std::bad_alloc&) {
    // Only the set-up gets here, and it may have left the streams without
    // buffers: C's unbuffered stderr allocates nothing.
    std::fputs("neuron-sim: memory allocation failure\n", stderr);
    return 1;
  }
}
