// Allocation failures on demand: this binary replaces the global allocation
// functions, so it holds only the tests that need them.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <sstream>
#include <string>

#include "driver/program.h"
#include "neuron/neuron.h"
#include "testutil/fakes/replaced_allocation.h"
#include "testutil/reference/dialogue_text.h"

namespace {

// Below zero: never fail. Otherwise the allocations left before every one
// fails, as when memory runs out for good.
std::atomic<long> allocations_before_failure{-1};
std::atomic<bool> failure_fired{false};
std::atomic<long> live_blocks{0};

}  // namespace

void* test_allocate(std::size_t size) noexcept {
  const long remaining = allocations_before_failure.load();
  if (remaining == 0) {
    failure_fired = true;
    return nullptr;
  }
  if (remaining > 0) {
    allocations_before_failure.store(remaining - 1);
  }
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block != nullptr) {
    ++live_blocks;
  }
  return block;
}

void test_release(void* block) noexcept {
  if (block != nullptr) {
    --live_blocks;
    std::free(block);
  }
}

namespace {

// Fails every allocation after `count` successful ones while it lives.
class FailingAllocation {
 public:
  explicit FailingAllocation(long count) {
    failure_fired = false;
    allocations_before_failure = count;
  }
  ~FailingAllocation() { allocations_before_failure = -1; }
  FailingAllocation(const FailingAllocation&) = delete;
  FailingAllocation& operator=(const FailingAllocation&) = delete;
  bool fired() const { return failure_fired; }
};

TEST(AllocationFailure, NeuronThrowsItsTextAndReleasesWhatItHadAllocated) {
  for (const long count : {0L, 1L}) {  // the weights, then the inputs
    const long live = live_blocks;
    char* text = nullptr;
    try {
      const FailingAllocation failing(count);
      Neuron neuron(2);
      ADD_FAILURE() << "no exception at allocation " << count;
    } catch (char* thrown) {
      text = thrown;
    }
    ASSERT_NE(text, nullptr) << count;
    EXPECT_STREQ(text, "memory allocation failure\n");
    EXPECT_EQ(live_blocks, live) << count;
  }
  const long live = live_blocks;
  { const Neuron neuron(2); }
  EXPECT_EQ(live_blocks, live);
}

// A fixed output buffer that allocates nothing, so that every allocation
// counted belongs to the run and the message still gets through.
class FixedOutput : public std::streambuf {
 public:
  FixedOutput() { setp(text_, text_ + sizeof text_); }
  std::string text() const { return std::string(pbase(), pptr()); }

 private:
  char text_[4096];
};

TEST(AllocationFailure, ProgramEndsWithStatusOneAndExactOutputAtEveryPoint) {
  const std::string full = kDialogue + kWorkedExampleTable;
  bool failed_at_the_neuron = false;
  long count = 0;
  for (;; ++count) {
    std::istringstream in("-1 1.5 0.5 1 1 0");
    FixedOutput buffer;
    std::ostream out(&buffer);
    FixedOutput error_buffer;
    std::ostream err(&error_buffer);
    in.tie(&out);
    int status = 0;
    bool fired = false;
    {
      const FailingAllocation failing(count);
      status = run_program(in, out, err);
      fired = failing.fired();
    }
    const std::string written = buffer.text();
    if (!fired) {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(written, full);
      EXPECT_EQ(error_buffer.text(), "");
      break;
    }
    EXPECT_EQ(status, 1) << count;
    EXPECT_EQ(error_buffer.text(), "neuron-sim: memory allocation failure\n")
        << count;
    EXPECT_EQ(written, full.substr(0, written.size())) << count;
    failed_at_the_neuron |= written == kOpening;
  }
  EXPECT_GE(count, 2);  // at least the neuron's two arrays were failed
  EXPECT_TRUE(failed_at_the_neuron);
}

}  // namespace
