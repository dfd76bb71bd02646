// The file list (main menu item 2) and what the other screens borrow from
// it: the edit form of a file name, the screen's header and the failure
// line.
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

// Main menu item 2, "Display / Edit Files"; returns on Esc, or with the
// failure that ends the run (an index that can no longer be read).
Failure runFileList(Editor& editor);

// A failed write on row 18 in light red: "Cannot write MAIN.IDX: reason".
void showFileFailure(Editor& editor, const std::string& action, const std::string& reason);

}  // namespace vorla

#endif  // VORLA_EDIT_FILE_LIST_H_
