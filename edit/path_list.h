// Main menu item 3, "Display / Edit Paths": the path table ten paths at a
// time with the tagged count of each path, edited in memory and written
// back whole on Esc.
#ifndef VORLA_EDIT_PATH_LIST_H_
#define VORLA_EDIT_PATH_LIST_H_

#include "edit/editor_state.h"

namespace vorla {

// Returns after writing the path table; a failure only when the table can
// no longer be read back.
Failure runPathList(Editor& editor);

}  // namespace vorla

#endif  // VORLA_EDIT_PATH_LIST_H_
