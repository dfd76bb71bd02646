// The screens behind main menu items 2, 3, 5 and 6. Each returns to the
// main menu, which redraws itself; a file operation that fails calls
// editor.fail() and returns, and the main menu ends the run.
#ifndef VORLA_EDIT_EDITOR_SCREENS_H_
#define VORLA_EDIT_EDITOR_SCREENS_H_

#include "edit/editor_state.h"

namespace vorla {

// Item 2, "Display / Edit Files"; returns on Esc.
void runFileList(Editor& editor);
// Item 3, "Display / Edit Paths"; returns after writing the path table.
void runPathList(Editor& editor);
// Tag menu items 1 to 6 of the file list; returns when the operation is
// done or abandoned, and the file list redraws its screen.
void runTagOperation(Editor& editor, int item);
// Item 5, called only with tagged entries: writes them to a new index.
void writeTaggedToNewIndex(Editor& editor);
// Item 6, called only with tagged entries: true once the user confirmed
// the deletion, so that the index is loaded again.
bool deleteTaggedFromIndex(Editor& editor);

// What a screen that is not built yet shows: a line in the work area and a
// wait for any key.
void showNotBuiltYet(Editor& editor, const char* what);

}  // namespace vorla

#endif  // VORLA_EDIT_EDITOR_SCREENS_H_
