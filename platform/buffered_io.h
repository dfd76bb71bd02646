// Buffered sequential reads and writes over a File, so that a tool walking
// 13-byte records makes one system call per buffer, not one per record.
// The first error sticks: later calls do nothing and ok() stays false.
#ifndef VORLA_PLATFORM_BUFFERED_IO_H_
#define VORLA_PLATFORM_BUFFERED_IO_H_

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace vorla {

class BufferedReader {
 public:
  BufferedReader(File& file, uint64_t offset, size_t bufferSize = 1 << 16);
  // Reads up to n bytes; fewer only at the end of the file or on an error.
  size_t read(void* out, size_t n);
  // The next n bytes in place when the buffer holds them all, else null
  // (then read() fetches them): a record loop's common case, inline.
  const char* take(size_t n) {
    if (position_ < bufferStart_ || position_ + n > bufferStart_ + bufferFill_ || !ok())
      return nullptr;
    const char* at = buffer_.get() + (position_ - bufferStart_);
    position_ += n;
    return at;
  }
  void seek(uint64_t offset);
  uint64_t position() const { return position_; }
  bool ok() const { return !failed_; }
  const SystemError& error() const { return error_; }

 private:
  File& file_;
  std::unique_ptr<char[]> buffer_;  // not zeroed: every byte is read first
  size_t bufferSize_;
  uint64_t bufferStart_ = 0;  // file offset of buffer_[0]
  size_t bufferFill_ = 0;
  uint64_t position_;
  SystemError error_;
  bool failed_ = false;
};

class BufferedWriter {
 public:
  BufferedWriter(File& file, uint64_t offset, size_t bufferSize = 1 << 16);
  ~BufferedWriter();  // flushes; check flush() first to see the result
  // Inline for the common case, a record that fits: writers add 13 bytes
  // at a time.
  void write(const void* data, size_t n) {
    if (used_ + n < capacity_ && !failed_) {
      memcpy(pending_.get() + used_, data, n);
      used_ += n;
      return;
    }
    writeAndFlush(data, n);
  }
  bool flush();
  // Drops what is not written yet: the file is being abandoned.
  void discard() { used_ = 0; }
  uint64_t position() const { return position_ + used_; }
  bool ok() const { return !failed_; }
  const SystemError& error() const { return error_; }

 private:
  void writeAndFlush(const void* data, size_t n);
  File& file_;
  // Twice the capacity: a write that fills the buffer is taken whole
  // before the buffer goes out.
  std::unique_ptr<char[]> pending_;
  size_t used_ = 0;
  size_t capacity_;
  uint64_t position_;  // file offset of pending_[0]
  SystemError error_;
  bool failed_ = false;
};

// Whole-file helpers for small text files.
bool readWholeFile(File& file, std::string* bytes, SystemError* err);

}  // namespace vorla

#endif  // VORLA_PLATFORM_BUFFERED_IO_H_
