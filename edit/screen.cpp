/*
 * Keeps the 80 x 25 image in memory and draws into it; only show, readKey, keyWaiting and beep
 * reach the backend. Each call made through backend() clears noKeyKnown_, as does each clock
 * reading, so the per-line key hint lasts only until the next such call. readKey shows the image
 * before each wait, turns the end of input into Esc for good and beeps away refused keys, while
 * keyWaiting and pollKey show on the progress schedule and read only a key already waiting.
 * ScriptBackend records the shown image at each read, and rowText, rowColours and screenText turn
 * images back into text.
 */
#include "edit/screen.h"

#include <algorithm>
#include <chrono>

#include "edit/cp437.h"
#include "edit/keys.h"
#include "platform/process.h"

namespace vorla {
namespace {

constexpr int kCellCount = kScreenRows * kScreenColumns;

// Row-major index from 0: (1, 1) is 0, (2, 79) is 80 + 78 = 158.
int offsetOf(int row, int col) { return (row - 1) * kScreenColumns + (col - 1); }

bool onScreen(int row, int col) {
  return row >= 1 && row <= kScreenRows && col >= 1 && col <= kScreenColumns;
}

}  // namespace

// Only the start cell is checked: an off-screen start writes nothing, but a valid start runs on
// across rows until cell 2000, so (25, 79) "XYZ" puts X at 1998, Y at 1999 and drops Z.
void Screen::printAt(int row, int col, std::string_view text, int colour) {
  if (!onScreen(row, col)) return;
  int at = offsetOf(row, col);
  for (char c : text) {
    if (at >= kCellCount) break;
    Cell& cell = image_.cells[at++];
    cell.ch = static_cast<uint8_t>(c);
    if (colour != kKeepColour) cell.attr = static_cast<uint8_t>(colour);
  }
}

// Clips cell by cell, so a box partly off screen clears only its visible part.
void Screen::clearBox(int top, int left, int bottom, int right, int colour) {
  for (int row = top; row <= bottom; ++row)
    for (int col = left; col <= right; ++col)
      if (onScreen(row, col))
        image_.cells[offsetOf(row, col)] = Cell{' ', static_cast<uint8_t>(colour)};
}

void Screen::drawBox(int top, int left, int bottom, int right, int colour) {
  // The rule length is right - left - 1, 0 for adjacent corners; narrower or flatter boxes are
  // refused before that length could go negative.
  if (right <= left || bottom <= top) return;
  std::string rule(right - left - 1, cp437::kDoubleHorizontal);
  printAt(top, left, std::string(1, cp437::kDoubleTopLeft) + rule + cp437::kDoubleTopRight, colour);
  for (int row = top + 1; row < bottom; ++row) {
    printAt(row, left, std::string(1, cp437::kDoubleVertical), colour);
    printAt(row, right, std::string(1, cp437::kDoubleVertical), colour);
  }
  printAt(bottom, left,
          std::string(1, cp437::kDoubleBottomLeft) + rule + cp437::kDoubleBottomRight, colour);
}

// Cell{} is a light-grey blank; the cursor's shape and visibility are kept.
void Screen::clearScreen() {
  image_.cells.fill(Cell{});
  image_.cursor.row = 1;
  image_.cursor.col = 1;
}

void Screen::setCursor(std::optional<int> row, std::optional<int> col,
                       std::optional<bool> visible, std::optional<int> startLine,
                       std::optional<int> endLine) {
  CursorState& c = image_.cursor;
  if (row) c.row = *row;
  if (col) c.col = *col;
  if (visible) c.visible = *visible;
  if (startLine) c.startLine = *startLine;
  if (endLine) c.endLine = *endLine;
}

// Off-screen cells report light grey, the colour of a cleared area.
int Screen::screenAttribute(int row, int col) const {
  return onScreen(row, col) ? image_.cells[offsetOf(row, col)].attr : kLightGrey;
}

int64_t Screen::now() {
  noKeyKnown_ = false;  // a test's clock may bring keys
  if (clock_) return clock_();
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Stamping lastShown_ makes the next showProgress wait a full interval.
void Screen::show() {
  backend().show(image_);
  lastShown_ = now();
}

void Screen::showProgress() { showProgressAt(now()); }

void Screen::showProgressAt(int64_t t) {
  // Due on the first call, while lastShown_ is still INT64_MIN, and then once 33 ms have passed:
  // after a show at 80, nothing at 100, shown at 113.
  if (!dueAt(t)) return;
  backend().show(image_);
  lastShown_ = t;
}

bool Screen::progressDue() { return dueAt(now()); }

int Screen::readKey() {
  for (;;) {
    // After the end of input every read gives Esc without showing or calling the backend, so
    // screens that leave on Esc unwind.
    if (inputEnded_) return kKeyEsc;
    show();
    int key = backend().readKey();
    if (key == kInputEnded) {
      inputEnded_ = true;
      return kKeyEsc;
    }
    if (key != kKeyRefused) return key;
    beep(4096, 10);
  }
}

// After the end of input no key is reported, so pollKey gives 0 instead of a stream of Esc.
int Screen::keyWaiting() {
  if (inputEnded_) return 0;
  return keyWaitingAt(now());
}

// Refused keys at the head are taken and beeped away, so the key returned is one readKey will hand
// out; with only a refused key left, pollKey beeps once and gives 0.
int Screen::keyWaitingAt(int64_t t) {
  showProgressAt(t);
  for (;;) {
    int key = backend().peekKey();
    if (key != kKeyRefused) return key;
    backend().readKey();  // taken here, so that pollKey never waits
    beep(4096, 10);
  }
}

// Reads only when keyWaiting reports a key, so an empty queue gives 0.
int Screen::pollKey() { return keyWaiting() != 0 ? readKey() : 0; }

void Screen::beep(int frequency, int ticks) {
  // Below 37 Hz the backend is not called at all, so a script records no beep.
  if (frequency < 37) return;
  backend().beep(frequency, ticks);
}

void ScriptBackend::addText(std::string_view text) {
  // Through unsigned char, bytes above 127 become keys 128 to 255 rather than negative codes,
  // which name extended keys.
  for (char c : text) keys_.push_back(static_cast<unsigned char>(c));
}

int ScriptBackend::readKey() {
  // The screen is recorded before the script is checked, so reads past the end still add a screen
  // and atKey counts every read.
  screensAtKeys_.push_back(shown_);
  if (keys_.empty()) {
    // A screen that keeps asking after the script ended would hang a test.
    if (++readsAfterEnd_ > 1000) {
      abortWithMessage("ScriptBackend: keys asked for long after the script ended");
    }
    return kInputEnded;
  }
  int key = keys_.front();
  keys_.pop_front();
  return key;
}

std::string rowText(const ScreenImage& image, int row) {
  std::string text;
  int last = kScreenColumns;
  while (last >= 1 && image.at(row, last).ch == ' ') --last;
  // Each byte goes through code page 437 to UTF-8, so a frame corner becomes several bytes.
  for (int col = 1; col <= last; ++col) appendUtf8(cp437ToUnicode(image.at(row, col).ch), &text);
  return text;
}

std::string rowColours(const ScreenImage& image, int row) {
  std::string text;
  for (int col = 1; col <= kScreenColumns; ++col) {
    switch (image.at(row, col).attr) {
      case kLightGrey: text += '.'; break;
      case kMagenta: text += 'm'; break;
      case kLightGreen: text += 'g'; break;
      case kLightCyan: text += 'c'; break;
      case kLightRed: text += 'r'; break;
      case kYellow: text += 'y'; break;
      case kWhite: text += 'w'; break;
      case kBlackOnGrey: text += 'S'; break;
      default: text += '?'; break;
    }
  }
  // Trailing light grey is dropped; an all-grey row gives "".
  size_t end = text.find_last_not_of('.');
  text.resize(end == std::string::npos ? 0 : end + 1);
  return text;
}

// Every row ends in "\n", so a cleared screen reads as 25 newlines.
std::string screenText(const ScreenImage& image) {
  std::string text;
  for (int row = 1; row <= kScreenRows; ++row) text += rowText(image, row) + "\n";
  return text;
}

}  // namespace vorla
