// Choosing an index from the folder's *.IDX files in a scrolling grid of
// five columns by seven rows: main menu item 1, the start without a name,
// and the second index of "Tag Duplicates by IDX".
#ifndef VORLA_EDIT_INDEX_CHOOSER_H_
#define VORLA_EDIT_INDEX_CHOOSER_H_

#include <string>
#include <vector>

#include "edit/editor_state.h"

namespace vorla {

enum class ChooseResult {
  kChosen,   // name <- folder + the chosen file
  kEscaped,  // name unchanged (Esc is taken only with an index loaded)
  kNoFiles,  // name <- "": the folder holds no index
};

// folder is a drive and directory ending in "\" or "/", or empty for the
// working folder.
ChooseResult chooseIndex(Editor& editor, const std::string& folder, std::string& name);

// Regular files matching the pattern, as the directory search gives them.
int countMatches(Host& host, const std::string& pattern);
// Element 0 the pattern, then the names found.
std::vector<std::string> listMatches(Host& host, const std::string& pattern);

struct PickerColours {
  int text = kYellow;  // the count, the texts, the selected name below
  int names = kLightGrey;
  int selected = kBlackOnGrey;
  int box = kLightGreen;
};
struct PickResult {
  int key = 0;       // the character, or the extended key, that ended it
  int selected = 1;  // 1-based number in the list
};
// The grid over list[1..count]; arrows move, any other key ends it.
PickResult runPicker(Screen& screen, const std::vector<std::string>& list, int count,
                     const PickerColours& colours);

}  // namespace vorla

#endif  // VORLA_EDIT_INDEX_CHOOSER_H_
