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

}  // namespace

bool HeldNames::addIndex(File& file, std::string* err) {
  IndexInfo info;
  if (!readIndexInfo(file, &info, err)) return false;
  uint32_t records = recordsInFile(info);
  return readRecordPieces(
      file, 0, records,
      [&](const uint8_t* stored, uint32_t count) {
        for (uint32_t k = 0; k < count; ++k) {
          PackedName& name = names_.emplace_back();
          std::memcpy(name.data(), stored + size_t{kFileEntrySize} * k, kPackedNameSize);
        }
        return true;
      },
      err);
}

void HeldNames::seal() {
  // At least two slots a name keeps the probes short.
  size_t slots = 16;
  shift_ = 60;
  while (slots < 2 * names_.size()) slots *= 2, --shift_;
  slots_.assign(slots, 0);
  mask_ = slots - 1;
  // Each name goes in once; the names kept move down over those dropped.
  size_t kept = 0;
  for (size_t k = 0; k < names_.size(); ++k) {
    NameWords w = wordsOf(names_[k]);
    for (uint64_t at = hashOf(w) >> shift_;; at = (at + 1) & mask_) {
      if (slots_[at] == 0) {
        names_[kept] = names_[k];
        slots_[at] = static_cast<uint32_t>(++kept);
        break;
      }
      if (wordsOf(names_[slots_[at] - 1]) == w) break;
    }
  }
  names_.resize(kept);
}

bool HeldNames::holds(const PackedName& key) const {
  if (slots_.empty()) return false;
  NameWords w = wordsOf(key);
  for (uint64_t at = hashOf(w) >> shift_;; at = (at + 1) & mask_) {
    uint32_t slot = slots_[at];
    if (slot == 0) return false;
    if (wordsOf(names_[slot - 1]) == w) return true;
  }
}

bool addIndexByName(Host& host, const std::string& name, HeldNames* held,
                    std::string* indexName, Failure* failure) {
  *indexName = addDefaultExtension(name, "IDX");
  std::string path, err;
  if (!resolveName(host, *indexName, &path, &err) ||
      host.fs().kindOf(path) != EntryKind::kFile)
    return false;
  std::unique_ptr<File> file = host.fs().open(path, OpenMode::kRead, &err);
  if (!file || !held->addIndex(*file, &err)) {
    *failure = Failure::of("read", *indexName, err);
    return false;
  }
  return true;
}

}  // namespace vorla
