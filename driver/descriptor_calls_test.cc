#include "driver/descriptor_calls.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "testutil/process/descriptors_posix.h"
#include "testutil/process/temporary_file.h"

namespace {

// A descriptor opened in the test, closed at its end.
class Opened {
 public:
  explicit Opened(int descriptor) : descriptor_(descriptor) {}
  ~Opened() {
    if (descriptor_ >= 0) {
      close(descriptor_);
    }
  }
  Opened(const Opened&) = delete;
  Opened& operator=(const Opened&) = delete;
  int get() const { return descriptor_; }

 private:
  int descriptor_;
};

// `2>&1` onto a pipe or a file gives one pipe or one open file; the same
// file opened twice has two offsets, and each write would land over the
// other's, unless both append. Asking leaves each offset where it was.
TEST(SameFileOrPipe, FindsOnePipeOrOneOpenFile) {
  SystemDescriptorCalls calls;
  Pipe pipe;
  Pipe other_pipe;
  TemporaryFile file("1 2 3\n");
  ASSERT_TRUE(pipe.created() && other_pipe.created() && !file.path.empty());
  ASSERT_EQ(lseek(file.descriptor, 2, SEEK_SET), 2);
  const Opened pipe_copy(dup(pipe.write_end()));
  const Opened file_copy(dup(file.descriptor));
  const Opened reopened(open(file.path.c_str(), O_WRONLY));
  const Opened appending(open(file.path.c_str(), O_WRONLY | O_APPEND));
  const Opened appending_too(open(file.path.c_str(), O_WRONLY | O_APPEND));
  const Opened null_device(open("/dev/null", O_WRONLY));
  const Opened null_again(open("/dev/null", O_WRONLY));
  ASSERT_GE(reopened.get(), 0);
  ASSERT_EQ(lseek(reopened.get(), 2, SEEK_SET), 2);  // where the other is
  const struct {
    const char* what;
    int first;
    int second;
    bool same;
  } cases[] = {
      {"one pipe", pipe.write_end(), pipe_copy.get(), true},
      {"two pipes", pipe.write_end(), other_pipe.write_end(), false},
      {"one open file", file.descriptor, file_copy.get(), true},
      {"one file opened twice", file.descriptor, reopened.get(), false},
      {"one file, both appending", appending.get(), appending_too.get(), true},
      {"one file, one appending", appending.get(), reopened.get(), false},
      {"a file and a pipe", file.descriptor, pipe.write_end(), false},
      {"a device", null_device.get(), null_again.get(), false},
      {"closed", -1, -1, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(calls.same_file_or_pipe(c.first, c.second), c.same) << c.what;
    EXPECT_EQ(calls.same_file_or_pipe(c.second, c.first), c.same) << c.what;
  }
  EXPECT_EQ(lseek(file.descriptor, 0, SEEK_CUR), 2);
  EXPECT_EQ(lseek(reopened.get(), 0, SEEK_CUR), 2);
}

// What waits in a pipe is counted; where the system cannot count (a
// folder, a closed descriptor), nothing is said.
TEST(TypedAhead, CountsWhatWaitsOrSaysNothing) {
  SystemDescriptorCalls calls;
  Pipe pipe;
  ASSERT_TRUE(pipe.created());
  EXPECT_EQ(calls.typed_ahead(pipe.read_end()), std::optional<std::size_t>(0));
  ASSERT_EQ(write(pipe.write_end(), "1 2\n", 4), 4);
  EXPECT_EQ(calls.typed_ahead(pipe.read_end()), std::optional<std::size_t>(4));
  const Opened folder(open("/", O_RDONLY));
  ASSERT_GE(folder.get(), 0);
  EXPECT_EQ(calls.typed_ahead(folder.get()), std::nullopt);
  EXPECT_EQ(calls.typed_ahead(-1), std::nullopt);
}

}  // namespace
