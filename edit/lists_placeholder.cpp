// Items 2 and 3 until the file list and the path list are built.
#include "edit/editor_screens.h"

namespace vorla {

void runFileList(Editor& editor) { showNotBuiltYet(editor, "Display / Edit Files"); }
void runPathList(Editor& editor) { showNotBuiltYet(editor, "Display / Edit Paths"); }

}  // namespace vorla
