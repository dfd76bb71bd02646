// Items 5 and 6 until the writers are built.
#include "edit/editor_screens.h"

namespace vorla {

void writeTaggedToNewIndex(Editor& editor) {
  showNotBuiltYet(editor, "Write Tagged to new IDX");
}

bool deleteTaggedFromIndex(Editor& editor) {
  showNotBuiltYet(editor, "Delete Tagged from IDX");
  return false;
}

}  // namespace vorla
