// The one-line editing field and the Yes/No question, the editor's only
// ways of asking for text.
#ifndef VORLA_EDIT_EDIT_FIELD_H_
#define VORLA_EDIT_EDIT_FIELD_H_

#include <string>

#include "edit/keys.h"
#include "edit/screen.h"

namespace vorla {

struct FieldResult {
  std::string value;  // width characters when accepted, else the caller's
  int lastKey = 0;    // the exit key that ended the field
};

// Edits value in `width` cells at (row, col), in the attribute found there.
// Upper case only; empty places show as "░"; starts in overwrite mode, Ins
// switches to insert. With clearOnFirstKey, a first typed character clears
// the field. Ends on a key of exitKeys; keeps the text when that key is
// also in acceptKeys.
FieldResult editField(Screen& screen, const std::string& value, int width,
                      int row, int col, KeySet exitKeys, KeySet acceptKeys,
                      bool clearOnFirstKey);

struct YesNo {
  bool yes = false;
  int key = 0;  // 'Y', 'N' or Esc
};

// The prompt in light cyan at (row, col), then Y/y or N/n or Esc; the
// answer is echoed in yellow. Other keys beep.
YesNo askYesNo(Screen& screen, const std::string& prompt, int row, int col);

}  // namespace vorla

#endif  // VORLA_EDIT_EDIT_FIELD_H_
