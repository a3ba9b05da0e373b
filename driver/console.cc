#include "driver/console.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr int kInput = 0;
constexpr int kOutput = 1;
constexpr int kError = 2;
// Large enough for the table's rows to leave in few writes.
constexpr std::size_t kOutputBufferSize = std::size_t{64} * 1024;
// Each message leaves in one write.
constexpr std::size_t kErrorBufferSize = 4096;

// Whether both descriptors are the same terminal, where the cursor's place
// is shared.
bool same_terminal(int first, int second) {
#ifdef _WIN32
  DWORD mode = 0;
  // A process has one console: two descriptors on it are on the same one.
  return _isatty(first) != 0 && _isatty(second) != 0 &&
         GetConsoleMode(reinterpret_cast<HANDLE>(_get_osfhandle(first)),
                        &mode) != 0 &&
         GetConsoleMode(reinterpret_cast<HANDLE>(_get_osfhandle(second)),
                        &mode) != 0;
#else
  struct stat first_status {};
  struct stat second_status {};
  return isatty(first) != 0 && isatty(second) != 0 &&
         fstat(first, &first_status) == 0 &&
         fstat(second, &second_status) == 0 &&
         first_status.st_rdev == second_status.st_rdev;
#endif
}

std::unique_ptr<TerminalLine> shared_terminal_line() {
  return same_terminal(kOutput, kError) ? std::make_unique<TerminalLine>()
                                        : nullptr;
}

}  // namespace

Console::Console()
    : line_(shared_terminal_line()),
      in_buffer_(kInput, line_ && same_terminal(kInput, kOutput) ? line_.get()
                                                                 : nullptr),
      out_buffer_(kOutput, kOutputBufferSize, line_.get()),
      err_buffer_(kError, kErrorBufferSize, line_.get(), true),
      in_(&in_buffer_),
      out_(&out_buffer_),
      err_(&err_buffer_) {
  in_.tie(&out_);
}

Console::~Console() {
  out_.flush();
  err_.flush();
  err_buffer_.end_line();
}
