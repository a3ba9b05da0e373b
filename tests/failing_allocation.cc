// Linked into a test build of the program: with NEURON_SIM_FAILING_ALLOCATION
// set to K in the environment, the allocation numbered K (from 0) and every
// one after it fail, as when memory runs out for good. Unset, nothing fails.
#include <atomic>
#include <cstdlib>
#include <new>

namespace {

long first_failing_allocation() {
  static const long first = [] {
    const char* const text = std::getenv("NEURON_SIM_FAILING_ALLOCATION");
    return text == nullptr ? -1L : std::strtol(text, nullptr, 10);
  }();
  return first;
}

std::atomic<long> allocations{0};

void* allocate(std::size_t size) noexcept {
  const long first = first_failing_allocation();
  if (first >= 0 && allocations++ >= first) {
    return nullptr;
  }
  return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

void* operator new(std::size_t size) {
  if (void* block = allocate(size)) {
    return block;
  }
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return allocate(size);
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept {
  std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
  std::free(block);
}
