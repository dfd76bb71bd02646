// Text files as the tools read them. Lines: a CR, a CR LF or a lone LF ends
// a line, a Ctrl-Z (byte 26) ends the data, and a last line without an end
// counts. Items: the comma-separated values of disc lists and "@" lists.
#ifndef VORLA_CORE_TEXT_FILE_H_
#define VORLA_CORE_TEXT_FILE_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_files.h"
#include "platform/host.h"

namespace vorla {

constexpr char kCtrlZ = 26;

// The bytes before the first Ctrl-Z.
std::string_view textData(std::string_view bytes);
std::vector<std::string> splitTextLines(std::string_view bytes);

// The lines of an open file as splitTextLines gives them, read through a
// buffer: memory stays the size of the longest line, not of the file.
class TextLineReader {
 public:
  explicit TextLineReader(File& file) : file_(file) {}
  // Bytes after the end of a line given out that may be read, until the
  // next call: the buffer holds them. A compare may load whole words.
  static constexpr size_t kReadablePast = 16;
  // The next line, valid until the next call; false at the end of the data
  // or on a read error (see ok()).
  bool next(std::string_view* line);
  // Every whole line the buffer holds (at least one), the lines next()
  // would give one by one, valid until the next call of either. False at
  // the end of the data or on a read error.
  bool nextLines(std::vector<std::string_view>* lines);
  // The same, at most `most` lines (at least one).
  bool nextLines(std::vector<std::string_view>* lines, size_t most);
  // The bytes held from the next line on, for a caller that reads lines
  // in place: valid, and readable kReadablePast bytes past their end,
  // until the next call of another member. Empty before the first read.
  std::string_view held() const {
    return buffer_ ? std::string_view(buffer_.get() + pos_, size_ - pos_) : std::string_view();
  }
  // Whether the data ends with the bytes held: none is read after them.
  bool heldToEnd() const { return end_; }
  // Takes the first n bytes held, which end where a line given by next()
  // would end: whole lines, each with its whole end (a CR LF both bytes).
  void skipHeld(size_t n) { pos_ += n; }
  bool ok() const { return !failed_; }
  const SystemError& error() const { return error_; }

 private:
  bool refill();
  // The next line from the bytes held, without reading; false when they
  // hold no whole line.
  bool take(std::string_view* line);
  // Every line take() would give, one after another; with kLimited no
  // more than `most` in all.
  template <bool kLimited>
  void takeAll(std::vector<std::string_view>* lines, size_t most);
  File& file_;
  std::unique_ptr<char[]> buffer_;  // not zeroed: every byte is read first
  size_t capacity_ = 0;
  size_t size_ = 0;
  size_t pos_ = 0;
  uint64_t offset_ = 0;
  bool end_ = false;  // the file or its data (a Ctrl-Z) has ended
  bool failed_ = false;
  SystemError error_;
};

// Reads a whole file by its DOS name, or by the name looked up already.
bool readFileBytes(Host& host, const std::string& name, std::string* bytes,
                   SystemError* err);
bool readFileBytes(Host& host, const ResolvedName& name, std::string* bytes,
                   SystemError* err);

// Items one after another, as a stream that ignores line boundaries:
// blanks (not tabs) before an item are skipped; a quoted item runs to the
// next double quote and may hold commas; an unquoted one runs to a comma or
// a line end, blanks before it included. A comma after an item is consumed,
// and so is a line end (CR, CR LF or LF). Past the end come empty items.
class ItemReader {
 public:
  explicit ItemReader(std::string_view bytes) : data_(textData(bytes)) {}
  std::string nextItem();
  // A number item also ends at a blank, unless it is quoted; its text is
  // read by numericValue.
  int32_t nextNumber();
  // Drops the rest of the current line and its end (CR, CR LF or LF).
  void skipLine();
  bool atEnd() const { return pos_ >= data_.size(); }

 private:
  void skipBlanks();
  void endItem();
  std::string_view data_;
  size_t pos_ = 0;
};

}  // namespace vorla

#endif  // VORLA_CORE_TEXT_FILE_H_
