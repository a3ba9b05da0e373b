#ifndef TESTUTIL_REPLACED_ALLOCATION_H_
#define TESTUTIL_REPLACED_ALLOCATION_H_

#include <cstddef>

// A binary that links replaced_allocation.cc has every form of the global
// operator new and delete go through these two, which it defines itself.
// `test_allocate` returns nullptr for a failure; `test_release` takes what it
// returned, or nullptr.
void* test_allocate(std::size_t size) noexcept;
void test_release(void* block) noexcept;

#endif  // TESTUTIL_REPLACED_ALLOCATION_H_
