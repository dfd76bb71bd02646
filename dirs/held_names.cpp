#include "dirs/held_names.h"

#include <cstring>

#include "core/command_line.h"
#include "core/index_file.h"
#include "platform/buffered_io.h"
#include "platform/dos_files.h"

namespace vorla {

namespace {

// A name as two words, bytes 0 to 7 and bytes 7 to 10: two loads compare
// or hash it.
struct NameWords {
  uint64_t head;
  uint32_t tail;
};

NameWords wordsOf(const PackedName& n) {
  NameWords w;
  std::memcpy(&w.head, n.data(), sizeof w.head);
  std::memcpy(&w.tail, n.data() + 7, sizeof w.tail);
  return w;
}

bool operator==(const NameWords& a, const NameWords& b) {
  return a.head == b.head && a.tail == b.tail;
}

// The high bits of a multiplication depend on every byte of the name.
uint64_t hashOf(const NameWords& w) {
  return (w.head ^ (uint64_t{w.tail} * 0x9e3779b97f4a7c15ull)) * 0xff51afd7ed558ccdull;
}

// A hash's first slot among n: its top 32 bits scaled to n.
size_t firstSlot(uint64_t hash, size_t n) { return static_cast<size_t>((hash >> 32) * n >> 32); }

}  // namespace

bool HeldNames::addIndex(File& file, SystemError* err) {
  IndexInfo info;
  if (!readIndexInfo(file, &info, err)) return false;
  uint32_t records = recordsInFile(info);
  return readRecordPieces(
      file, 0, records,
      [&](const uint8_t* stored, uint32_t count) {
        for (uint32_t k = 0; k < count; ++k, ++count_) {
          if (count_ == blocks_.size() * kBlockNames)
            blocks_.push_back(std::make_unique_for_overwrite<PackedName[]>(kBlockNames));
          std::memcpy(name(count_).data(), stored + size_t{kFileEntrySize} * k, kPackedNameSize);
        }
        return true;
      },
      err);
}

void HeldNames::seal() {
  // Three slots for each two names keep the probes short.
  slots_.assign(count_ + count_ / 2 + 16, 0);
  const size_t n = slots_.size();
  // Each name goes in once; the names kept move down over those dropped.
  size_t kept = 0;
  for (size_t k = 0; k < count_; ++k) {
    NameWords w = wordsOf(name(k));
    for (size_t at = firstSlot(hashOf(w), n);; at = at + 1 == n ? 0 : at + 1) {
      if (slots_[at] == 0) {
        name(kept) = name(k);
        slots_[at] = static_cast<uint32_t>(++kept);
        break;
      }
      if (wordsOf(name(slots_[at] - 1)) == w) break;
    }
  }
  count_ = kept;
  blocks_.resize((kept + kBlockNames - 1) / kBlockNames);
}

bool HeldNames::holds(const PackedName& key) const {
  const size_t n = slots_.size();
  if (n == 0) return false;
  NameWords w = wordsOf(key);
  for (size_t at = firstSlot(hashOf(w), n);; at = at + 1 == n ? 0 : at + 1) {
    uint32_t slot = slots_[at];
    if (slot == 0) return false;
    if (wordsOf(name(slot - 1)) == w) return true;
  }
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
  *index = resolveDosName(host, addDefaultExtension(name, "IDX"), listings);
  if (index->kind != EntryKind::kFile) return false;
  SystemError err;
  std::unique_ptr<File> file = openFile(host, *index, OpenMode::kRead, &err);
  if (!file || !held->addIndex(*file, &err)) {
    *failure = Failure::of("read", index->name, err);
    return false;
  }
  return true;
}

}  // namespace vorla
