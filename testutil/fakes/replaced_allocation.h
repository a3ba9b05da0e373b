#ifndef TESTUTIL_FAKES_REPLACED_ALLOCATION_H_
#define TESTUTIL_FAKES_REPLACED_ALLOCATION_H_

#include <cstddef>

// Every form of the global operator new and delete goes through these two in
// a binary that links replaced_allocation.cc and defines them: `test_allocate`
// returns nullptr for a failure, `test_release` takes what it gave, or null.
void* test_allocate(std::size_t size) noexcept;
void test_release(void* block) noexcept;

#endif  // TESTUTIL_FAKES_REPLACED_ALLOCATION_H_
