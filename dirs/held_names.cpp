#include "dirs/held_names.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/bytes.h"
#include "core/command_line.h"
#include "core/index_file.h"
#include "platform/buffered_io.h"
#include "platform/dos_files.h"

namespace vorla {

void HeldNames::resize(size_t buckets) {
  LargeMemory memory(buckets * kBucketSize);
  if (!memory.data()) throw std::bad_alloc();
  // All the memory given, which is rounded up to whole pages: fewer names
  // a bucket, fewer full ones that send a lookup on to the next.
  buckets = memory.size() / kBucketSize;
  LargeMemory old = std::move(memory_);
  const uint8_t* oldTable = table_;
  const size_t oldBuckets = buckets_;
  memory_ = std::move(memory);
  table_ = memory_.data();
  buckets_ = buckets;
  count_ = 0;
  for (size_t b = 0; b < oldBuckets; ++b) {
    const uint8_t* bucket = oldTable + b * kBucketSize;
    for (unsigned i = 0; i < bucket[kCountAt]; ++i)
      add({load64(bucket + kHeadsAt + 8 * i), load32(bucket + kTailsAt + 4 * i)});
  }
}

void HeldNames::reserve(size_t names) {
  size_t buckets = names / kNamesPerBucket + 1;
  if (buckets > buckets_) resize(buckets);
}

void HeldNames::makeRoom(size_t more) {
  // Never full: there are fewer names than kNamesPerBucket a bucket, so a
  // bucket with room ends every run.
  if (count_ + more > buckets_ * kNamesPerBucket)
    resize(std::max(2 * buckets_ + 1, (count_ + more) / kNamesPerBucket + 1));
}

bool HeldNames::inBucket(const uint8_t* bucket, NameKey key) {
  const unsigned n = bucket[kCountAt];
#if defined(__SSE2__)
  // The five first words compared at once, no branch a name: which of the
  // five a loop would stop at cannot be foretold, and a branch guessed
  // wrong costs more than the compares. Halves of the words are compared:
  // bits 2i and 2i + 1 say whether word i is equal.
  const __m128i head = _mm_set1_epi64x(static_cast<long long>(key.head));
  const __m128i* at = reinterpret_cast<const __m128i*>(bucket + kHeadsAt);
  auto halves = [&](__m128i words) {
    return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(words, head))));
  };
  unsigned equal = halves(_mm_load_si128(at)) | halves(_mm_load_si128(at + 1)) << 4 |
                   (halves(_mm_loadl_epi64(at + 2)) & 3) << 8;
  unsigned words = equal & equal >> 1 & 0x155 & ((1u << 2 * n) - 1);
  // The first word holds eight of the eleven bytes: it seldom matches a
  // name that the second does not.
  for (; words != 0; words &= words - 1) {
    unsigned i = static_cast<unsigned>(std::countr_zero(words)) / 2;
    if (load32(bucket + kTailsAt + 4 * i) == key.tail) return true;
  }
  return false;
#else
  for (unsigned i = 0; i < n; ++i) {
    if (load64(bucket + kHeadsAt + 8 * i) == key.head && load32(bucket + kTailsAt + 4 * i) == key.tail)
      return true;
  }
  return false;
#endif
}

bool HeldNames::holds(NameKey key) const {
  if (buckets_ == 0) return false;
  for (size_t b = bucketOf(key, buckets_);; b = b + 1 == buckets_ ? 0 : b + 1) {
    const uint8_t* bucket = table_ + b * kBucketSize;
    if (inBucket(bucket, key)) return true;
    if (bucket[kCountAt] < kBucketNames) return false;
  }
}

bool HeldNames::insert(uint8_t* table, size_t buckets, NameKey key) {
  for (size_t b = bucketOf(key, buckets);; b = b + 1 == buckets ? 0 : b + 1) {
    uint8_t* bucket = table + b * kBucketSize;
    if (inBucket(bucket, key)) return false;
    const unsigned n = bucket[kCountAt];
    if (n < kBucketNames) {
      std::memcpy(bucket + kHeadsAt + 8 * n, &key.head, sizeof key.head);
      std::memcpy(bucket + kTailsAt + 4 * n, &key.tail, sizeof key.tail);
      bucket[kCountAt] = static_cast<uint8_t>(n + 1);
      return true;
    }
  }
}

void HeldNames::add(NameKey key) {
  makeRoom(1);
  count_ += insert(table_, buckets_, key);
}

bool HeldNames::addIndex(File& file, const IndexInfo& info, SystemError* err) {
  uint32_t records = recordsInFile(info);
  makeRoom(records);
  uint8_t* const table = table_;
  const size_t buckets = buckets_;
  size_t added = 0;
  // A few records ahead, their buckets are brought in while these go in.
  constexpr uint32_t kAhead = 32;
  bool read = readRecordPieces(
      file, 0, records,
      [&](const uint8_t* stored, uint32_t count) {
        size_t n = 0;
        for (uint32_t k = 0; k < count; ++k) {
          if (k + kAhead < count)
            prefetchBytes(table + bucketOf(nameKeyAt(stored + size_t{kFileEntrySize} * (k + kAhead)), buckets) * kBucketSize);
          n += insert(table, buckets, nameKeyAt(stored + size_t{kFileEntrySize} * k));
        }
        added += n;
        return true;
      },
      err);
  count_ += added;
  return read;
}

bool addIndexByName(Host& host, const std::string& name, HeldNames* held,
                    std::string* indexName, Failure* failure) {
  ResolvedName index = indexFileName(host, name, nullptr);
  *indexName = index.name;
  return addIndexFile(host, index, held, failure);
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
