/*
 * Draws the editor's fixed frame and runs its main menu. drawStartScreen lays out the about box at
 * the top and the status box at the bottom. runMainMenu then loops: it redraws the menu between
 * the boxes, loads the index whenever editor.state.loadState is kLoadPending, and sends each menu
 * key to the chooser, the file or path list, the breakdown or the tagged writers. A new name from
 * the chooser or a successful delete marks the index pending again, so it is reloaded on the next
 * pass; a failure from a load or a list ends the loop.
 */
#include "edit/editor_frame.h"

#include <algorithm>
#include <cstddef>

#include "core/console_format.h"
#include "edit/cp437.h"
#include "edit/edit_tool.h"
#include "edit/file_list.h"
#include "edit/index_chooser.h"
#include "edit/keys.h"
#include "edit/path_list.h"
#include "edit/writers.h"
#include "platform/dos_files.h"

namespace vorla {

namespace {

constexpr int kAboxWidth = 74;  // inside the about and status boxes
const char* const kAboutLines[] = {
    "The interactive editor for PCBoard 14.5(a) file indexes (.IDX)",
    "Part of vorla, the nine tools with which a sysop keeps a board's indexes",
    "Free software under the MIT licence; no warranty",
};
const char* const kNoticeLine = "Free software under the MIT licence; no warranty.";
const char* const kCopyrightLine = "Copyright (c) 2026 the vorla developers";

struct MenuItem {
  int row;
  const char* text;
};
constexpr MenuItem kMainMenu[] = {
    {7, " 1. Select .IDX File"},
    {9, " 2. Display / Edit Files"},
    {11, " 3. Display / Edit Paths"},
    {13, " 4. Display Alphabetical Breakdown"},
    {15, " 5. Write Tagged to new IDX"},
    {17, " 6. Delete Tagged from IDX"},
};
constexpr int kMenuColumn = 29;

// Puts text in the middle of width blanks, with the odd blank on the right, and cuts a longer text
// to width. Example: 5 characters in 10 start at index 2, with 3 blanks after.
std::string centred(const std::string& text, int width) {
  std::string line(width, ' ');
  size_t at = (width - std::min<size_t>(text.size(), width)) / 2;
  line.replace(at, std::min<size_t>(text.size(), width), text, 0, width);
  return line;
}

void drawAboutBox(Screen& screen) {
  std::string rule(kAboxWidth, cp437::kDoubleHorizontal);
  std::string top = std::string("  ") + cp437::kDoubleTopLeft + rule + cp437::kDoubleTopRight;
  std::string title(kEditTool.title);
  size_t at = (kAboxWidth - title.size()) / 2;  // 0-based: character at + 1
  // The bracketed title replaces as many characters as it holds, so the line keeps its 78
  // characters: two blanks, two corners and 74 rule characters. With the 19-character title, at is
  // 27 and the brackets cover indices 27 to 49.
  top.replace(at, title.size() + 4, "[ " + title + " ]");
  screen.printAt(1, 1, top, kLightGreen);
  for (int i = 0; i < 3; ++i)
    screen.printAt(2 + i, 1,
                   std::string("  ") + cp437::kDoubleVertical +
                       centred(kAboutLines[i], kAboxWidth) + cp437::kDoubleVertical,
                   kLightGreen);
  screen.printAt(5, 1,
                 std::string("  ") + cp437::kDoubleBottomLeft + rule + cp437::kDoubleBottomRight,
                 kLightGreen);
}

void drawMainMenu(Screen& screen) {
  screen.setCursor({}, {}, false);
  // Rows 6 to 19 hold the menu and whatever an action drew. Rows 23 and 24 lie inside the status
  // box below its divider, so they are cleared between its sides before the notice is redrawn.
  screen.clearBox(6, 1, 19, 80, kLightGrey);
  screen.clearBox(23, 4, 24, 77, kLightGrey);
  for (const MenuItem& item : kMainMenu) screen.printAt(item.row, kMenuColumn, item.text, kWhite);
  screen.printAt(23, 11, kNoticeLine, kLightGreen);
  screen.printAt(24, 18, kCopyrightLine, kLightGreen);
}

// The main menu's keys: an item by its digit or function key.
enum class MenuKey { kNone, kSelect, kFiles, kPaths, kBreakdown, kWriteTagged, kDeleteTagged,
                     kLeave };
constexpr KeyBinding<MenuKey> kMainMenuKeys[] = {
    {'1', MenuKey::kSelect},       {functionKey(1), MenuKey::kSelect},
    {'2', MenuKey::kFiles},        {functionKey(2), MenuKey::kFiles},
    {'3', MenuKey::kPaths},        {functionKey(3), MenuKey::kPaths},
    {'4', MenuKey::kBreakdown},    {functionKey(4), MenuKey::kBreakdown},
    {'5', MenuKey::kWriteTagged},  {functionKey(5), MenuKey::kWriteTagged},
    {'6', MenuKey::kDeleteTagged}, {functionKey(6), MenuKey::kDeleteTagged},
    {kKeyEsc, MenuKey::kLeave},
};

}  // namespace

void drawStartScreen(Editor& editor) {
  Screen& screen = editor.screen;
  screen.clearScreen();
  screen.setCursor({}, {}, false);
  drawAboutBox(screen);
  // The status box spans rows 20 to 25, and the divider on row 22 joins its sides with tees,
  // leaving row 21 for the labels that showStatusLine fills in.
  screen.drawBox(20, 3, 25, 78, kLightGreen);
  screen.printAt(22, 3,
                 std::string(1, cp437::kDoubleTeeRight) +
                     std::string(kAboxWidth, cp437::kHorizontal) + cp437::kDoubleTeeLeft,
                 kLightGreen);
  screen.printAt(21, 5, "Index File:                      Files:                     Paths:",
                 kLightCyan);
}

void showStatusLine(Editor& editor) {
  EditorState& state = editor.state;
  // The 12-column field; blanks after a short name cover a longer one.
  std::string name = (state.model.indexBase + state.model.indexExt).substr(0, 12);
  name.resize(12, ' ');
  editor.screen.printAt(21, 17, name, kYellow);
  editor.screen.printAt(21, 45, countText(state.model.fileCount, 6), kYellow);
  // Six columns, for the 32,768 paths an index can hold.
  editor.screen.printAt(21, 72, countText(state.model.pathCount, 6), kYellow);
}

Failure loadIndex(Editor& editor) {
  EditorState& state = editor.state;
  SystemError err;
  std::unique_ptr<File> file = openFile(editor.host, state.model.indexName, OpenMode::kRead, &err);
  if (!file) return Failure::of("open", state.model.indexName, err);
  if (!readIndexHeader(state.model, *file, &err)) return Failure::of("read", state.model.indexName, err);
  // The file is closed as soon as readIndexHeader returns, before any drawing.
  file.reset();
  // showStatusLine and the chooser's folder read indexDrive, indexDir, indexBase and indexExt
  // after this split.
  splitIndexName(state.model);
  showStatusLine(editor);
  // Each load starts with no tags and the tagged count shown as zero.
  resetTags(state.model);
  state.taggedText = countText(0, 6);
  return {};
}

void showMatchOptions(Editor& editor) {
  Screen& screen = editor.screen;
  screen.clearBox(19, 4, 19, 77, kLightGrey);
  screen.printAt(19, 10, "Tag First:", kLightCyan);
  // "ON " has a trailing blank so it fully covers an earlier "OFF".
  screen.printAt(19, 21, editor.state.tagFirst ? "ON " : "OFF", kYellow);
  screen.printAt(19, 57, "Close Match:", kLightCyan);
  screen.printAt(19, 70, editor.state.closeMatch ? "ON " : "OFF", kYellow);
}

void showBreakdown(Editor& editor, int row) {
  Screen& screen = editor.screen;
  const IndexModel& model = editor.state.model;
  for (int pass = 0; pass < 2; ++pass) {
    // Pass 0 counts every entry per group from bounds, pass 1 only tagged ones from taggedBounds;
    // each difference is taken in int64_t.
    auto count = [&](int g) {
      return pass == 0 ? int64_t{model.bounds[g + 1]} - model.bounds[g]
                       : int64_t{model.taggedBounds[g + 1]} - model.taggedBounds[g];
    };
    int c = 1;
    screen.printAt(row, c, "An alphabetical breakdown is as follows:", kLightCyan);
    ++row;
    for (int b = 0; b < kGroupCount; ++b) {
      screen.printAt(row, c, breakdownLabel(b), kYellow);
      screen.printAt(row, c + 3, formatCount(count(b), 6), kWhite);
      // Each group takes 14 columns, with its label at c and its count 3 further on. Columns 1,
      // 15, 29, 43, 57 and 71 fill a row, then c reaches 85 and wraps.
      c += 14;
      if (c > 80) {
        c = 1;
        ++row;
      }
    }
    if (pass == 0) {
      row += 2;
      screen.printAt(row, 1, "Tagged Files:", kLightCyan);
      screen.printAt(row, 15, editor.state.taggedText, kLightGreen);
      ++row;
    }
  }
}

MenuEnd runMainMenu(Editor& editor, Failure* failure) {
  EditorState& state = editor.state;
  Screen& screen = editor.screen;
  for (;;) {
    drawMainMenu(screen);
    if (state.loadState == LoadState::kLoadPending) {
      *failure = loadIndex(editor);
      if (failure->failed()) return MenuEnd::kFailed;
      state.loadState = LoadState::kLoaded;
    }
    MenuKey item = MenuKey::kNone;
    while (item == MenuKey::kNone) {
      // Without an index the chooser opens at once.
      int key = state.loadState == LoadState::kNoIndex ? '1' : screen.readKey();
      // A key not in kMainMenuKeys gives kNone, which beeps and waits for another key without
      // redrawing the menu.
      item = actionOf(kMainMenuKeys, key, MenuKey::kNone);
      if (item == MenuKey::kLeave) {
        screen.clearScreen();
        screen.show();
        return MenuEnd::kEsc;
      }
      if (item == MenuKey::kNone) screen.beep(4096, 10);
    }
    screen.clearBox(6, 1, 19, 80, kLightGrey);

    switch (item) {
      case MenuKey::kSelect: {
        // With no index yet the chooser gets an empty folder; otherwise it starts in the loaded
        // index's drive and directory. name goes in as the current index and comes back as the
        // chosen one.
        std::string folder = state.loadState == LoadState::kNoIndex
                                 ? std::string()
                                 : state.model.indexDrive + state.model.indexDir;
        std::string name = state.model.indexName;
        if (chooseIndex(editor, folder, name) == ChooseResult::kNoFiles) {
          screen.clearScreen();
          screen.printAt(6, 1, "No .IDX files found!", kLightRed);
          screen.show();
          return MenuEnd::kNoIndexFiles;
        }
        // Choosing the same name again does not reload, so the tags on the loaded index stay.
        if (name != state.model.indexName) {
          state.model.indexName = name;
          state.loadState = LoadState::kLoadPending;
        }
        // The keyboard went away before an index was chosen.
        if (state.loadState == LoadState::kNoIndex && screen.inputEnded()) {
          screen.clearScreen();
          screen.show();
          return MenuEnd::kEsc;
        }
        break;
      }
      case MenuKey::kFiles: *failure = runFileList(editor); break;
      case MenuKey::kPaths: *failure = runPathList(editor); break;
      case MenuKey::kBreakdown:
        showBreakdown(editor, 6);
        // Any key returns to the menu; which key it was is not used.
        screen.readKey();
        break;
      case MenuKey::kWriteTagged:
        if (state.model.taggedCount != 0) writeTaggedToNewIndex(editor);
        break;
      case MenuKey::kDeleteTagged:
        // Marked for reload only when deleteTaggedFromIndex returns true, so the status line and
        // tags are read again from the index file.
        if (state.model.taggedCount != 0 && deleteTaggedFromIndex(editor))
          state.loadState = LoadState::kLoadPending;
        break;
      case MenuKey::kNone:
      case MenuKey::kLeave: break;
    }
    // Only loads, the file list and the path list set failure; the other items leave it as it was.
    if (failure->failed()) return MenuEnd::kFailed;
  }
}

}  // namespace vorla
