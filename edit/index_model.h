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
// than at each tag: a tag pass or an import tags up to a whole index, a
// tag set alone brings every letter group above its own in step, and the
// path counts it would touch are scattered. taggedCount, which a
// progress line shows, stays in step all along (through a Writer, once it
// is done).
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
  // Sets tags as setInGroup does, what it counts kept in its own members
  // until done() (or its end) brings them into the batch, taggedCount
  // with them: an import's walk tags an entry a line, and the batch's
  // members would be read from memory again after each tag, a byte
  // written. No other tag may be set through the batch meanwhile.
  class Writer {
   public:
    explicit Writer(TagBatch& batch)
        : batch_(batch),
          tags_(batch.model_.tags.bytes.data()),
          held_(static_cast<uint32_t>(std::min<uint64_t>(
              batch.model_.fileCount, uint64_t{8} * batch.model_.tags.bytes.size()))),
          pending_(batch.pending_) {}
    ~Writer() { done(); }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    [[gnu::always_inline]] void set(int group, int32_t pathNo, uint32_t entryNo) {
      if (entryNo >= held_) return setBeyond(group, pathNo, entryNo);
      const uint8_t bit = static_cast<uint8_t>(1u << (entryNo % 8));
      uint8_t& byte = tags_[entryNo / 8];
      if (byte & bit) return;
      byte |= bit;
      ++batch_.added_[static_cast<size_t>(group)];
      batch_.paths_[pending_++] = pathNo;
      if (pending_ == batch_.paths_.size()) flushFull();
    }
    // Each tag set is a path pending: the batch's count goes up by those
    // pending since it was last brought in step.
    void done() {
      batch_.model_.taggedCount += static_cast<int32_t>(pending_ - batch_.pending_);
      batch_.pending_ = pending_;
    }

   private:
    // Beyond the count or the tag bits: setInGroup sorts it out.
    [[gnu::noinline]] void setBeyond(int group, int32_t pathNo, uint32_t entryNo) {
      done();
      batch_.setInGroup(group, pathNo, entryNo);
      pending_ = batch_.pending_;
    }
    [[gnu::noinline]] void flushFull() {
      done();
      batch_.flush();
      pending_ = 0;
    }

    TagBatch& batch_;
    uint8_t* const tags_;
    const uint32_t held_;  // the entries below it are counted and have a tag bit
    size_t pending_;
  };
  void flush();

 private:
  IndexModel& model_;
  std::array<int32_t, kGroupCount> added_{};  // tags set by group, not yet in taggedBounds
  std::array<int32_t, 1024> paths_;  // the paths of the tags set, not yet counted
  size_t pending_ = 0;
};

}  // namespace vorla

#endif  // VORLA_EDIT_INDEX_MODEL_H_
