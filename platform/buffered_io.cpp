/*
 * Buffers reads and writes over File's positioned readAt and writeAt, each class keeping its own
 * file position. The first error is recorded in error_ and failed_, with a plain text supplied
 * when the file gave none. After that, every call returns without touching the file.
 */
#include "platform/buffered_io.h"

#include <algorithm>
#include <cstring>

namespace vorla {

BufferedReader::BufferedReader(File& file, uint64_t offset, size_t bufferSize)
    : file_(file), buffer_(new char[bufferSize]),
      bufferSize_(bufferSize),
      position_(offset) {}

// Only the position moves. The buffered bytes stay valid, so seeking back into them costs no read.
void BufferedReader::seek(uint64_t offset) { position_ = offset; }

size_t BufferedReader::read(void* out, size_t n) {
  char* dst = static_cast<char*>(out);
  size_t done = 0;
  // Each pass either serves bytes from the buffer, reads straight through, or refills the buffer.
  // A refill that returns no bytes means end of file.
  while (done < n && ok()) {
    if (position_ >= bufferStart_ && position_ < bufferStart_ + bufferFill_) {
      size_t at = static_cast<size_t>(position_ - bufferStart_);
      size_t take = std::min(n - done, bufferFill_ - at);
      memcpy(dst + done, buffer_.get() + at, take);
      done += take;
      position_ += take;
      continue;
    }
    // Example: with a 16-byte buffer, a 64-byte read beyond the buffered bytes is a single readAt
    // into out, and the loop ends even when that returns fewer bytes.
    if (n - done >= bufferSize_) {
      // A large read goes straight to the caller's memory.
      size_t got = 0;
      if (!file_.readAt(position_, dst + done, n - done, &got, &error_)) {
        failed_ = true;
        if (error_.text.empty()) error_.text = "read error";
      }
      done += got;
      position_ += got;
      break;
    }
    size_t got = 0;
    if (!file_.readAt(position_, buffer_.get(), bufferSize_, &got, &error_)) {
      failed_ = true;
      if (error_.text.empty()) error_.text = "read error";
      break;
    }
    // The buffer is replaced whole, so a later seek back before this point reads from the file
    // again.
    bufferStart_ = position_;
    bufferFill_ = got;
    if (got == 0) break;
  }
  return done;
}

BufferedWriter::BufferedWriter(File& file, uint64_t offset, size_t bufferSize)
    : file_(file),
      pending_(std::make_unique_for_overwrite<char[]>(2 * bufferSize)),
      capacity_(bufferSize),
      position_(offset) {}

BufferedWriter::~BufferedWriter() { flush(); }

void BufferedWriter::writeAndFlush(const void* data, size_t n) {
  if (!ok()) return;
  const char* src = static_cast<const char*>(data);
  if (n >= capacity_) {
    // A block as large as the buffer goes to the file as it is, not
    // copied into the buffer first.
    if (!flush()) return;
    if (!file_.writeAt(position_, src, n, &error_)) {
      failed_ = true;
      if (error_.text.empty()) error_.text = "write error";
      return;
    }
    position_ += n;
    return;
  }
  // Fits: the buffer holds twice the capacity.
  memcpy(pending_.get() + used_, src, n);
  used_ += n;
  // Reached only with used_ below capacity_ and n below it too, so the copy stays inside the
  // doubled buffer. For example, at capacity 8, 5 bytes used plus 6 new is 11 of 16, and this call
  // then flushes them.
  if (used_ >= capacity_) flush();
}

bool BufferedWriter::flush() {
  if (!ok()) return false;
  if (used_ == 0) return true;
  if (!file_.writeAt(position_, pending_.get(), used_, &error_)) {
    failed_ = true;
    if (error_.text.empty()) error_.text = "write error";
    return false;
  }
  position_ += used_;
  used_ = 0;
  return true;
}

bool readWholeFile(File& file, std::string* bytes, SystemError* err) {
  uint64_t size = 0;
  if (!file.size(&size, err)) return false;
  // The reported size sets the buffer, and a shorter read trims it to the bytes actually got.
  bytes->resize(static_cast<size_t>(size));
  size_t got = 0;
  if (!file.readAt(0, bytes->data(), bytes->size(), &got, err)) return false;
  bytes->resize(got);
  return true;
}

}  // namespace vorla
