#include "driver/console.h"

namespace {

constexpr int kInput = 0;
constexpr int kOutput = 1;
constexpr int kError = 2;
// Large enough for the table's rows to leave in few writes.
constexpr std::size_t kOutputBufferSize = std::size_t{64} * 1024;
// Each message leaves in one write.
constexpr std::size_t kErrorBufferSize = 4096;

// The line that output and error share, or null. On a terminal its typing
// counts only where the input is that terminal and echoes there.
std::unique_ptr<SharedLine> shared_line(DescriptorCalls& calls,
                                        bool on_one_terminal) {
  if (on_one_terminal) {
    const bool typed_there =
        calls.same_terminal(kInput, kOutput) && calls.echoes_typing(kInput);
    return std::make_unique<SharedLine>(calls, typed_there ? kInput : -1);
  }
  if (calls.same_file_or_pipe(kOutput, kError)) {
    return std::make_unique<SharedLine>(calls);
  }
  return nullptr;
}

SharedLine* typing_line(SharedLine* line) {
  return line != nullptr && line->shows_typing() ? line : nullptr;
}

}  // namespace

Console::Console(DescriptorCalls& calls)
    : on_one_terminal_(calls.same_terminal(kOutput, kError)),
      line_(shared_line(calls, on_one_terminal_)),
      in_buffer_(calls, kInput, typing_line(line_.get())),
      out_buffer_(calls, kOutput, kOutputBufferSize, line_.get()),
      err_buffer_(calls, kError, kErrorBufferSize, line_.get(), true),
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
  // The shell's prompt then starts a line. A pipe or file gets nothing: a
  // run that says nothing writes nothing to standard error.
  if (on_one_terminal_) {
    err_buffer_.end_line();
  }
}
