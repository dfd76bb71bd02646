/*
 * Reads the header, records and path table of an index and writes a new index through a
 * replacement file. The bulk readers share readInPieces, which reads a fixed number of items at a
 * time into one buffer and hands only whole items to a callback; readRecords and readPathTable
 * gather those pieces into vectors. How much is read follows the file length, so a count larger
 * than the file only ends reading early. IndexWriter is driven as begin, records and paths, then
 * finish or abandon; finish puts the header over the zeros at the front last.
 */
#include "core/index_file.h"

#include <algorithm>
#include <memory>

namespace vorla {

namespace {

// n items of `size` bytes from `offset`, read `perPiece` at a time into
// `buffer`; `piece(count)` is told how many whole items it holds.
template <typename Piece>
bool readInPieces(File& file, uint64_t offset, size_t size, uint32_t n, uint32_t perPiece,
                  void* buffer, Piece&& piece, SystemError* err) {
  for (uint32_t done = 0; done < n;) {
    uint32_t want = std::min(n - done, perPiece);
    size_t got = 0;
    if (!file.readAt(offset + uint64_t{size} * done, buffer, size * want, &got, err)) return false;
    // The bytes of a partial item are dropped: a 7-byte tail after the last record gives no
    // record.
    uint32_t whole = static_cast<uint32_t>(got / size);
    // A callback's false stops the reading but is no error, so true comes back.
    if (whole > 0 && !piece(whole)) return true;
    // Example: 5000 records asked with 4498 in the file gives a piece of 4096, then 402 of the 904
    // wanted, then this break.
    if (whole < want) break;  // the end of the file
    done += want;
  }
  return true;
}

// A path entry is its 64 bytes as stored, so pieces are read in place.
static_assert(sizeof(PathEntry) == kPathEntrySize);

}  // namespace

bool readExactly(File& file, uint64_t offset, void* to, size_t n, SystemError* err) {
  size_t got = 0;
  if (!file.readAt(offset, to, n, &got, err)) return false;
  if (got == n) return true;
  *err = {0, "file ended early"};
  return false;
}

bool readIndexInfo(File& file, IndexInfo* info, SystemError* err) {
  if (!file.size(&info->fileLength, err)) return false;
  // Zero-filled, and the count of bytes read is not checked, so a file shorter than the header
  // decodes its missing bytes as zero.
  uint8_t bytes[kHeaderUsedSize] = {};
  size_t got = 0;
  if (!file.readAt(0, bytes, sizeof bytes, &got, err)) return false;
  info->header = decodeHeader(bytes);
  info->bounds = makeLetterBounds(info->header);
  info->pathCount = pathCountFor(info->fileLength, info->header.count);
  return true;
}

bool readPathTable(File& file, const IndexInfo& info,
                   std::vector<PathEntry>* paths, SystemError* err) {
  paths->clear();
  if (info.pathCount <= 0) return true;
  // Reserved, not resized: zeroing 2 MiB that is overwritten at once costs
  // as much as reading it.
  paths->reserve(static_cast<size_t>(info.pathCount));
  return readPathPieces(
      file, info,
      [&](const PathEntry* piece, uint32_t count) {
        paths->insert(paths->end(), piece, piece + count);
        return true;
      },
      err);
}

bool readRecords(File& file, uint32_t first, uint32_t n,
                 std::vector<FileEntry>* entries, SystemError* err) {
  entries->clear();
  if (n == 0) return true;
  // Decoded in place into entries made at once: a push_back and a returned
  // entry a record cost more than the read.
  entries->resize(n);
  size_t got = 0;
  bool ok = readRecordPieces(
      file, first, n,
      [&](const uint8_t* records, uint32_t count) {
        FileEntry* out = entries->data() + got;
        for (uint32_t k = 0; k < count; ++k) {
          const uint8_t* record = records + size_t{kFileEntrySize} * k;
          memcpy(out[k].name.data(), record, kPackedNameSize);
          out[k].pathNumber = pathNumberAt(record);
        }
        got += count;
        return true;
      },
      err);
  entries->resize(got);
  return ok;
}

bool readRecordPieces(File& file, uint32_t first, uint32_t n,
                      const std::function<bool(const uint8_t* records, uint32_t count)>& piece,
                      SystemError* err) {
  constexpr uint32_t kPiece = 4096;
  if (n == 0) return true;
  // The buffer holds at most one piece of 4096 records and is left uninitialised, since each read
  // overwrites the part it hands on.
  auto bytes = std::make_unique_for_overwrite<uint8_t[]>(size_t{kFileEntrySize} * std::min(n, kPiece));
  return readInPieces(
      file, recordOffset(first), kFileEntrySize, n, kPiece, bytes.get(),
      [&](uint32_t count) { return piece(bytes.get(), count); }, err);
}

bool readPathPieces(File& file, const IndexInfo& info,
                    const std::function<bool(const PathEntry* paths, uint32_t count)>& piece,
                    SystemError* err) {
  constexpr uint32_t kPiece = 1024;
  if (info.pathCount <= 0) return true;
  const uint32_t n = static_cast<uint32_t>(info.pathCount);
  auto paths = std::make_unique_for_overwrite<PathEntry[]>(std::min(n, kPiece));
  return readInPieces(
      file, pathTableOffset(info.header.count), kPathEntrySize, n, kPiece, paths.get(),
      [&](uint32_t count) { return piece(paths.get(), count); }, err);
}

uint32_t recordsInFile(uint64_t fileLength, uint32_t count) {
  // A file no longer than the header holds no records. Example: 153 bytes, count 2: (153 - 128) /
  // 13 = 1.
  if (fileLength <= kHeaderSize) return 0;
  uint64_t whole = (fileLength - kHeaderSize) / kFileEntrySize;
  return static_cast<uint32_t>(std::min<uint64_t>(whole, count));
}

const PathEntry* pathFor(const std::vector<PathEntry>& paths,
                         uint16_t pathNumber) {
  if (!namesPath(pathNumber, paths.size())) return nullptr;
  return &paths[static_cast<size_t>(pathNumber)];
}

bool RecordReader::next(FileEntry* entry) {
  // Decodes straight from the reader's buffer when take hands over 13 bytes; otherwise copies them
  // through read, where a short read means the end.
  if (const char* at = reader_.take(kFileEntrySize)) {
    *entry = decodeFileEntry(reinterpret_cast<const uint8_t*>(at));
    return true;
  }
  uint8_t bytes[kFileEntrySize];
  if (reader_.read(bytes, sizeof bytes) != sizeof bytes) return false;
  *entry = decodeFileEntry(bytes);
  return true;
}

bool IndexWriter::begin(const std::string& name, SystemError* err) {
  return replacement_.begin(name, err) && startRecords();
}

bool IndexWriter::begin(const ResolvedName& name, SystemError* err) {
  return replacement_.begin(name, err) && startRecords();
}

bool IndexWriter::startRecords() {
  // Records start after a placeholder header of zeros at offset 0; finish writes the real header
  // over it.
  writer_ = std::make_unique<BufferedWriter>(replacement_.file(), 0);
  uint8_t zeros[kHeaderSize] = {};
  writer_->write(zeros, sizeof zeros);
  return true;
}

void IndexWriter::addRecord(const FileEntry& entry) {
  uint8_t bytes[kFileEntrySize];
  encodeFileEntry(entry, bytes);
  writer_->write(bytes, sizeof bytes);
}

void IndexWriter::addPath(const PathEntry& path) {
  writer_->write(path.bytes.data(), path.bytes.size());
}

void IndexWriter::addPaths(const PathEntry* paths, size_t count) {
  if (count > 0) writer_->write(paths, count * sizeof(PathEntry));
}

void IndexWriter::abandon() {
  // The buffer goes before the file it would flush into.
  if (writer_) writer_->discard();
  writer_.reset();
  replacement_.abandon();
}

bool IndexWriter::finish(const IndexHeader& header, SystemError* err) {
  // Flushed first so every record and path is in the file before the header; a failed flush keeps
  // the writer's error and drops the temporary file.
  if (!writer_->flush()) {
    *err = writer_->error();
    abandon();
    return false;
  }
  writer_.reset();
  uint8_t bytes[kHeaderUsedSize];
  encodeHeader(header, bytes);
  if (!replacement_.file().writeAt(0, bytes, sizeof bytes, err) ||
      !replacement_.commit(err)) {
    replacement_.abandon();
    return false;
  }
  return true;
}

}  // namespace vorla
