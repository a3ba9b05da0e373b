#ifndef DRIVER_CONSOLE_H_
#define DRIVER_CONSOLE_H_

#include <istream>
#include <memory>
#include <ostream>

#include "driver/descriptor_calls.h"
#include "driver/descriptor_streams.h"

// The process's standard input, output and error as streams over their
// descriptors. Input and error are tied to output, so that a read or a
// message comes after all that was written before it. Where output and error
// share one terminal, pipe or file, a message starts on a line of its own; on
// a terminal the end also leaves a line start.
class Console {
 public:
  // Over the descriptors 0, 1 and 2, through `calls`, which must outlive the
  // console.
  explicit Console(DescriptorCalls& calls);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  std::istream& in() { return in_; }
  std::ostream& out() { return out_; }
  std::ostream& err() { return err_; }

 private:
  bool on_one_terminal_;              // output and error
  std::unique_ptr<SharedLine> line_;  // null unless output and error share
  DescriptorInput in_buffer_;
  DescriptorOutput out_buffer_;
  DescriptorOutput err_buffer_;
  std::istream in_;
  std::ostream out_;
  std::ostream err_;
};

#endif  // DRIVER_CONSOLE_H_
