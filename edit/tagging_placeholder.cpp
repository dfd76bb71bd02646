// The tag menu's operations until the tagging screens are built.
#include "edit/editor_screens.h"

namespace vorla {

void runTagOperation(Editor& editor, int item) {
  static const char* const kItems[] = {
      "Tag Duplicates",        "Tag Duplicates by IDX",   "Tag by FileSpec Match",
      "Tag by Path Number",    "Tag by FileList Import",  "Tag by Dups Report Import"};
  if (item >= 1 && item <= 6) showNotBuiltYet(editor, kItems[item - 1]);
}

}  // namespace vorla
