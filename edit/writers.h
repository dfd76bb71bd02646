// Main menu items 5 and 6: the tagged entries written to a new index, or
// the index rewritten without them. Both go through one writer, and both
// build their file whole under a temporary name in the target's folder and
// rename it into place, so a failure never leaves a half-written index
// and never loses the edited one.
#ifndef VORLA_EDIT_WRITERS_H_
#define VORLA_EDIT_WRITERS_H_

#include <string>

#include "edit/editor_state.h"

namespace vorla {

enum class WriteResult {
  kWritten,
  kRefused,  // not enough disk space: the message, a key, nothing written
  kFailed,   // a file operation failed: the message and a key; the old
             // file stands and the run goes on
};

// Writes the entries whose tag is `wantTagged` to targetName; `count` is
// how many there are, for the space check. Tagged entries (item 5) take
// only the paths they use, renumbered in their old order; untagged ones
// (item 6) keep every path and its number, and every entry as it is. A
// tagged entry whose path number names no path of the index is left out of
// a new index, and the screen says how many.
WriteResult writeSelectedEntries(Editor& editor, const std::string& targetName,
                                 bool wantTagged, uint32_t count);

// Item 5, called only with tagged entries: writes them to a new index.
void writeTaggedToNewIndex(Editor& editor);
// Item 6, called only with tagged entries: true once the user confirmed
// the deletion, so that the index is loaded again.
bool deleteTaggedFromIndex(Editor& editor);

}  // namespace vorla

#endif  // VORLA_EDIT_WRITERS_H_
