// The index being edited as the editor holds it: its name, its letter
// bounds and path table, and the tags. The file entries are not held; the
// screens read them from the file as they need them.
#ifndef VORLA_EDIT_INDEX_MODEL_H_
#define VORLA_EDIT_INDEX_MODEL_H_

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/index_format.h"
#include "platform/file_system.h"

namespace vorla {

// One bit per file entry, bit i % 8 of byte i / 8. Bits beyond the string
// read as untagged and cannot be set.
struct TagSet {
  std::vector<uint8_t> bytes;
  void reset(uint32_t entries) { bytes.assign((entries + 7) / 8, 0); }
  bool test(uint32_t entry) const {
    return entry / 8 < bytes.size() && ((bytes[entry / 8] >> (entry % 8)) & 1);
  }
  void set(uint32_t entry, bool tagged) {
    if (entry / 8 >= bytes.size()) return;
    uint8_t bit = static_cast<uint8_t>(1u << (entry % 8));
    bytes[entry / 8] = tagged ? (bytes[entry / 8] | bit) : (bytes[entry / 8] & ~bit);
  }
};

// Tagged entries counted by letter group the way LetterBounds counts all
// entries: element g is the number of tagged entries in groups below g, so
// the last element is the tagged count.
using TaggedBounds = std::array<int32_t, kGroupCount + 1>;

struct IndexModel {
  std::string indexName;  // as named or chosen, with its extension
  // indexName split: "C:", "\PCB\", "MAIN", ".IDX". A name without a drive
  // has an empty drive and the folder as written (the working folder when
  // empty); drive + directory is the folder the chooser lists.
  std::string indexDrive, indexDir, indexBase, indexExt;

  uint64_t fileLength = 0;
  uint32_t fileCount = 0;  // as the header counts them
  LetterBounds bounds{};
  std::vector<PathEntry> paths;
  int32_t pathCount = 0;

  TagSet tags;
  int32_t taggedCount = 0;
  TaggedBounds taggedBounds{};
  std::vector<int32_t> pathTagCounts;
};

// The header and path table of the open index; clears no tag.
bool readIndexHeader(IndexModel& model, File& file, SystemError* err);
// indexName into indexDrive, indexDir, indexBase and indexExt.
void splitIndexName(IndexModel& model);

// Clears every tag and the counts kept with them.
void resetTags(IndexModel& model);

enum class TagChange {
  kSet,     // tags an untagged entry; a tagged one stays as it is
  kToggle,  // tags an untagged entry, untags a tagged one
};
// Changes the tag of entry entryNo, whose name begins with firstByte and
// whose path number is pathNo, and keeps taggedCount, pathTagCounts and
// taggedBounds in step.
void tagEntry(IndexModel& model, uint8_t firstByte, int32_t pathNo, uint32_t entryNo,
              TagChange change);
inline void tagEntry(IndexModel& model, const PackedName& name, int32_t pathNo, uint32_t entryNo,
                     TagChange change) {
  tagEntry(model, name[0], pathNo, entryNo, change);
}

// Tags set as tagEntry(kSet) sets them, but with taggedBounds and
// pathTagCounts brought in step by flush() (and every so many tags) rather
// than at each tag: an import tags up to a whole index a line at a time,
// and the path counts it would touch are scattered. taggedCount, which a
// progress line shows, stays in step all along.
class TagBatch {
 public:
  explicit TagBatch(IndexModel& model) : model_(model) {}
  ~TagBatch() { flush(); }
  TagBatch(const TagBatch&) = delete;
  TagBatch& operator=(const TagBatch&) = delete;
  void set(uint8_t firstByte, int32_t pathNo, uint32_t entryNo) {
    setInGroup(letterIndex(firstByte), pathNo, entryNo);
  }
  // The same for an entry of letter group `group`. Always inline: an
  // import sets a tag a line.
  [[gnu::always_inline]] void setInGroup(int group, int32_t pathNo, uint32_t entryNo) {
    if (entryNo >= model_.fileCount) return;
    // Beyond the bits an entry reads as untagged and cannot be set, as
    // with TagSet's own test and set.
    const size_t at = entryNo / 8;
    const uint8_t bit = static_cast<uint8_t>(1u << (entryNo % 8));
    const bool held = at < model_.tags.bytes.size();
    if (held && (model_.tags.bytes[at] & bit)) return;
    ++model_.taggedCount;
    ++added_[static_cast<size_t>(group)];
    paths_[pending_++] = pathNo;
    if (held) model_.tags.bytes[at] |= bit;
    if (pending_ == paths_.size()) flush();
  }
  // The entries below this one are counted and have a tag bit: setInPath
  // may tag them.
  uint32_t heldEntries() const {
    return static_cast<uint32_t>(
        std::min<uint64_t>(model_.fileCount, uint64_t{8} * model_.tags.bytes.size()));
  }
  // setInGroup for each of the entries from..to-1 of `records` (as
  // stored) whose path number is pathNumber, `to` no more than
  // heldEntries(): an import tags the entries of a name in one path. Its
  // counts are kept in locals meanwhile: a tag is a byte written, after
  // which whatever lies in memory is read again.
  [[gnu::always_inline]] void setInPath(int group, uint16_t pathNumber, const uint8_t* records,
                                        uint32_t from, uint32_t to) {
    const int32_t pathNo = signedPathNumber(pathNumber);
    uint8_t* const tags = model_.tags.bytes.data();
    size_t pending = pending_;
    int32_t added = 0;
    for (uint32_t n = from; n < to; ++n) {
      const uint8_t bit = static_cast<uint8_t>(1u << (n % 8));
      if (pathNumberAt(records + size_t{kFileEntrySize} * n) != pathNumber || (tags[n / 8] & bit))
        continue;
      tags[n / 8] |= bit;
      ++added;
      paths_[pending++] = pathNo;
      if (pending == paths_.size()) {
        counted(group, added, pending);
        flush();
        pending = 0;
        added = 0;
      }
    }
    counted(group, added, pending);
  }
  void flush();

 private:
  void counted(int group, int32_t added, size_t pending) {
    model_.taggedCount += added;
    added_[static_cast<size_t>(group)] += added;
    pending_ = pending;
  }
  IndexModel& model_;
  std::array<int32_t, kGroupCount> added_{};  // tags set by group, not yet in taggedBounds
  std::array<int32_t, 1024> paths_;  // the paths of the tags set, not yet counted
  size_t pending_ = 0;
};

}  // namespace vorla

#endif  // VORLA_EDIT_INDEX_MODEL_H_
