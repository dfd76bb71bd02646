// Tag menu items 5 and 6: tagging the entries that a file list or a
// VORLA-DUPS report names.
#ifndef VORLA_EDIT_TAG_IMPORTS_H_
#define VORLA_EDIT_TAG_IMPORTS_H_

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "edit/editor_state.h"
#include "edit/tagging.h"
#include "platform/file_system.h"

namespace vorla {

// What an import looks names up in: the index's records, read once, and
// its paths by their text (the first of equal ones), in a table of open
// addressing built once per import.
class ImportLookup {
 public:
  ImportLookup(const EditorState& state, File& index);
  IndexRecords& records() { return records_; }
  // The first path whose text equals `path`, or -1.
  int32_t findPath(std::string_view path) const;
  int32_t findPath(std::string_view path, uint32_t hash) const;
  static uint32_t hashOf(std::string_view path);
  // Brings the slots of the paths' hashes, and their texts, into the
  // cache ahead of findPath.
  void touch(const std::vector<uint32_t>& hashes);
  // The label of the report lines that name the edited index.
  const std::string& label() const { return label_; }
  // Whether a report line's label names the edited index.
  bool labelsIndex(std::string_view line) const;
  // A list that names the index's entries in index order names, line
  // after line, the entry at a cursor. walk() goes through lines[0] to
  // lines[count - 1] while each line names that entry exactly as a file
  // list (with kReport, a labelled report line) writes it, in the first
  // path of its text: for each it tags what tagNamed tags for the line and
  // moves the cursor on; a report line of another index it passes over.
  // After each line it polls the screen through `poll` (a LinePoll of
  // runImport), and stops after the line at which Esc came (then *stopped
  // is set). Returns the number of lines it took. The lines are those of
  // TextLineReader, readable past their ends, at most kWalkLines of them.
  static constexpr size_t kWalkLines = 64;  // no more than the bits of a word
  template <bool kReport, class Poll>
  size_t walk(const std::string_view* lines, size_t count, TagBatch& batch, Poll&& poll,
              bool* stopped);
  // The same for a file list's lines as they lie in a TextLineReader's
  // held() bytes (up to kWalkLines of them), without splitting them
  // first: *taken becomes the number of bytes of the lines it took.
  template <class Poll>
  size_t walkHeld(std::string_view held, bool heldToEnd, TagBatch& batch, Poll&& poll,
                  bool* stopped, size_t* taken);
  // Where a lookup left the walk: at the entry after the one it found.
  void walkTo(uint32_t entryNo) { cursor_ = entryNo; }
  // Where a lookup puts its mask for the screen; it replaces the walk's.
  std::string* lookupTitle() {
    titleEntry_ = -1;
    return &title_;
  }
  // The mask of the last lookup, not yet on the screen; the walk's, drawn
  // from its entry only when asked for.
  std::string& title() {
    if (titleEntry_ >= 0) title_ = displayName(records_.nameAt(static_cast<uint32_t>(titleEntry_)));
    titleEntry_ = -1;
    return title_;
  }

 private:
  // Works out the letter groups' ranges once the records are read.
  void startWalk();
  // The tags of the first `named` lines a walk found, those with a bit in
  // `passed` aside, and a poll after each line; the number of lines taken.
  template <bool kReport, class Poll>
  size_t tagWalked(size_t named, uint64_t passed, TagBatch& batch, Poll&& poll, bool* stopped);

  const EditorState& state_;
  IndexRecords records_;
  const std::vector<PathEntry>& paths_;
  // Eight bytes a slot, so that the table stays in the cache beside the
  // texts; the text is compared where the path table holds it.
  struct Slot {
    uint32_t hash;
    uint32_t path;  // the path number + 1; 0: empty
  };
  bool sameText(uint32_t pathNo, std::string_view text) const;
  std::unique_ptr<Slot[]> slots_;  // a power of two of them
  size_t slotMask_ = 0;
  // The length of each path's text: the table's 64 bytes a path are
  // scattered, a lookup reads only the text it compares.
  std::vector<uint8_t> lengths_;
  unsigned touched_ = 0;  // what touch read, kept so that it is read
  std::string label_;
  // The label blank-padded to 12, in words (when it fits); the mask covers
  // the bytes of the first word that the label fills.
  uint64_t labelHead_ = 0, labelMask_ = 0;
  uint32_t labelTail_ = 0;
  // By stored path number, the length of the path's text where the walk
  // may match it (the first path of its text, ending in "\" and holding no
  // line end), else 0.
  std::vector<uint8_t> stepLengths_;
  uint32_t cursor_ = 0;
  uint32_t runStart_ = 0, runEnd_ = 0;  // the entries of the walk's last name
  // Each letter group's entries as groupRange gives them, cut to the
  // records read; worked out at the walk's first step.
  bool rangesKnown_ = false;
  std::array<uint32_t, kGroupCount> groupStart_{}, groupEnd_{};
  std::string title_;
  int64_t titleEntry_ = -1;  // the walk's last entry, its title not yet made
};

// One line of a file list: a full path and name tags that file in that
// path; a line without a backslash is a filespec for every path; a blank
// line tags nothing.
Failure tagFileListLine(Editor& editor, ImportLookup& lookup, std::string_view line);
// One line of a VORLA-DUPS report: only a labelled line whose label is the
// edited index's file name (without drive and folder) tags anything, the
// file it names in its path.
Failure tagReportLine(Editor& editor, ImportLookup& lookup, std::string_view line);

enum class ImportKind { kFileList, kDupsReport };
// Asks for the file's name and tags what each of its lines names.
Failure runImport(Editor& editor, File& index, ImportKind kind);

}  // namespace vorla

#endif  // VORLA_EDIT_TAG_IMPORTS_H_
