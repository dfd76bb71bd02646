#include "edit/editor_state.h"

#include "core/console_format.h"

namespace vorla {

void resetTags(EditorState& state) {
  state.tags.reset(state.fileCount);
  state.taggedCount = 0;
  state.taggedText = countText(0, 6);
  for (int r = 0; r <= kGroupCount; ++r) state.letterTable.column[kTaggedColumn][r] = 0;
  state.pathTagCounts.assign(state.pathTagCounts.size(), 0);
}

void tagEntry(EditorState& state, uint8_t firstByte, int32_t pathNo,
              uint32_t entryNo, int mode) {
  if (entryNo >= state.fileCount) return;  // no such entry: nothing to count
  int group = letterIndex(firstByte);
  bool tagged = state.tags.test(entryNo);
  int d = tagged ? mode : 1;
  bool nowTagged = tagged ? (mode == kTagSet) : true;
  state.taggedCount += d;
  // A path number beyond the table (a damaged index) counts in no path.
  if (pathNo >= 0 && pathNo < static_cast<int32_t>(state.pathTagCounts.size()))
    state.pathTagCounts[pathNo] += d;
  auto& tagged2 = state.letterTable.column[kTaggedColumn];
  for (int r = group + 1; r <= kGroupCount; ++r) tagged2[r] += d;
  state.tags.set(entryNo, nowTagged);
  tagged2[kGroupCount] = state.taggedCount;
}

std::string countText(int64_t value, int columns) {
  std::string text = trimLeft(formatCount(value, 6));
  if (static_cast<int>(text.size()) < columns) text.resize(columns, ' ');
  return text;
}

}  // namespace vorla
