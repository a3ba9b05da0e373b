#include <cstdio>
#include <new>
#include <string_view>
#include <vector>

#include "driver/console.h"
#include "driver/messages.h"
#include "driver/program.h"

int main(int argc, char* argv[]) {
  try {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    SystemDescriptorCalls calls;
    Console console(calls);
    return run_program(console.in(), console.out(), console.err(), arguments);
  } catch (const std::bad_alloc&) {
    // Only the set-up gets here, before the streams have their buffers:
    // C's unbuffered stderr allocates nothing.
    std::fputs(kMessagePrefix, stderr);
    std::fputs("memory allocation failure\n", stderr);
    return kExitFailed;
  }
}
