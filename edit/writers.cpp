#include "edit/writers.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/console_format.h"
#include "core/index_check.h"
#include "core/index_file.h"
#include "core/tool_frame.h"
#include "edit/edit_field.h"
#include "edit/keys.h"
#include "platform/dos_files.h"

namespace vorla {
namespace {

// Row 12 in light red says what failed and that the old file stands, and
// a key is awaited; the run goes on. A failed new index (item 5) leaves
// the tags for another try; after a failed replacement (item 6) the main
// menu reads the unchanged index again.
WriteResult failed(Editor& editor, const Failure& failure, bool replacingIndex) {
  Screen& screen = editor.screen;
  screen.clearBox(12, 1, 14, 80, kLightGrey);
  screen.printAt(12, 1,
                 std::string(replacingIndex ? "Index left as it was: " : "Nothing written: ") +
                     "cannot " + failure.action + " " + failure.name + ": " + failure.reason,
                 kLightRed);
  screen.readKey();
  return WriteResult::kFailed;
}

// How often the pass over the entries looks at the clock.
constexpr uint32_t kLookEvery = 64;

// Row 14: entries seen and entries to write.
void showProgress(Screen& screen, uint32_t f, size_t selected) {
  screen.printAt(14, 1,
                 formatCount(int64_t{f} + 1, 7) + "  " +
                     formatCount(static_cast<int64_t>(selected), 7),
                 kYellow);
}

}  // namespace

WriteResult writeSelectedEntries(Editor& editor, const std::string& targetName,
                                 bool wantTagged, uint32_t count) {
  EditorState& state = editor.state;
  Screen& screen = editor.screen;
  const bool replacingIndex = !wantTagged;
  const int32_t pathCount = std::max<int32_t>(state.model.pathCount, 0);

  // Every path counts, also when fewer will be written; the space is
  // that of the edited index's drive. A target elsewhere that cannot be
  // made or filled is reported when it is written.
  uint64_t required = kHeaderSize + uint64_t{kFileEntrySize} * count +
                      uint64_t{kPathEntrySize} * static_cast<uint64_t>(pathCount);
  uint64_t free = freeSpaceFor(editor.host, state.model.indexName);
  if (required > free) {
    screen.printAt(12, 1, "Not enough Disk Space to create " + targetName, kLightRed);
    int64_t shownFree = free > INT64_MAX ? INT64_MAX : static_cast<int64_t>(free);
    screen.printAt(13, 1,
                   formatCount(static_cast<int64_t>(required), 8) + " required," +
                       formatCount(shownFree, 8) + " free.",
                   kLightCyan);
    screen.readKey();
    return WriteResult::kRefused;
  }

  SystemError err;
  std::unique_ptr<File> source =
      openFile(editor.host, state.model.indexName, OpenMode::kRead, &err);
  if (!source) return failed(editor, Failure::of("open", state.model.indexName, err), replacingIndex);
  screen.printAt(12, 1, "Creating " + targetName, kLightGreen);

  // The entries to write, and the paths they really use: the per-path
  // tag counts are not trusted to say which paths are needed. The index
  // rewritten (item 6) keeps every entry that stays as it is, also one
  // whose path number names no path; only a new index leaves such out.
  std::vector<FileEntry> selected;
  std::vector<bool> used(static_cast<size_t>(pathCount), false);
  uint32_t leftOut = 0;
  RecordReader reader(*source, 0);
  FileEntry entry;
  uint32_t f = 0;
  for (; f < state.model.fileCount && reader.next(&entry); ++f) {
    if (state.model.tags.test(f) == wantTagged) {
      if (namesPath(entry.pathNumber, pathCount)) {
        used[entry.pathNumber] = true;
        selected.push_back(entry);
      } else if (replacingIndex) {
        selected.push_back(entry);
      } else {
        ++leftOut;
      }
    }
    // Drawn only when the screen is due to be shown, and after the last.
    if (f % kLookEvery == 0 && screen.progressDue()) {
      showProgress(screen, f, selected.size());
      screen.show();
    }
  }
  if (f > 0) showProgress(screen, f - 1, selected.size());
  if (!reader.ok())
    return failed(editor, Failure::of("read", state.model.indexName, reader.error()), replacingIndex);
  // Entries the header counts but the file no longer holds would be lost.
  if (replacingIndex && f < state.model.fileCount)
    return failed(editor, {"read", state.model.indexName, "the file ends before its last entry"},
                  true);
  source.reset();

  // Old path number to new: compact in path order for item 5, unchanged
  // for item 6; -1 for a path that is not written.
  std::vector<int32_t> newNumber(static_cast<size_t>(pathCount), -1);
  int32_t written = 0;
  for (int32_t p = 0; p < pathCount; ++p)
    if (!wantTagged || used[static_cast<size_t>(p)]) newNumber[static_cast<size_t>(p)] = written++;

  IndexWriter writer(editor.host);
  if (!writer.begin(targetName, &err))
    return failed(editor, Failure::of("create", targetName, err), replacingIndex);
  for (FileEntry& e : selected) {
    if (namesPath(e.pathNumber, pathCount))
      e.pathNumber = static_cast<uint16_t>(newNumber[e.pathNumber]);
    writer.addRecord(e);
  }
  for (int32_t p = 0; p < pathCount; ++p)
    if (newNumber[static_cast<size_t>(p)] >= 0)
      writer.addPath(state.model.paths[static_cast<size_t>(p)]);
  if (!writer.finish(headerForRecords(selected), &err))
    return failed(editor, Failure::of("write", targetName, err), replacingIndex);

  if (leftOut != 0) {
    screen.printAt(16, 1,
                   "Left out, since their path number names no path: " + trimmedCount(leftOut, 6),
                   kLightRed);
    screen.readKey();
  }
  return WriteResult::kWritten;
}

void writeTaggedToNewIndex(Editor& editor) {
  EditorState& state = editor.state;
  Screen& screen = editor.screen;
  for (;;) {
    screen.printAt(8, 1, "Enter File Name:", kLightGreen);
    FieldResult field =
        editField(screen, state.typed.targetName, 60, 8, 19, kPromptKeys, kPromptKeys, true);
    state.typed.targetName = field.value;
    std::string name = trimPadding(field.value);
    if (field.lastKey == kKeyEsc || name.empty()) return;
    // Writing the tagged entries over the index being edited would throw
    // the rest of it away.
    ResolvedName target = resolveDosName(editor.host, name);
    if (sameFile(editor.host, target, resolveDosName(editor.host, state.model.indexName))) {
      screen.printAt(10, 1, "That is the index being edited!  Choose another name.", kLightRed);
      screen.readKey();
      screen.clearBox(10, 1, 10, 80, kLightGrey);
      continue;
    }
    if (openForReadingTest(editor.host, target)) {
      // The old file stays until the new one is complete and takes its name.
      YesNo answer = askYesNo(screen, "File exists!  Overwrite it (Y/N) ? ", 10, 1);
      if (!answer.yes) {
        if (answer.key == kKeyEsc) return;
        screen.clearBox(10, 1, 10, 80, kLightGrey);
        continue;
      }
    }
    writeSelectedEntries(editor, name, true, static_cast<uint32_t>(state.model.taggedCount));
    return;
  }
}

bool deleteTaggedFromIndex(Editor& editor) {
  EditorState& state = editor.state;
  Screen& screen = editor.screen;
  // The entries the header counts beyond the end of the file cannot be
  // kept: rewriting such an index would lose them without a word.
  if (shortOfRecords(state.model.fileLength, state.model.fileCount)) {
    screen.printAt(9, 1,
                   state.model.indexName + " is damaged: it " +
                       countBeyondFile(state.model.fileCount) + ".",
                   kLightRed);
    screen.printAt(10, 1, "Nothing deleted.  Press any key.", kLightCyan);
    screen.readKey();
    return false;
  }
  screen.printAt(9, 1,
                 "Delete " + trimmedCount(state.model.taggedCount, 6) + " of " +
                     trimmedCount(state.model.fileCount, 6) + " from " + state.model.indexName,
                 kLightGreen);
  if (!askYesNo(screen, "Are you sure (Y/N) ? ", 10, 1).yes) return false;
  uint32_t keep = state.model.fileCount - static_cast<uint32_t>(state.model.taggedCount);
  writeSelectedEntries(editor, state.model.indexName, false, keep);
  return true;
}

}  // namespace vorla
