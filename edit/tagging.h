// The tag menu's operations and the pieces they share with the imports:
// tagging by a filespec, a path by its text, the progress line. Every tag
// they change goes through tagEntry, and they only ever add tags, but for
// the last member of a close-match group.
#ifndef VORLA_EDIT_TAGGING_H_
#define VORLA_EDIT_TAGGING_H_

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "edit/editor_state.h"
#include "platform/file_system.h"

namespace vorla {

// Every path, for tagMatching's pathFilter.
constexpr int32_t kAnyPath = -1;

// Row 12: entryNo + 1 and the tagged count, ",######" each.
void showTagProgress(Editor& editor, uint32_t entryNo);

// The records of the open index, read in one pass the first time a lookup
// needs them and kept for the rest of one tag operation: an import looks
// up thousands of names, and a read per step of a bisection costs a system
// call each. They are kept as stored, 13 bytes each, and read in place: a
// lookup reads a few of them, and decoding them all would cost more than
// the read. A count beyond the end of the file ends the records early.
class IndexRecords {
 public:
  explicit IndexRecords(File& index) : index_(index) { groupSorted_.fill(-1); }
  // False when the index cannot be read (*err says why).
  bool load(uint32_t fileCount, SystemError* err);
  // The records read, fewer than the count when the file ends early.
  uint32_t size() const { return count_; }
  // kReadable bytes can be read from the start of any record: NUL bytes
  // follow the last.
  static constexpr size_t kReadable = 16;
  const uint8_t* storedAt(uint32_t n) const { return stored_.get() + size_t{kFileEntrySize} * n; }
  NameKey nameKeyAt(uint32_t n) const { return vorla::nameKeyAt(storedAt(n)); }
  uint16_t pathNumberAt(uint32_t n) const { return vorla::pathNumberAt(storedAt(n)); }
  PackedName nameAt(uint32_t n) const {
    PackedName name;
    memcpy(name.data(), storedAt(n), kPackedNameSize);
    return name;
  }
  // Whether the entries start..end-1 of a letter group, the range its
  // bounds give, are in name order (a damaged index may not be): looked at
  // once a group, when first asked, while they are about to be read.
  bool sortedIn(int group, uint32_t start, uint32_t end) {
    int8_t known = groupSorted_[static_cast<size_t>(group)];
    return known >= 0 ? known > 0 : checkOrder(group, start, end);
  }
  // The first of entries start..end-1 of the group whose name is not below
  // `name`, as a bisection of that range finds it. Names asked for in index
  // order (a report, a sorted list) are found by galloping on from the last.
  uint32_t lowerBound(int group, uint32_t start, uint32_t end, const PackedName& name);

 private:
  bool checkOrder(int group, uint32_t start, uint32_t end);

  File& index_;
  bool loaded_ = false;
  std::array<int8_t, kGroupCount> groupSorted_;  // -1: not yet known
  uint32_t last_ = 0;  // where the last lowerBound ended
  uint32_t count_ = 0;
  std::unique_ptr<uint8_t[]> stored_;
};

// Tags the entries of the open index that match the filespec and lie in
// path pathFilter (or any path). A name without wildcards is looked up in
// its letter group by bisection: in any path it tags the first entry of
// that name; in one path, every entry of that name in that path. A fileSpec
// with wildcards scans the letter group of its first character (all
// entries when that is "?"), and Esc waiting at the keyboard stops it.
// A failure when the index cannot be read. The title row names the mask;
// with titleLater, a lookup without wildcards leaves the mask there for the
// caller to show, which an import does only when its screen is shown.
Failure tagMatching(Editor& editor, IndexRecords& records, std::string_view fileSpec,
                    int32_t pathFilter, std::string* titleLater = nullptr);
// tagMatching's lookup of a name without wildcards, its title left to
// the caller and its tags set through `batch`; false when the index cannot
// be read (*failure says why). No string is made on the way: an import
// looks up a name a line. *next, when given, becomes the entry after the
// last one of the name it found in the path (untouched when none).
bool tagExactName(Editor& editor, IndexRecords& records, const PackedName& name,
                  int32_t pathFilter, TagBatch& batch, Failure* failure,
                  uint32_t* next = nullptr);
// The entries of letter group g of the edited index, kept inside 0..count.
void groupRange(const EditorState& state, int g, uint32_t* start, uint32_t* end);

// The title row of tagMatching.
void showMatchingTitle(Screen& screen, const std::string& maskDisplay);
Failure tagMatching(Editor& editor, File& index, const std::string& fileSpec, int32_t pathFilter);

// Tag menu items 1 to 6 of the file list; returns when the operation is
// done or abandoned, and the file list redraws its screen. A failure (an
// index that cannot be read) ends the run.
Failure runTagOperation(Editor& editor, int item);

}  // namespace vorla

#endif  // VORLA_EDIT_TAGGING_H_
