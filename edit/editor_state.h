// What every screen of the editor shares: the index model, the options of
// the run, what the tag menu's dialogs remember, and the one text that the
// screens keep rather than work out again. One EditorState lives for the
// whole run.
#ifndef VORLA_EDIT_EDITOR_STATE_H_
#define VORLA_EDIT_EDITOR_STATE_H_

#include <string>

#include "core/failure.h"
#include "edit/index_model.h"
#include "edit/screen.h"
#include "platform/host.h"

namespace vorla {

enum class LoadState {
  kNoIndex,      // no index chosen yet: the main menu only opens the chooser
  kLoadPending,  // an index is named and is (re)loaded before the next key
  kLoaded,
};

// The texts last typed into the dialogs, each offered again the next time.
struct DialogMemory {
  std::string targetName;                // "Write Tagged to new IDX"
  std::string specText;                  // "Tag by FileSpec Match"
  std::string fromPathText, toPathText;  // "Tag by Path Number"
  std::string importName;                // the two imports
  std::string lineNumberText;            // the F3 line-number box
};

constexpr int kPageSize = 10;

struct EditorState {
  IndexModel model;
  LoadState loadState = LoadState::kNoIndex;

  bool tagFirst = false;    // /F, Alt-T in the tag menu
  bool closeMatch = false;  // /C, Alt-C in the tag menu

  DialogMemory typed;
  // The tagged count as the breakdown shows it: taken when the file list
  // or a tag operation last showed it.
  std::string taggedText = "0     ";  // 6 columns, left-aligned
  // "Tag Duplicates by IDX": the letter bounds of the second index.
  LetterBounds secondBounds{};
};

// The editor as its screens reach it: the host's files, the screen and
// the shared state. A file operation that fails where the run cannot go
// on returns a Failure up to the main menu, which ends the run with it.
struct Editor {
  Editor(Host& h, Screen& s) : host(h), screen(s) {}
  Host& host;
  Screen& screen;
  EditorState state;
};

// A count trimmed and left-aligned in `columns` columns: "1,234 ".
std::string countText(int64_t value, int columns);

}  // namespace vorla

#endif  // VORLA_EDIT_EDITOR_STATE_H_
