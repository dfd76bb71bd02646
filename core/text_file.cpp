#include "core/text_file.h"

#include <algorithm>
#include <cstring>

#include "core/command_line.h"
#include "platform/buffered_io.h"
#include "platform/dos_files.h"

namespace vorla {

std::string_view textData(std::string_view bytes) {
  size_t end = bytes.find(kCtrlZ);
  return end == std::string_view::npos ? bytes : bytes.substr(0, end);
}

std::vector<std::string> splitTextLines(std::string_view bytes) {
  std::string_view data = textData(bytes);
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < data.size(); ++i) {
    if (data[i] != '\r' && data[i] != '\n') continue;
    lines.emplace_back(data.substr(start, i - start));
    if (data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < data.size()) lines.emplace_back(data.substr(start));
  return lines;
}

size_t TextLineReader::nextByte(char c, size_t* cached) {
  // Each search goes on from the last one's result, so a file that ends
  // its lines with CR alone (or LF alone) is not searched to the end of
  // the buffer once a line for the other byte.
  if (*cached == kUnknown || *cached < pos_) {
    const void* at = memchr(buffer_.data() + pos_, c, buffer_.size() - pos_);
    *cached = at ? static_cast<size_t>(static_cast<const char*>(at) - buffer_.data())
                 : buffer_.size();
  }
  return *cached;
}

bool TextLineReader::refill() {
  nextCr_ = nextLf_ = kUnknown;
  constexpr size_t kChunk = 1 << 16;
  buffer_.erase(0, pos_);
  pos_ = 0;
  size_t kept = buffer_.size();
  buffer_.resize(kept + kChunk);
  size_t got = 0;
  if (!file_.readAt(offset_, buffer_.data() + kept, kChunk, &got, &error_)) {
    failed_ = true;
    if (error_.text.empty()) error_.text = "read error";
    buffer_.resize(kept);
    end_ = true;
    return false;
  }
  offset_ += got;
  size_t z = buffer_.find(kCtrlZ, kept);
  if (z < kept + got) {
    got = z - kept;
    end_ = true;
  }
  buffer_.resize(kept + got);
  if (got < kChunk) end_ = true;
  return true;
}

bool TextLineReader::next(std::string_view* line) {
  for (;;) {
    size_t i = std::min(nextByte('\r', &nextCr_), nextByte('\n', &nextLf_));
    if (i == buffer_.size()) i = std::string::npos;
    // A CR at the end of the buffer may be the first half of a CR LF.
    bool undecided = i != std::string::npos && buffer_[i] == '\r' &&
                     i + 1 == buffer_.size() && !end_;
    if (i != std::string::npos && !undecided) {
      *line = std::string_view(buffer_).substr(pos_, i - pos_);
      if (buffer_[i] == '\r' && i + 1 < buffer_.size() && buffer_[i + 1] == '\n') ++i;
      pos_ = i + 1;
      return true;
    }
    if (end_) {
      if (pos_ >= buffer_.size()) return false;
      *line = std::string_view(buffer_).substr(pos_);
      pos_ = buffer_.size();
      return true;
    }
    if (!refill()) return false;
  }
}

bool readFileBytes(Host& host, const std::string& name, std::string* bytes,
                   SystemError* err) {
  std::unique_ptr<File> file = openFile(host, name, OpenMode::kRead, err);
  return file && readWholeFile(*file, bytes, err);
}

void ItemReader::skipBlanks() {
  while (pos_ < data_.size() && data_[pos_] == ' ') ++pos_;
}

void ItemReader::endItem() {
  if (pos_ >= data_.size()) return;
  char c = data_[pos_];
  if (c == ',' || c == '\n') {
    ++pos_;
  } else if (c == '\r') {
    ++pos_;
    if (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
  }
}

std::string ItemReader::nextItem() {
  skipBlanks();
  std::string value;
  if (pos_ < data_.size() && data_[pos_] == '"') {
    size_t close = data_.find('"', pos_ + 1);
    if (close == std::string_view::npos) close = data_.size();
    value = data_.substr(pos_ + 1, close - pos_ - 1);
    pos_ = close < data_.size() ? close + 1 : close;
    skipBlanks();
  } else {
    size_t end = data_.find_first_of(",\r\n", pos_);
    if (end == std::string_view::npos) end = data_.size();
    value = data_.substr(pos_, end - pos_);
    pos_ = end;
  }
  endItem();
  return value;
}

int32_t ItemReader::nextNumber() {
  skipBlanks();
  // A quoted count is an item like any other: the quotes come off first.
  if (pos_ < data_.size() && data_[pos_] == '"') return numericValue(nextItem());
  size_t end = data_.find_first_of(", \r\n", pos_);
  if (end == std::string_view::npos) end = data_.size();
  int32_t value = numericValue(data_.substr(pos_, end - pos_));
  pos_ = end;
  endItem();
  return value;
}

void ItemReader::skipLine() {
  size_t end = data_.find_first_of("\r\n", pos_);
  pos_ = end == std::string_view::npos ? data_.size() : end;
  endItem();
}

}  // namespace vorla
