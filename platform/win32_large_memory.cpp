#include <windows.h>

#include "platform/large_memory.h"

namespace vorla {

// Large pages on Windows need a privilege that a sysop's account seldom
// holds: the memory is committed whole, which gives it zeroed, and each
// page is touched once so that its fault is taken here.
LargeMemory::LargeMemory(size_t bytes) {
  if (bytes == 0) return;
  void* memory = VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (!memory) return;
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  auto* at = static_cast<uint8_t*>(memory);
  for (size_t k = 0; k < bytes; k += info.dwPageSize) at[k] = 0;
  data_ = at;
  size_ = bytes;
}

void LargeMemory::release() {
  if (data_) VirtualFree(data_, 0, MEM_RELEASE);
  data_ = nullptr;
  size_ = 0;
}

}  // namespace vorla
