#include "core/index_file.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace vorla {

bool readIndexInfo(File& file, IndexInfo* info, std::string* err) {
  if (!file.size(&info->fileLength, err)) return false;
  uint8_t bytes[kHeaderUsedSize] = {};
  size_t got = 0;
  if (!file.readAt(0, bytes, sizeof bytes, &got, err)) return false;
  info->header = decodeHeader(bytes);
  info->bounds = makeLetterBounds(info->header);
  info->pathCount = pathCountFor(info->fileLength, info->header.count);
  return true;
}

bool readPathTable(File& file, const IndexInfo& info,
                   std::vector<PathEntry>* paths, std::string* err) {
  paths->clear();
  if (info.pathCount <= 0) return true;
  // Through a small buffer, so the table is held once, not twice.
  constexpr size_t kChunkEntries = 1024;
  std::unique_ptr<uint8_t[]> bytes(new uint8_t[kChunkEntries * kPathEntrySize]);
  size_t wanted = static_cast<size_t>(info.pathCount);
  paths->reserve(wanted);
  uint64_t offset = pathTableOffset(info.header.count);
  while (paths->size() < wanted) {
    size_t n = std::min(kChunkEntries, wanted - paths->size());
    size_t got = 0;
    if (!file.readAt(offset, bytes.get(), n * kPathEntrySize, &got, err))
      return false;
    size_t whole = got / kPathEntrySize;
    for (size_t p = 0; p < whole; ++p) {
      PathEntry& path = paths->emplace_back();
      memcpy(path.bytes.data(), bytes.get() + p * kPathEntrySize, kPathEntrySize);
    }
    if (whole < n) break;
    offset += got;
  }
  return true;
}

bool readRecords(File& file, uint32_t first, uint32_t n,
                 std::vector<FileEntry>* entries, std::string* err) {
  entries->clear();
  if (n == 0) return true;
  std::vector<uint8_t> bytes(size_t{kFileEntrySize} * n);
  size_t got = 0;
  if (!file.readAt(recordOffset(first), bytes.data(), bytes.size(), &got, err))
    return false;
  size_t whole = got / kFileEntrySize;
  entries->reserve(whole);
  for (size_t k = 0; k < whole; ++k)
    entries->push_back(decodeFileEntry(bytes.data() + k * kFileEntrySize));
  return true;
}

uint32_t recordsInFile(const IndexInfo& info) {
  if (info.fileLength <= kHeaderSize) return 0;
  uint64_t whole = (info.fileLength - kHeaderSize) / kFileEntrySize;
  return static_cast<uint32_t>(std::min<uint64_t>(whole, info.header.count));
}

const PathEntry* pathFor(const std::vector<PathEntry>& paths,
                         uint16_t pathNumber) {
  int16_t signedNumber = static_cast<int16_t>(pathNumber);
  if (signedNumber < 0 || static_cast<size_t>(signedNumber) >= paths.size())
    return nullptr;
  return &paths[static_cast<size_t>(signedNumber)];
}

bool RecordReader::next(FileEntry* entry) {
  uint8_t bytes[kFileEntrySize];
  if (reader_.read(bytes, sizeof bytes) != sizeof bytes) return false;
  *entry = decodeFileEntry(bytes);
  return true;
}

bool IndexWriter::begin(const std::string& name, std::string* err) {
  if (!replacement_.begin(name, err)) return false;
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

void IndexWriter::abandon() {
  // The buffer goes before the file it would flush into.
  if (writer_) writer_->discard();
  writer_.reset();
  replacement_.abandon();
}

bool IndexWriter::finish(const IndexHeader& header, std::string* err) {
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
