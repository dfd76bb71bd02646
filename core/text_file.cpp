#include "core/text_file.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

namespace {

constexpr size_t kChunk = 1 << 16;
// Bytes after the data that a search may read, 64 at a time.
constexpr size_t kSlack = 64;
static_assert(kSlack >= TextLineReader::kReadablePast);

// The first CR or LF from p on, or end.
const char* findLineEnd(const char* p, const char* end) {
#if defined(__SSE2__)
  // Sixteen bytes a step; the bytes read past `end` lie in the slack.
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  for (; p < end; p += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
    if (mask != 0) return std::min(p + __builtin_ctz(static_cast<unsigned>(mask)), end);
  }
  return end;
#else
  while (p < end && *p != '\r' && *p != '\n') ++p;
  return p;
#endif
}

#if defined(__SSE2__)
// A bit for each CR or LF among the 64 bytes at p, byte 0 in bit 0.
[[gnu::always_inline]] inline uint64_t lineEndBits(const char* p) {
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  // Written out four times: as a loop it was not unrolled, and its count
  // and shifts cost as much as the compares.
  auto ends = [&](int k) -> uint64_t {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    return static_cast<uint32_t>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))));
  };
  return ends(0) | ends(1) << 16 | ends(2) << 32 | ends(3) << 48;
}
#endif

}  // namespace

bool TextLineReader::refill() {
  // The bytes not yet taken move to the front; a chunk is read after them.
  size_t kept = size_ - pos_;
  if (kept + kChunk + kSlack > capacity_) {
    // Room from the start for a chunk after the unfinished line a chunk leaves.
    size_t capacity = std::max(2 * capacity_, kept + 2 * kChunk + kSlack);
    auto bigger = std::make_unique_for_overwrite<char[]>(capacity);
    if (kept > 0) memcpy(bigger.get(), buffer_.get() + pos_, kept);
    buffer_ = std::move(bigger);
    capacity_ = capacity;
  } else if (kept > 0) {
    memmove(buffer_.get(), buffer_.get() + pos_, kept);
  }
  pos_ = 0;
  size_ = kept;
  size_t got = 0;
  if (!file_.readAt(offset_, buffer_.get() + kept, kChunk, &got, &error_)) {
    failed_ = true;
    if (error_.text.empty()) error_.text = "read error";
    end_ = true;
    return false;
  }
  offset_ += got;
  if (const void* z = memchr(buffer_.get() + kept, kCtrlZ, got)) {
    got = static_cast<size_t>(static_cast<const char*>(z) - (buffer_.get() + kept));
    end_ = true;
  }
  size_ = kept + got;
  if (got < kChunk) end_ = true;
  memset(buffer_.get() + size_, 0, kSlack);  // read by searches, never taken
  return true;
}

bool TextLineReader::take(std::string_view* line) {
  const char* data = buffer_.get();
  size_t i = static_cast<size_t>(findLineEnd(data + pos_, data + size_) - data);
  if (i < size_) {
    // A CR at the end of the buffer may be the first half of a CR LF.
    if (data[i] == '\r' && i + 1 == size_ && !end_) return false;
    *line = std::string_view(data + pos_, i - pos_);
    if (data[i] == '\r' && i + 1 < size_ && data[i + 1] == '\n') ++i;
    pos_ = i + 1;
    return true;
  }
  if (!end_ || pos_ >= size_) return false;
  *line = std::string_view(data + pos_, size_ - pos_);  // a last line without an end
  pos_ = size_;
  return true;
}

bool TextLineReader::next(std::string_view* line) {
  for (;;) {
    if (buffer_ && take(line)) return true;
    if (end_ || !refill()) return false;
  }
}

template <bool kLimited>
void TextLineReader::takeAll(std::vector<std::string_view>* lines, size_t most) {
#if defined(__SSE2__)
  // One pass over the bytes held, 64 at a time: the line ends come as bits.
  const char* data = buffer_.get();
  size_t start = pos_;
  for (size_t at = pos_; at < size_; at += 64) {
    uint64_t ends = lineEndBits(data + at);
    if (size_ - at < 64) ends &= (uint64_t{1} << (size_ - at)) - 1;
    // The LF of a CR LF whose CR ended the block before.
    if (start > at) ends &= ~uint64_t{0} << (start - at);
    while (ends != 0) {
      if (kLimited && lines->size() == most) {
        pos_ = start;
        return;
      }
      size_t i = at + static_cast<size_t>(std::countr_zero(ends));
      ends &= ends - 1;
      if (data[i] == '\r') {
        // A CR at the end of the buffer may be the first half of a CR LF.
        if (i + 1 == size_ && !end_) {
          pos_ = start;
          return;
        }
        lines->emplace_back(data + start, i - start);
        start = i + 1;
        if (data[start] == '\n') {  // the byte after the data is a NUL
          ++start;
          ends &= ends - 1;  // the LF's bit is the next, or in the next block
        }
      } else {
        lines->emplace_back(data + start, i - start);
        start = i + 1;
      }
    }
  }
  if (end_ && start < size_ && (!kLimited || lines->size() < most)) {
    lines->emplace_back(data + start, size_ - start);  // a last line without an end
    start = size_;
  }
  pos_ = start;
#else
  std::string_view line;
  while ((!kLimited || lines->size() < most) && take(&line)) lines->push_back(line);
#endif
}

bool TextLineReader::nextLines(std::vector<std::string_view>* lines) {
  lines->clear();
  for (;;) {
    if (buffer_) takeAll<false>(lines, 0);
    if (!lines->empty()) return true;
    if (end_ || !refill()) return false;
  }
}

bool TextLineReader::nextLines(std::vector<std::string_view>* lines, size_t most) {
  lines->clear();
  most = std::max<size_t>(most, 1);
  for (;;) {
    if (buffer_) takeAll<true>(lines, most);
    if (!lines->empty()) return true;
    if (end_ || !refill()) return false;
  }
}

bool readFileBytes(Host& host, const std::string& name, std::string* bytes,
                   SystemError* err) {
  return readFileBytes(host, resolveDosName(host, name), bytes, err);
}

bool readFileBytes(Host& host, const ResolvedName& name, std::string* bytes,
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
