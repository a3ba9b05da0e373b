/*
 * Checks, on real pipes and a real temporary file, that same_file_or_pipe goes by the kernel
 * object behind a descriptor and not by handle value or path. Helpers make raw Windows handles,
 * which are wrapped in C runtime descriptors that then own them. A helper that fails yields
 * INVALID_HANDLE_VALUE, which turns into descriptor -1 and fails an assertion before the call
 * under test is reached.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <cstdint>
#include <string>

#include "driver/descriptor_calls.h"

namespace {

// A C runtime descriptor over a handle of the test's, closed at the end.
class Descriptor {
 public:
  // _open_osfhandle hands the handle over to the descriptor: _close closes both, so the test must
  // not call CloseHandle on it as well.
  explicit Descriptor(HANDLE handle)
      : descriptor_(
            handle == INVALID_HANDLE_VALUE
                ? -1
                : _open_osfhandle(reinterpret_cast<std::intptr_t>(handle),
                                  _O_WRONLY)) {}
  ~Descriptor() {
    if (descriptor_ >= 0) {
      _close(descriptor_);
    }
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return descriptor_; }

 private:
  int descriptor_;
};

// The copy has another handle value for the same object, so comparing values is not enough and
// one_object has to ask CompareObjectHandles.
HANDLE copy_of(HANDLE handle) {
  HANDLE copy = INVALID_HANDLE_VALUE;
  const HANDLE process = GetCurrentProcess();
  return DuplicateHandle(process, handle, process, &copy, 0, FALSE,
                         DUPLICATE_SAME_ACCESS) != 0
             ? copy
             : INVALID_HANDLE_VALUE;
}

HANDLE write_end_of_new_pipe() {
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  if (CreatePipe(&read_end, &write_end, nullptr, 0) == 0) {
    return INVALID_HANDLE_VALUE;
  }
  // The write end alone keeps the pipe object alive, and nothing is written to it, so no reader is
  // needed.
  CloseHandle(read_end);
  return write_end;
}

// Each open must share writing, or the second open of the path would fail while the first handle
// is held.
HANDLE opened(const std::string& path) {
  return CreateFileA(path.c_str(), GENERIC_WRITE,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr);
}

// `2>&1` in a console gives two handles of one pipe or one open file, which
// are that one object; the same file opened twice is two.
TEST(SameFileOrPipe, FindsOnePipeOrOneOpenFileThroughTwoHandles) {
  char folder[MAX_PATH + 1] = {};
  char path[MAX_PATH + 1] = {};
  ASSERT_NE(GetTempPathA(sizeof folder, folder), 0U);
  // The 0 has the system choose an unused name and create the file, so both later opens find it
  // there.
  ASSERT_NE(GetTempFileNameA(folder, "neu", 0, path), 0U);
  const HANDLE pipe = write_end_of_new_pipe();
  const HANDLE file = opened(path);
  const Descriptor pipe_end(pipe);
  const Descriptor pipe_copy(copy_of(pipe));
  const Descriptor other_pipe(write_end_of_new_pipe());
  const Descriptor file_end(file);
  const Descriptor file_copy(copy_of(file));
  const Descriptor reopened(opened(path));
  const struct {
    const char* what;
    int first;
    int second;
    bool same;
  } cases[] = {
      {"one pipe", pipe_end.get(), pipe_copy.get(), true},
      {"one pipe, one handle", pipe_end.get(), pipe_end.get(), true},
      {"two pipes", pipe_end.get(), other_pipe.get(), false},
      {"one open file", file_end.get(), file_copy.get(), true},
      {"one file opened twice", file_end.get(), reopened.get(), false},
      {"a file and a pipe", file_end.get(), pipe_end.get(), false},
  };
  SystemDescriptorCalls calls;
  for (const auto& c : cases) {
    ASSERT_TRUE(c.first >= 0 && c.second >= 0) << c.what;
    EXPECT_EQ(calls.same_file_or_pipe(c.first, c.second), c.same) << c.what;
  }
  // The descriptors are still open here; FILE_SHARE_DELETE permits the call, and the file goes
  // once their destructors have closed the last handle.
  DeleteFileA(path);
}

}  // namespace
