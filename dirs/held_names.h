// The names that the indexes of a run hold, for the file lines of the
// listings. A name is held when it stands among an index's records 0 to
// count - 1 that lie whole in the file, wherever it stands: neither the
// letter starts nor the record order are trusted, since a rename in place
// in the editor leaves an index out of order and a bisection would miss
// names it holds, and strip their lines. On a sound index the answer is the
// bisection's.
//
// The names of every index of the run go into one hash table of 64-byte
// buckets, each with room for five names of 12 bytes (the two words of
// the name's key, the five first words together, then the five second
// ones, so that a bucket is compared at once) and their number in byte
// 60. A lookup reads one bucket, one cache line, however many indexes
// there are; a bucket that is full sends the
// names that follow to the next one. The table is sized once for the
// record counts that the indexes' headers give (reserve), so that no
// growth rehashes it; its memory is asked for as a large table (see
// LargeMemory): a page the process touches costs more than the work on it.
#ifndef VORLA_DIRS_HELD_NAMES_H_
#define VORLA_DIRS_HELD_NAMES_H_

#include <cstdint>
#include <memory>
#include <string>

#include "core/bytes.h"
#include "core/index_format.h"
#include "core/failure.h"
#include "core/index_file.h"
#include "platform/dos_files.h"
#include "platform/host.h"
#include "platform/large_memory.h"

namespace vorla {

class HeldNames {
 public:
  // Room for that many names, before the first addIndex. Without it the
  // table grows as names come, each growth a copy.
  void reserve(size_t names);
  // Adds the names of an index file whose header is read: records 0 to
  // count - 1, as far as the file holds them whole. False with the reason
  // when a read fails.
  bool addIndex(File& file, const IndexInfo& info, SystemError* err);
  bool holds(const PackedName& name) const { return holds(nameKey(name)); }
  bool holds(NameKey key) const;
  // Starts bringing in the bucket that holds() will read for the key
  // (core's nameKey), so that lookups close together wait for memory
  // together.
  // Always written in place: a call of its own is found free of effects
  // and dropped.
#if defined(__GNUC__) || defined(__clang__)
  [[gnu::always_inline]]
#endif
  void prefetch(NameKey key) const {
    if (buckets_ != 0) prefetchBytes(table_ + bucketOf(key, buckets_) * kBucketSize);
  }
  // Different names held.
  size_t size() const { return count_; }

 private:
  static constexpr size_t kBucketSize = 64;
  static constexpr unsigned kBucketNames = 5;
  // A bucket: the five heads of the keys (8 bytes each), their five tails
  // (4 bytes each), then how many are used.
  static constexpr size_t kHeadsAt = 0;
  static constexpr size_t kTailsAt = kHeadsAt + 8 * kBucketNames;
  static constexpr size_t kCountAt = kTailsAt + 4 * kBucketNames;
  // Four names a bucket on average keep the runs of full buckets short.
  static constexpr size_t kNamesPerBucket = 4;

  void resize(size_t buckets);
  static size_t bucketOf(NameKey key, size_t buckets) {
    // The high bits of a multiplication depend on every byte of the name;
    // the top 32 are scaled to the number of buckets.
    uint64_t hash = (key.head ^ (uint64_t{key.tail} * 0x9e3779b97f4a7c15ull)) * 0xff51afd7ed558ccdull;
    return static_cast<size_t>((hash >> 32) * buckets >> 32);
  }
  // Room for `more` names besides those held, so that adding them never
  // grows the table.
  void makeRoom(size_t more);
  void add(NameKey key);
  // Puts the key's name in a table with room unless it is there; true when
  // it was not. On plain values, not members: every byte stored in the
  // table would make the compiler read the members again.
#if defined(__GNUC__) || defined(__clang__)
  [[gnu::always_inline]]
#endif
  static inline bool insert(uint8_t* table, size_t buckets, NameKey key);
  // Whether the bucket holds the key's name.
#if defined(__GNUC__) || defined(__clang__)
  [[gnu::always_inline]]
#endif
  static inline bool inBucket(const uint8_t* bucket, NameKey key);

  LargeMemory memory_;  // zero-filled, its start a page's
  uint8_t* table_ = nullptr;
  size_t buckets_ = 0;
  size_t count_ = 0;
};

// Gives the name the extension "IDX" (the result goes to *indexName) and,
// when a file of that name exists, adds its names. False when there is no
// such file, or, with *failure set, when it exists but cannot be read.
bool addIndexByName(Host& host, const std::string& name, HeldNames* held,
                    std::string* indexName, Failure* failure);

// The index file that a name of an index list stands for: the name with
// the extension "IDX", looked up through `listings`.
ResolvedName indexFileName(Host& host, const std::string& name, FolderListings* listings);
// Adds the names of an index file already looked up; false as addIndexByName.
bool addIndexFile(Host& host, const ResolvedName& index, HeldNames* held, Failure* failure);
// How many names the index file may add, from its header: what reserve()
// needs. 0 when it is not there or cannot be read (addIndexFile tells why).
size_t namesInIndexFile(Host& host, const ResolvedName& index);

// An index file of a run, opened and its header read before any index's
// names go in, so that the table is sized once and each file is opened
// and its header read once.
struct OpenedIndex {
  ResolvedName name;
  std::unique_ptr<File> file;  // null when it could not be opened or read
  IndexInfo info;
  SystemError error;  // why not
  // How many names it may add (reserve).
  size_t names() const { return file ? recordsInFile(info) : 0; }
};
OpenedIndex openIndexFile(Host& host, ResolvedName index);
// addIndexFile for an index opened ahead, which it then closes.
bool addIndexFile(OpenedIndex* index, HeldNames* held, Failure* failure);

}  // namespace vorla

#endif  // VORLA_DIRS_HELD_NAMES_H_
