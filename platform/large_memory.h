// Zero-filled memory for a table of a few MiB that a run fills all over.
// Each 4 KiB page of fresh memory costs the process a fault at its first
// touch, and on a table touched everywhere those faults cost more than the
// work on it; where the host backs memory with large pages (2 MiB on Linux
// with transparent huge pages), the table asks for them: from 1 MiB on its
// size is rounded up to whole large pages, which are then one fault each.
// Every page is touched once here, by a write: a page read first would
// fault twice, once for the shared zero page and again at the first write.
#ifndef VORLA_PLATFORM_LARGE_MEMORY_H_
#define VORLA_PLATFORM_LARGE_MEMORY_H_

#include <cstddef>
#include <cstdint>

namespace vorla {

class LargeMemory {
 public:
  LargeMemory() = default;
  // At least `bytes` bytes, all zero; data() is null when the host has not
  // that much memory to give.
  explicit LargeMemory(size_t bytes);
  ~LargeMemory() { release(); }
  LargeMemory(LargeMemory&& other) noexcept { *this = static_cast<LargeMemory&&>(other); }
  LargeMemory& operator=(LargeMemory&& other) noexcept {
    if (this != &other) {
      release();
      data_ = other.data_;
      size_ = other.size_;
      other.data_ = nullptr;
      other.size_ = 0;
    }
    return *this;
  }
  LargeMemory(const LargeMemory&) = delete;
  LargeMemory& operator=(const LargeMemory&) = delete;

  uint8_t* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  void release();  // gives the memory back to the host
  uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace vorla

#endif  // VORLA_PLATFORM_LARGE_MEMORY_H_
