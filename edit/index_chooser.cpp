/*
 * Lists the folder's *.IDX files and lets the user pick one from a grid of seven rows by five
 * columns. chooseIndex takes the names from listMatches, numbered from 1 after the pattern in
 * element 0, and runs runPicker. runPicker draws the frame once and redraws the grid before each
 * key. Arrows move the selection and scroll the grid, and any other key returns to chooseIndex,
 * which decides what happens next.
 */
#include "edit/index_chooser.h"

#include <string_view>

#include "edit/cp437.h"
#include "edit/keys.h"
#include "platform/dos_files.h"

namespace vorla {
namespace {

constexpr int kGridRows = 7;
constexpr int kGridColumns = 5;
constexpr int kGridCells = kGridRows * kGridColumns;
constexpr int kGridTop = 10;
constexpr int kCellWidth = 12;
constexpr int kGridColumnAt[kGridColumns] = {8, 22, 36, 50, 64};

// A name a DOS directory search could return: one to eight characters, a
// dot and up to three more, none of them a blank or a character DOS
// forbids in names.
bool isDosName(const std::string& name) {
  // Splits at the first dot, so a second dot lands in ext and fails the forbidden list: "MAIN.IDX"
  // passes, "A.B.C" (ext "B.C") does not, and "README" has an empty extension.
  size_t dot = name.find('.');
  std::string base = name.substr(0, dot);
  std::string ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
  constexpr std::string_view kForbidden = "\"*+,./:;<=>?[\\]|";
  for (char c : base + ext) {
    auto b = static_cast<unsigned char>(c);
    if (b <= ' ' || b == 127 || kForbidden.find(c) != std::string_view::npos) return false;
  }
  return true;
}

std::string cellText(const std::string& name) {
  // Cut or padded with blanks to the cell width, so a short name wholly covers a longer one drawn
  // there before.
  std::string text = name.substr(0, kCellWidth);
  text.resize(kCellWidth, ' ');
  return text;
}

void drawFrame(Screen& screen, int count, const PickerColours& colours) {
  screen.printAt(7, 7, std::to_string(count) + " file(s) found", colours.text);
  screen.printAt(19, 7, "Filename : ", colours.text);
  screen.printAt(24, 5, "Use cursor keys to select file then press <ENTER>", colours.text);
  std::string rule(70, cp437::kHorizontal);
  screen.printAt(9, 6, cp437::kTopLeft + rule + cp437::kTopRight, colours.box);
  for (int row = kGridTop; row < kGridTop + kGridRows; ++row) {
    screen.printAt(row, 6, std::string(1, cp437::kVertical), colours.box);
    screen.printAt(row, 77, std::string(1, cp437::kVertical), colours.box);
  }
  screen.printAt(17, 6, cp437::kBottomLeft + rule + cp437::kBottomRight, colours.box);
  screen.clearBox(kGridTop, 7, kGridTop + kGridRows - 1, 76, kLightGrey);
}

void drawGrid(Screen& screen, const std::vector<std::string>& list, int count, int first,
              int selected, const PickerColours& colours) {
  // Cells fill column by column: cell j is row j % 7 of column j / 7, so with first 1, list number
  // 9 (j 8) goes to row 11, column 22.
  for (int j = 0; j < kGridCells; ++j) {
    int n = first + j;
    int row = kGridTop + j % kGridRows;
    int col = kGridColumnAt[j / kGridRows];
    if (n > count) {
      screen.printAt(row, col, std::string(kCellWidth, ' '), kLightGrey);
      continue;
    }
    std::string text = cellText(list[n]);
    screen.printAt(row, col, text, n == selected ? colours.selected : colours.names);
    if (n == selected) screen.printAt(19, 18, text, colours.text);
  }
}

}  // namespace

std::vector<std::string> listMatches(Host& host, const std::string& pattern) {
  std::vector<std::string> list{pattern};
  // Names of today's systems that DOS could not hold are not offered.
  for (std::string& name : findFiles(host, pattern))
    if (isDosName(name)) list.push_back(std::move(name));
  return list;
}

int countMatches(Host& host, const std::string& pattern) {
  return static_cast<int>(listMatches(host, pattern).size()) - 1;
}

PickResult runPicker(Screen& screen, const std::vector<std::string>& list, int count,
                     const PickerColours& colours) {
  drawFrame(screen, count, colours);
  int first = 1, selected = 1;
  for (;;) {
    drawGrid(screen, list, count, first, selected, colours);
    int key = screen.readKey();
    switch (key) {
      case kKeyDown:
        if (selected < count) {
          ++selected;
          // Past the 35th cell the grid scrolls one column: with first 1, moving from 35 to 36
          // gives 36 - 1 = 35, and first becomes 8.
          if (selected - first >= kGridCells) first += kGridRows;
        }
        break;
      case kKeyUp:
        if (selected > 1) {
          --selected;
          if (selected < first) first -= kGridRows;
        }
        break;
      case kKeyLeft:
        // Within the first seven names there is no column to the left, so Left goes to the first
        // name and the grid back to its start.
        if (selected <= kGridRows) {
          first = selected = 1;
        } else {
          selected -= kGridRows;
          if (selected < first) first -= kGridRows;
        }
        break;
      case kKeyRight:
        // Clamped to the last name, so from 30 with count 32 Right lands on 32; a step of at most
        // seven never needs more than one column of scrolling.
        selected = std::min(selected + kGridRows, count);
        if (selected - first >= kGridCells) first += kGridRows;
        break;
      default:
        return {key, selected};
    }
  }
}

ChooseResult chooseIndex(Editor& editor, const std::string& folder, std::string& name) {
  Screen& screen = editor.screen;
  screen.clearBox(23, 4, 24, 77, kLightGrey);
  std::vector<std::string> list = listMatches(editor.host, folder + "*.IDX");
  int count = static_cast<int>(list.size()) - 1;
  if (count == 0) {
    name.clear();
    return ChooseResult::kNoFiles;
  }
  ChooseResult result = ChooseResult::kEscaped;
  for (;;) {
    // Each pass redraws the frame and starts again at the first name, so a key that is neither
    // Enter nor an Esc that is taken begins the pick anew.
    PickResult pick = runPicker(screen, list, count, PickerColours{});
    if (pick.key == kKeyEnter) {
      name = folder + list[pick.selected];
      result = ChooseResult::kChosen;
      break;
    }
    // Esc only leaves with an index to go back to; a keyboard that went
    // away leaves in any case.
    if (pick.key == kKeyEsc &&
        (editor.state.loadState == LoadState::kLoaded || screen.inputEnded()))
      break;
  }
  // Clears rows 6 to 19, which hold the count line, the box and the filename line that drawFrame
  // and drawGrid wrote.
  screen.clearBox(6, 1, 19, 80, kLightGrey);
  return result;
}

}  // namespace vorla
