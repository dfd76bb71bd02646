#include <sys/mman.h>
#include <unistd.h>

#include "platform/large_memory.h"

namespace vorla {
namespace {

constexpr size_t kLargePage = size_t{2} << 20;

size_t roundedUp(size_t n, size_t unit) { return (n + unit - 1) / unit * unit; }

}  // namespace

LargeMemory::LargeMemory(size_t bytes) {
  if (bytes == 0) return;
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const bool large = bytes >= kLargePage / 2;
  const size_t size = roundedUp(bytes, large ? kLargePage : page);
  // A large page must start at a multiple of its size: a whole one more is
  // mapped, and what lies before the boundary and after the end given back.
  const size_t slack = large ? kLargePage : 0;
  if (size < bytes || size + slack < size) return;
  void* mapped = mmap(nullptr, size + slack, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return;
  auto* start = static_cast<uint8_t*>(mapped);
  auto* at = reinterpret_cast<uint8_t*>(
      roundedUp(reinterpret_cast<uintptr_t>(start), large ? kLargePage : page));
  if (at > start) munmap(start, static_cast<size_t>(at - start));
  if (start + size + slack > at + size) munmap(at + size, static_cast<size_t>(start + size + slack - (at + size)));
#ifdef MADV_HUGEPAGE
  // Only a hint: where large pages are off the table still works.
  if (large) madvise(at, size, MADV_HUGEPAGE);
#endif
  for (size_t k = 0; k < size; k += page) at[k] = 0;
  data_ = at;
  size_ = size;
}

void LargeMemory::release() {
  if (data_) munmap(data_, size_);
  data_ = nullptr;
  size_ = 0;
}

}  // namespace vorla
