// The editor's frame: the start-up screen (about box and status box),
// loading an index into the state, the status line, the main menu with its
// six items, and the alphabetical breakdown of item 4.
#ifndef VORLA_EDIT_EDITOR_FRAME_H_
#define VORLA_EDIT_EDITOR_FRAME_H_

#include <string>

#include "edit/editor_state.h"

namespace vorla {

// Clears the screen and draws the about box (rows 1-5) and the status box
// (rows 20-25) with its labels.
void drawStartScreen(Editor& editor);

// Reads the index named by indexName: letter bounds, path table, status
// line; clears every tag.
Failure loadIndex(Editor& editor);
void showStatusLine(Editor& editor);

// Row 19: "Tag First:" and "Close Match:" with ON or OFF.
void showMatchOptions(Editor& editor);
// Letter groups of all entries from `row`, then the tagged count two rows
// below, then the letter groups of the tagged entries.
void showBreakdown(Editor& editor, int row);

enum class MenuEnd {
  kEsc,           // the user left; status 0
  kNoIndexFiles,  // the chooser's folder holds no index; status 1
  kFailed,        // *failure says what; status 1
};
MenuEnd runMainMenu(Editor& editor, Failure* failure);

}  // namespace vorla

#endif  // VORLA_EDIT_EDITOR_FRAME_H_
