#include "driver/console.h"

namespace {

constexpr int kInput = 0;
constexpr int kOutput = 1;
constexpr int kError = 2;
// Large enough for the table's rows to leave in few writes.
constexpr std::size_t kOutputBufferSize = std::size_t{64} * 1024;
// Each message leaves in one write.
constexpr std::size_t kErrorBufferSize = 4096;

// The line of the terminal that output and error share, or null. Its typing
// counts only where the input is that terminal and echoes there.
std::unique_ptr<TerminalLine> shared_terminal_line(DescriptorCalls& calls) {
  if (!calls.same_terminal(kOutput, kError)) {
    return nullptr;
  }
  const bool typed_there =
      calls.same_terminal(kInput, kOutput) && calls.echoes_typing(kInput);
  return std::make_unique<TerminalLine>(calls, typed_there ? kInput : -1);
}

TerminalLine* typing_line(TerminalLine* line) {
  return line != nullptr && line->shows_typing() ? line : nullptr;
}

}  // namespace

Console::Console()
    : line_(shared_terminal_line(calls_)),
      in_buffer_(calls_, kInput, typing_line(line_.get())),
      out_buffer_(calls_, kOutput, kOutputBufferSize, line_.get()),
      err_buffer_(calls_, kError, kErrorBufferSize, line_.get(), true),
      in_(&in_buffer_),
      out_(&out_buffer_),
      err_(&err_buffer_) {
  in_.tie(&out_);
  // A message comes after all that was written before it, as it would on
  // one device: a prompt held in the buffer when the input has ended too.
  err_.tie(&out_);
}

Console::~Console() {
  out_.flush();
  err_.flush();
  err_buffer_.end_line();
}
