// The file list (main menu item 2) and what the other screens borrow from
// it: the list navigation, the edit form of a file name, the screen's
// header and the failure line.
#ifndef VORLA_EDIT_FILE_LIST_H_
#define VORLA_EDIT_FILE_LIST_H_

#include <cstdint>
#include <string>

#include "core/index_format.h"
#include "edit/editor_state.h"

namespace vorla {

// "README.TXT  ", "README.     ": the base name, a dot directly after it,
// the extension, blanks to 12 characters.
std::string toEditName(const PackedName& packed);
// The stored form of an edit name: "A.B" gives "A       B  ".
PackedName fromEditName(const std::string& editName);

// The title "Edit Files" and the key legend with "Tagged:" on rows 23-24.
// The tag operations call it again after their prompts.
void showFileListHeader(Editor& editor);

// Applies a navigation key to a list position and keeps it within
// 0 .. lastPos (0 for an empty list, lastPos -1): PgUp/PgDn by ten,
// Up/Down/Enter by one, F3 the line-number box, Alt-letters to a letter
// group's first entry, Alt-digits to the first, Alt-minus and Alt-equals to
// the last. Keys the lists handle themselves change nothing; any other
// key beeps.
void moveListPosition(Editor& editor, int key, int32_t lastPos, int32_t& pos);

// A failed write on row 18 in light red: "Cannot write MAIN.IDX: reason".
void showFileFailure(Editor& editor, const std::string& action, const std::string& reason);

}  // namespace vorla

#endif  // VORLA_EDIT_FILE_LIST_H_
