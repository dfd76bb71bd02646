// The tag menu's operations and the pieces they share with the imports:
// tagging by a filespec, a path by its text, the progress line. Every tag
// they change goes through tagEntry, and they only ever add tags, but for
// the last member of a close-match group.
#ifndef VORLA_EDIT_TAGGING_H_
#define VORLA_EDIT_TAGGING_H_

#include <string>

#include "edit/editor_state.h"
#include "platform/file_system.h"

namespace vorla {

// Every path, for tagMatching's pathFilter.
constexpr int32_t kAnyPath = -1;

// Row 12: entryNo + 1 and the tagged count, ",######" each.
void showTagProgress(Editor& editor, uint32_t entryNo);

// Tags the entries of the open index that match the filespec and lie in
// path pathFilter (or any path). A name without wildcards is looked up in
// its letter group by bisection: in any path it tags the first entry of
// that name; in one path, every entry of that name in that path. A fileSpec
// with wildcards scans the letter group of its first character (all
// entries when that is "?"), and Esc waiting at the keyboard stops it.
// A failure when the index cannot be read.
Failure tagMatching(Editor& editor, File& index, const std::string& fileSpec, int32_t pathFilter);

// The first path whose text equals `path`, or -1.
int32_t findPath(const EditorState& state, const std::string& path);

// Tag menu items 1 to 6 of the file list; returns when the operation is
// done or abandoned, and the file list redraws its screen. A failure (an
// index that cannot be read) ends the run.
Failure runTagOperation(Editor& editor, int item);

}  // namespace vorla

#endif  // VORLA_EDIT_TAGGING_H_
