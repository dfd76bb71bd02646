// Moving through the file list and the path list: the navigation keys, the
// Alt-letter jumps to letter groups and the F3 line-number box.
#ifndef VORLA_EDIT_LIST_NAVIGATION_H_
#define VORLA_EDIT_LIST_NAVIGATION_H_

#include <cstdint>

#include "edit/editor_state.h"

namespace vorla {

// Applies a navigation key to a list position and keeps it within
// 0 .. lastPos (0 for an empty list, lastPos -1): PgUp/PgDn by ten,
// Up/Down/Enter by one, F3 the line-number box, Alt-letters to a letter
// group's first entry, Alt-digits to the first, Alt-minus and Alt-equals to
// the last. Keys the lists handle themselves change nothing; any other
// key beeps.
void moveListPosition(Editor& editor, int key, int32_t lastPos, int32_t& pos);

}  // namespace vorla

#endif  // VORLA_EDIT_LIST_NAVIGATION_H_
