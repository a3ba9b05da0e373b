#ifndef DRIVER_DESCRIPTOR_CALLS_H_
#define DRIVER_DESCRIPTOR_CALLS_H_

#include <cstddef>
#include <optional>

// What one read or write call did: `count` bytes moved, or the system's
// `error` (an errno value) when it failed. Neither means the end of input.
struct Transfer {
  std::size_t count = 0;
  int error = 0;
};

// The system calls the console streams make on a descriptor. Each answers
// as the system does, EINTR and partial writes included; the streams decide
// what to do with that. A test may give calls of its own.
class DescriptorCalls {
 public:
  DescriptorCalls() = default;
  virtual ~DescriptorCalls() = default;
  DescriptorCalls(const DescriptorCalls&) = delete;
  DescriptorCalls& operator=(const DescriptorCalls&) = delete;

  // One read call, of at most `size` bytes.
  virtual Transfer read(int descriptor, char* data, std::size_t size) = 0;
  // One write call, which may take fewer than `size` bytes.
  virtual Transfer write(int descriptor, const char* data,
                         std::size_t size) = 0;
  // Moves the descriptor's offset by `offset`; false where it cannot.
  virtual bool seek_by(int descriptor, long offset) = 0;
  // Whether the descriptor is a file whose offset can be set back, read so
  // that the bytes taken are the bytes moved over.
  virtual bool seekable_file(int descriptor) = 0;
  // Whether both descriptors are the same terminal, where the cursor is
  // shared.
  virtual bool same_terminal(int first, int second) = 0;
  // Whether what is written to either descriptor lands after all that was
  // written to the other before it: one pipe (or socket), one open file, or
  // one file that both append to.
  virtual bool same_file_or_pipe(int first, int second) = 0;
  // Whether the terminal shows what is typed at it as it is typed.
  virtual bool echoes_typing(int descriptor) = 0;
  // How many typed bytes wait to be read (on a terminal, those of whole
  // lines); nothing where the system cannot say.
  virtual std::optional<std::size_t> typed_ahead(int descriptor) = 0;
};

// The calls of the system the program runs on: POSIX calls
// (descriptor_calls_posix.cc, also under node, with descriptor_devices_posix.cc
// or, under node, descriptor_devices_node.cc) or the C runtime and console
// calls of Windows (descriptor_calls_windows.cc).
class SystemDescriptorCalls final : public DescriptorCalls {
 public:
  Transfer read(int descriptor, char* data, std::size_t size) override;
  Transfer write(int descriptor, const char* data, std::size_t size) override;
  bool seek_by(int descriptor, long offset) override;
  bool seekable_file(int descriptor) override;
  bool same_terminal(int first, int second) override;
  bool same_file_or_pipe(int first, int second) override;
  bool echoes_typing(int descriptor) override;
  std::optional<std::size_t> typed_ahead(int descriptor) override;
};

#endif  // DRIVER_DESCRIPTOR_CALLS_H_
