// What every screen of the editor shares: the index being edited (its
// letter table and path table, never its file entries), the tags, and the
// options of the run. One EditorState lives for the whole run.
#ifndef VORLA_EDIT_EDITOR_STATE_H_
#define VORLA_EDIT_EDITOR_STATE_H_

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/index_format.h"
#include "edit/screen.h"
#include "platform/host.h"

namespace vorla {

enum class LoadState {
  kNoIndex,      // no index chosen yet: the main menu only opens the chooser
  kLoadPending,  // an index is named and is (re)loaded before the next key
  kLoaded,
};

// Three columns of 31 rows. Columns 0 (the edited index) and 1 (the second
// index of "Tag Duplicates by IDX"): rows 0..27 the LetterBounds, row 28
// the count again, row 30 the file length. Column 2 (the tagged entries):
// row r is the number of tagged entries whose letter group is below r, so
// row 27 is the tagged count.
struct LetterTable {
  static constexpr int kRows = 31;
  static constexpr int kCountRow = 28;
  static constexpr int kLengthRow = 30;
  std::array<std::array<int32_t, kRows>, 3> column{};
};
constexpr int kIndexColumn = 0;
constexpr int kSecondIndexColumn = 1;
constexpr int kTaggedColumn = 2;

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

constexpr int kPageSize = 10;

struct EditorState {
  std::string indexName;  // as named or chosen, with its extension
  // indexName split: "C:", "\PCB\", "MAIN", ".IDX". A name without a drive
  // has an empty drive and the folder as written (the working folder when
  // empty); drive + directory is the folder the chooser lists.
  std::string indexDrive, indexDir, indexBase, indexExt;
  LoadState loadState = LoadState::kNoIndex;

  LetterTable letterTable;
  uint32_t fileCount = 0;
  int64_t pathTableStart = 0;  // 1-based: 129 + 13 * fileCount
  std::vector<PathEntry> paths;
  std::vector<int32_t> pathTagCounts;
  std::vector<int16_t> pathMap;  // old path number to new, when writing
  int32_t pathCount = 0;

  TagSet tags;
  int32_t taggedCount = 0;
  std::string taggedText = "0     ";     // 6 columns, left-aligned
  std::string fileCountText = "0     ";  // 6 columns, left-aligned
  std::array<FileEntry, kPageSize> page{};

  bool tagFirst = false;    // /F, Alt-T in the tag menu
  bool closeMatch = false;  // /C, Alt-C in the tag menu
  std::string targetName;   // last name typed for "Write Tagged to new IDX"

  // The tag menu's field texts, each offered again the next time.
  std::string specText;                  // "Tag by FileSpec Match"
  std::string fromPathText, toPathText;  // "Tag by Path Number"
  std::string importName;                // the two imports
  std::string lineNumberText;            // last text of the F3 line-number box
};

// The editor as its screens reach it: the host's files, the screen, the
// shared state, and the failure that ends the run, if any.
struct Editor {
  Editor(Host& h, Screen& s) : host(h), screen(s) {}
  Host& host;
  Screen& screen;
  EditorState state;

  // A file operation that failed: the main menu ends the run with status 1
  // and the report goes to standard error once the terminal is restored.
  bool failed = false;
  std::string failedAction, failedName, failedReason;
  void fail(const std::string& action, const std::string& name, const std::string& reason) {
    if (failed) return;
    failed = true;
    failedAction = action;
    failedName = name;
    failedReason = reason;
  }
};

// Clears every tag and the counts kept with them.
void resetTags(EditorState& state);

// Sets (mode 0) or toggles (mode -1) the tag of entry entryNo, whose name
// begins with firstByte and whose path number is pathNo, and keeps
// taggedCount, pathTagCounts and letter-table column 2 in step.
constexpr int kTagSet = 0;
constexpr int kTagToggle = -1;
void tagEntry(EditorState& state, uint8_t firstByte, int32_t pathNo,
              uint32_t entryNo, int mode);
inline void tagEntry(EditorState& state, const PackedName& name, int32_t pathNo,
                     uint32_t entryNo, int mode) {
  tagEntry(state, name[0], pathNo, entryNo, mode);
}

// A count trimmed and left-aligned in `columns` columns: "1,234 ".
std::string countText(int64_t value, int columns);

}  // namespace vorla

#endif  // VORLA_EDIT_EDITOR_STATE_H_
