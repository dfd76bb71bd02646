#include "edit/editor_frame.h"

#include <algorithm>
#include <cstddef>

#include "core/console_format.h"
#include "core/index_file.h"
#include "edit/cp437.h"
#include "edit/editor_screens.h"
#include "edit/index_chooser.h"
#include "edit/keys.h"
#include "platform/dos_files.h"

namespace vorla {

const char* const kEditTitle = "Vorla-Edit Ver 1.20";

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

std::string centred(const std::string& text, int width) {
  std::string line(width, ' ');
  size_t at = (width - std::min<size_t>(text.size(), width)) / 2;
  line.replace(at, std::min<size_t>(text.size(), width), text, 0, width);
  return line;
}

void drawAboutBox(Screen& screen) {
  std::string rule(kAboxWidth, cp437::kDoubleHorizontal);
  std::string top = std::string("  ") + cp437::kDoubleTopLeft + rule + cp437::kDoubleTopRight;
  std::string title = kEditTitle;
  size_t at = (kAboxWidth - title.size()) / 2;  // 0-based: character at + 1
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
  screen.clearBox(6, 1, 19, 80, kLightGrey);
  screen.clearBox(23, 4, 24, 77, kLightGrey);
  for (const MenuItem& item : kMainMenu) screen.printAt(item.row, kMenuColumn, item.text, kWhite);
  screen.printAt(23, 11, kNoticeLine, kLightGreen);
  screen.printAt(24, 18, kCopyrightLine, kLightGreen);
}

// The menu item a key chooses, 1..6, or 0.
int menuItemOf(int key) {
  if (key >= '1' && key <= '6') return key - '0';
  for (int n = 1; n <= 6; ++n)
    if (key == functionKey(n)) return n;
  return 0;
}

int32_t clampTo32(uint64_t v) { return v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v); }

}  // namespace

void drawStartScreen(Editor& editor) {
  Screen& screen = editor.screen;
  screen.clearScreen();
  screen.setCursor({}, {}, false);
  drawAboutBox(screen);
  screen.drawBox(20, 3, 25, 78, kLightGreen);
  screen.printAt(22, 3,
                 std::string(1, cp437::kDoubleTeeRight) +
                     std::string(kAboxWidth, cp437::kHorizontal) + cp437::kDoubleTeeLeft,
                 kLightGreen);
  screen.printAt(21, 5, "Index File:                      Files:                     Paths:",
                 kLightCyan);
}

bool readIndexHeader(EditorState& state, File& file, int fileNo, std::string* err) {
  IndexInfo info;
  if (!readIndexInfo(file, &info, err)) return false;
  auto& column = state.letterTable.column[fileNo - 1];
  column[LetterTable::kLengthRow] = clampTo32(info.fileLength);
  for (int r = 0; r <= kGroupCount; ++r) column[r] = static_cast<int32_t>(info.bounds[r]);
  column[LetterTable::kCountRow] = info.header.count;
  if (fileNo != 1) return true;

  state.fileCount = info.header.count;
  state.pathTableStart = 129 + int64_t{kFileEntrySize} * info.header.count;
  // A count that claims more records than the file holds leaves no paths.
  if (!readPathTable(file, info, &state.paths, err)) return false;
  state.pathCount = static_cast<int32_t>(state.paths.size());
  state.pathTagCounts.assign(state.paths.size(), 0);
  state.pathMap.assign(state.paths.size(), 0);
  return true;
}

void splitIndexName(EditorState& state) {
  const std::string& name = state.indexName;
  size_t start = 0;
  state.indexDrive.clear();
  if (name.size() >= 2 && name[1] == ':') {
    state.indexDrive = name.substr(0, 2);
    start = 2;
  }
  size_t slash = name.find_last_of("\\/");
  size_t baseStart = (slash == std::string::npos || slash < start) ? start : slash + 1;
  state.indexDir = name.substr(start, baseStart - start);
  std::string file = name.substr(baseStart);
  size_t dot = file.rfind('.');
  state.indexBase = dot == std::string::npos ? file : file.substr(0, dot);
  state.indexExt = dot == std::string::npos ? std::string() : file.substr(dot);
}

void showStatusLine(Editor& editor) {
  EditorState& state = editor.state;
  // The 12-column field; blanks after a short name cover a longer one.
  std::string name = (state.indexBase + state.indexExt).substr(0, 12);
  name.resize(12, ' ');
  editor.screen.printAt(21, 17, name, kYellow);
  editor.screen.printAt(21, 45, state.fileCountText, kYellow);
  // Six columns, for the 32,768 paths an index can hold.
  editor.screen.printAt(21, 72, countText(state.pathCount, 6), kYellow);
}

bool loadIndex(Editor& editor) {
  EditorState& state = editor.state;
  std::string err;
  std::unique_ptr<File> file = openFile(editor.host, state.indexName, OpenMode::kRead, &err);
  if (!file) {
    editor.fail("open", state.indexName, err);
    return false;
  }
  if (!readIndexHeader(state, *file, 1, &err)) {
    editor.fail("read", state.indexName, err);
    return false;
  }
  file.reset();
  splitIndexName(state);
  state.fileCountText = countText(state.fileCount, 6);
  showStatusLine(editor);
  resetTags(state);
  state.page.fill(FileEntry{});
  return true;
}

void showMatchOptions(Editor& editor) {
  Screen& screen = editor.screen;
  screen.clearBox(19, 4, 19, 77, kLightGrey);
  screen.printAt(19, 10, "Tag First:", kLightCyan);
  screen.printAt(19, 21, editor.state.tagFirst ? "ON " : "OFF", kYellow);
  screen.printAt(19, 57, "Close Match:", kLightCyan);
  screen.printAt(19, 70, editor.state.closeMatch ? "ON " : "OFF", kYellow);
}

void showBreakdown(Editor& editor, int row) {
  Screen& screen = editor.screen;
  for (int pass = 0; pass < 2; ++pass) {
    const auto& column = editor.state.letterTable.column[pass == 0 ? kIndexColumn : kTaggedColumn];
    int c = 1;
    screen.printAt(row, c, "An alphabetical breakdown is as follows:", kLightCyan);
    ++row;
    for (int b = 0; b < kGroupCount; ++b) {
      std::string label = b == 0    ? "<A:"
                          : b == 26 ? "Z+:"
                                    : std::string(" ") + static_cast<char>(64 + b) + ":";
      screen.printAt(row, c, label, kYellow);
      screen.printAt(row, c + 3, formatCount(int64_t{column[b + 1]} - column[b], 6), kWhite);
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

void showNotBuiltYet(Editor& editor, const char* what) {
  Screen& screen = editor.screen;
  screen.printAt(11, 29, what, kWhite);
  screen.printAt(13, 29, "is not part of this build yet.", kLightRed);
  screen.printAt(15, 29, "Press any key.", kLightCyan);
  screen.readKey();
}

MenuEnd runMainMenu(Editor& editor) {
  EditorState& state = editor.state;
  Screen& screen = editor.screen;
  for (;;) {
    drawMainMenu(screen);
    if (state.loadState == LoadState::kLoadPending) {
      if (!loadIndex(editor)) return MenuEnd::kFailed;
      state.loadState = LoadState::kLoaded;
    }
    int item = 0;
    while (item == 0) {
      int key = state.loadState == LoadState::kNoIndex ? '1' : screen.readKey();
      item = menuItemOf(key);
      if (item != 0) break;
      if (key == kKeyEsc) {
        screen.clearScreen();
        screen.show();
        return MenuEnd::kEsc;
      }
      screen.beep(4096, 10);
    }
    screen.clearBox(6, 1, 19, 80, kLightGrey);

    switch (item) {
      case 1: {
        std::string folder = state.loadState == LoadState::kNoIndex
                                 ? std::string()
                                 : state.indexDrive + state.indexDir;
        std::string name = state.indexName;
        if (chooseIndex(editor, folder, name) == ChooseResult::kNoFiles) {
          screen.clearScreen();
          screen.printAt(6, 1, "No .IDX files found!", kLightRed);
          screen.show();
          return MenuEnd::kNoIndexFiles;
        }
        if (name != state.indexName) {
          state.indexName = name;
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
      case 2: runFileList(editor); break;
      case 3: runPathList(editor); break;
      case 4:
        showBreakdown(editor, 6);
        screen.readKey();
        break;
      case 5:
        if (state.taggedCount != 0) writeTaggedToNewIndex(editor);
        break;
      case 6:
        if (state.taggedCount != 0 && deleteTaggedFromIndex(editor))
          state.loadState = LoadState::kLoadPending;
        break;
    }
    if (editor.failed) return MenuEnd::kFailed;
  }
}

}  // namespace vorla
