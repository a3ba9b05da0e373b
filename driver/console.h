#ifndef DRIVER_CONSOLE_H_
#define DRIVER_CONSOLE_H_

#include <istream>
#include <memory>
#include <ostream>

#include "driver/descriptor_calls.h"
#include "driver/descriptor_streams.h"

// The process's standard input, output and error as streams over their
// descriptors. Input and error are tied to output, so that a read or a
// message comes after all that was written before it. On a terminal that
// output and error share, messages start on a line of their own and the end
// leaves a line start.
class Console {
 public:
  Console();
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  std::istream& in() { return in_; }
  std::ostream& out() { return out_; }
  std::ostream& err() { return err_; }

 private:
  SystemDescriptorCalls calls_;
  std::unique_ptr<TerminalLine> line_;  // null unless output and error share
  DescriptorInput in_buffer_;
  DescriptorOutput out_buffer_;
  DescriptorOutput err_buffer_;
  std::istream in_;
  std::ostream out_;
  std::ostream err_;
};

#endif  // DRIVER_CONSOLE_H_
