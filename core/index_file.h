// Reading an open index and writing a new one. Readers take the header as
// it stands and never read past the end of the file: a count that claims
// more records than the file holds simply ends the records early.
#ifndef VORLA_CORE_INDEX_FILE_H_
#define VORLA_CORE_INDEX_FILE_H_

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/index_format.h"
#include "platform/buffered_io.h"
#include "platform/dos_files.h"

namespace vorla {

struct IndexInfo {
  uint64_t fileLength = 0;
  IndexHeader header;
  LetterBounds bounds{};
  int32_t pathCount = 0;  // may be zero or negative in a damaged index
};

// Header bytes missing from a short file read as zero.
// Exactly n bytes at offset; a file that ends before them is "file ended
// early" (an index shorter than its header says).
bool readExactly(File& file, uint64_t offset, void* to, size_t n, SystemError* err);
bool readIndexInfo(File& file, IndexInfo* info, SystemError* err);
// The whole path table; nothing when pathCount <= 0.
bool readPathTable(File& file, const IndexInfo& info,
                   std::vector<PathEntry>* paths, SystemError* err);
// The same paths in pieces of a thousand through a buffer that stays
// small: `piece` gets each piece's whole paths and stops the reading by
// returning false. False only when the file cannot be read.
bool readPathPieces(File& file, const IndexInfo& info,
                    const std::function<bool(const PathEntry* paths, uint32_t count)>& piece,
                    SystemError* err);
// Up to n records from record `first`; fewer at the end of the file.
bool readRecords(File& file, uint32_t first, uint32_t n,
                 std::vector<FileEntry>* entries, SystemError* err);
// The same records as stored, in pieces of a few thousand through a buffer
// that stays small: `piece` gets each piece's whole records and stops the
// reading by returning false. False only when the file cannot be read.
bool readRecordPieces(File& file, uint32_t first, uint32_t n,
                      const std::function<bool(const uint8_t* records, uint32_t count)>& piece,
                      SystemError* err);
// Number of whole records the file really holds after the header, up to
// the count.
uint32_t recordsInFile(uint64_t fileLength, uint32_t count);
inline uint32_t recordsInFile(const IndexInfo& info) {
  return recordsInFile(info.fileLength, info.header.count);
}

// The path a record names, or nullptr when its number is negative as a
// signed 16-bit value or not below the path count.
const PathEntry* pathFor(const std::vector<PathEntry>& paths,
                         uint16_t pathNumber);

// Records one after another from a record number, through a buffer.
class RecordReader {
 public:
  RecordReader(File& file, uint32_t first)
      : reader_(file, recordOffset(first)) {}
  // False at the end of the file (a partial record counts as the end) or
  // on a read error; see ok().
  bool next(FileEntry* entry);
  bool ok() const { return reader_.ok(); }
  const SystemError& error() const { return reader_.error(); }

 private:
  BufferedReader reader_;
};

// Writes a new index the way every tool does: 128 zero bytes, the records,
// the path table, then the count and letter starts at the front. The file
// is built under a temporary name and renamed into place by finish().
class IndexWriter {
 public:
  explicit IndexWriter(Host& host) : replacement_(host) {}
  bool begin(const std::string& name, SystemError* err);
  bool begin(const ResolvedName& name, SystemError* err);
  void addRecord(const FileEntry& entry);
  // A record as stored in an index: its 13 bytes, copied as they are.
  void addStoredRecord(const uint8_t* stored) { writer_->write(stored, kFileEntrySize); }
  void addPath(const PathEntry& path);
  void addPaths(const PathEntry* paths, size_t count);  // in one write
  bool finish(const IndexHeader& header, SystemError* err);
  void abandon();

 private:
  bool startRecords();

  ReplacementFile replacement_;
  std::unique_ptr<BufferedWriter> writer_;
};

}  // namespace vorla

#endif  // VORLA_CORE_INDEX_FILE_H_
