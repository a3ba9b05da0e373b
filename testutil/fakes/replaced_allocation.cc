/*
 * Turns a null from test_allocate into the failure each form of new promises: std::bad_alloc from
 * the throwing forms, null from the nothrow ones.
 */
#include "testutil/fakes/replaced_allocation.h"

#include <new>

void* operator new(std::size_t size) {
  if (void* block = test_allocate(size)) {
    return block;
  }
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return test_allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return test_allocate(size);
}
void operator delete(void* block) noexcept { test_release(block); }
void operator delete[](void* block) noexcept { test_release(block); }
// The size is dropped, so test_release has only the pointer to go by.
void operator delete(void* block, std::size_t) noexcept { test_release(block); }
void operator delete[](void* block, std::size_t) noexcept {
  test_release(block);
}
// A new (std::nothrow) expression calls this when the constructor throws.
void operator delete(void* block, const std::nothrow_t&) noexcept {
  test_release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
  test_release(block);
}
