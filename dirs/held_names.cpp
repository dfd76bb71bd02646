#include "dirs/held_names.h"

#include <cstring>

#include "core/command_line.h"
#include "core/index_file.h"
#include "platform/buffered_io.h"
#include "platform/dos_files.h"

namespace vorla {

namespace {

uint64_t load64(const uint8_t* p) {
  uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

uint32_t load32(const uint8_t* p) {
  uint32_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// nameKey of the 11 bytes at p, by two loads.
NameKey keyAt(const uint8_t* p) {
  return {bigEndian64(p), static_cast<uint32_t>(bigEndian64(p + 3) & 0xffffff)};
}

}  // namespace

void HeldNames::resize(size_t buckets) {
  // Zeroed by writing: a page that is read first would fault twice, once
  // for the shared zero page and again at the first write.
  auto memory = std::make_unique<uint8_t[]>(buckets * kBucketSize + kBucketSize);
  uint8_t* table = memory.get() + (kBucketSize - reinterpret_cast<uintptr_t>(memory.get()) % kBucketSize) % kBucketSize;
  std::unique_ptr<uint8_t[]> old = std::move(memory_);
  const uint8_t* oldTable = table_;
  const size_t oldBuckets = buckets_;
  memory_ = std::move(memory);
  table_ = table;
  buckets_ = buckets;
  count_ = 0;
  for (size_t b = 0; b < oldBuckets; ++b) {
    const uint8_t* bucket = oldTable + b * kBucketSize;
    for (unsigned i = 0; i < bucket[kCountAt]; ++i) {
      const uint8_t* at = bucket + i * kNameSize;
      add({load64(at), load32(at + 8)});
    }
  }
}

void HeldNames::reserve(size_t names) {
  size_t buckets = names / kNamesPerBucket + 1;
  if (buckets > buckets_) resize(buckets);
}

bool HeldNames::holds(NameKey key) const {
  if (buckets_ == 0) return false;
  for (size_t b = bucketOf(key);; b = b + 1 == buckets_ ? 0 : b + 1) {
    const uint8_t* bucket = table_ + b * kBucketSize;
    const unsigned n = bucket[kCountAt];
    for (unsigned i = 0; i < n; ++i) {
      const uint8_t* at = bucket + i * kNameSize;
      if (load64(at) == key.head && load32(at + 8) == key.tail) return true;
    }
    if (n < kBucketNames) return false;
  }
}

void HeldNames::add(NameKey key) {
  // Never full: there are fewer names than kNamesPerBucket a bucket, so a
  // bucket with room ends every run.
  if (count_ + 1 > buckets_ * kNamesPerBucket) resize(2 * buckets_ + 1);
  for (size_t b = bucketOf(key);; b = b + 1 == buckets_ ? 0 : b + 1) {
    uint8_t* bucket = table_ + b * kBucketSize;
    const unsigned n = bucket[kCountAt];
    for (unsigned i = 0; i < n; ++i) {
      const uint8_t* at = bucket + i * kNameSize;
      if (load64(at) == key.head && load32(at + 8) == key.tail) return;
    }
    if (n < kBucketNames) {
      uint8_t* at = bucket + n * kNameSize;
      std::memcpy(at, &key.head, sizeof key.head);
      std::memcpy(at + 8, &key.tail, sizeof key.tail);
      bucket[kCountAt] = static_cast<uint8_t>(n + 1);
      ++count_;
      return;
    }
  }
}

bool HeldNames::addIndex(File& file, SystemError* err) {
  IndexInfo info;
  return readIndexInfo(file, &info, err) && addIndex(file, info, err);
}

bool HeldNames::addIndex(File& file, const IndexInfo& info, SystemError* err) {
  uint32_t records = recordsInFile(info);
  // A few records ahead, their buckets are brought in while these go in.
  constexpr uint32_t kAhead = 32;
  return readRecordPieces(
      file, 0, records,
      [&](const uint8_t* stored, uint32_t count) {
        for (uint32_t k = 0; k < count; ++k) {
          if (k + kAhead < count) prefetch(keyAt(stored + size_t{kFileEntrySize} * (k + kAhead)));
          add(keyAt(stored + size_t{kFileEntrySize} * k));
        }
        return true;
      },
      err);
}

bool addIndexByName(Host& host, const std::string& name, HeldNames* held,
                    std::string* indexName, Failure* failure) {
  ResolvedName index;
  bool added = addIndexByName(host, name, held, nullptr, &index, failure);
  *indexName = index.name;
  return added;
}

bool addIndexByName(Host& host, const std::string& name, HeldNames* held,
                    FolderListings* listings, ResolvedName* index, Failure* failure) {
  *index = indexFileName(host, name, listings);
  return addIndexFile(host, *index, held, failure);
}

ResolvedName indexFileName(Host& host, const std::string& name, FolderListings* listings) {
  return resolveDosName(host, addDefaultExtension(name, "IDX"), listings);
}

bool addIndexFile(Host& host, const ResolvedName& index, HeldNames* held, Failure* failure) {
  OpenedIndex opened = openIndexFile(host, index);
  return addIndexFile(&opened, held, failure);
}

size_t namesInIndexFile(Host& host, const ResolvedName& index) {
  return openIndexFile(host, index).names();
}

OpenedIndex openIndexFile(Host& host, ResolvedName index) {
  OpenedIndex opened;
  opened.name = std::move(index);
  if (opened.name.kind != EntryKind::kFile) return opened;
  opened.file = openFile(host, opened.name, OpenMode::kRead, &opened.error);
  if (opened.file && !readIndexInfo(*opened.file, &opened.info, &opened.error)) opened.file.reset();
  return opened;
}

bool addIndexFile(OpenedIndex* index, HeldNames* held, Failure* failure) {
  if (index->name.kind != EntryKind::kFile) return false;
  if (!index->file || !held->addIndex(*index->file, index->info, &index->error)) {
    *failure = Failure::of("read", index->name.name, index->error);
    return false;
  }
  index->file.reset();
  return true;
}

}  // namespace vorla
