/*
 * Runs a one-line text field on the Screen. editField fills a fixed-width buffer from the caller's
 * value, then loops on keys while the Field helper edits that buffer and moves a 1-based cursor.
 * Edits that need a full redraw or a beep only set a pending flag, and the loop flushes it once
 * before reading the next key. On an exit key the empty places become blanks, and the buffer is
 * returned only if that key also accepts. askYesNo is a separate one-key question.
 */
#include "edit/edit_field.h"

#include <algorithm>

#include "edit/cp437.h"

namespace vorla {
namespace {

constexpr char kEmpty = cp437::kLightShade;

bool isLetterOrDigit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

int upperCase(int key) { return (key >= 'a' && key <= 'z') ? key - 32 : key; }

bool isControl(unsigned char c) { return c < 32 || c == 127; }

// The caller's value as the field starts with it.
std::string fill(const std::string& value, int width) {
  // Only trailing blanks and control characters are dropped; the rest is cut to width, upper-cased
  // and padded with empty places. Example: "foo.txt \t\x7f" at width 12 trims to 7 characters and
  // gives "FOO.TXT" plus five empty places.
  size_t end = value.size();
  while (end > 0 && (value[end - 1] == ' ' || isControl(value[end - 1]))) --end;
  std::string buffer = value.substr(0, std::min<size_t>(end, width));
  for (char& c : buffer) c = static_cast<char>(upperCase(static_cast<unsigned char>(c)));
  buffer.resize(width, kEmpty);
  return buffer;
}

struct Field {
  Screen& screen;
  int width, row, col, attr;
  std::string buffer;
  int pos = 1;  // 1-based, as the cursor column is counted
  bool insert = false;
  bool beepPending = false;
  bool redrawPending = false;
  // Set once a character has gone into the last place while the cursor stays there; the loop
  // clears it as soon as the cursor leaves that place.
  bool typedAtLast = false;

  char& at(int p) { return buffer[p - 1]; }
  void draw() { screen.printAt(row, col, buffer, attr); }
  void refuse() { beepPending = true; }

  void removeAt(int p) {
    buffer.erase(p - 1, 1);
    buffer.push_back(kEmpty);
    redrawPending = true;
  }

  // Insert shifts the tail right and drops the last character, so the buffer keeps width
  // characters. Overwrite changes one cell and prints only that cell.
  void type(char c) {
    if (insert) {
      buffer.insert(buffer.begin() + (pos - 1), c);
      buffer.pop_back();
      redrawPending = true;
    } else {
      at(pos) = c;
      screen.printAt(row, col + pos - 1, std::string(1, c), attr);
    }
    if (pos < width) {
      ++pos;
    } else {
      // The last place takes one character quietly; each further one
      // replaces it and beeps.
      if (typedAtLast) refuse();
      typedAtLast = true;
    }
  }

  // Skips the rest of the current word, then the gap after it. Example: "AB..CD" from place 1
  // stops s at 3 and t at 5. With no word after the gap the cursor stops at the gap's start, and
  // inside a word that reaches the end it does not move.
  void wordRight() {
    int s = pos;
    while (s <= width && isLetterOrDigit(at(s))) ++s;
    if (s > width) return;
    int t = s;
    while (t <= width && !isLetterOrDigit(at(t))) ++t;
    pos = t <= width ? t : s;
  }

  // Lands on the last character of the previous word, not its start. In "AB CD" from place 5, s
  // stops at 3 and t at 2.
  void wordLeft() {
    int s = pos;
    while (s >= 1 && isLetterOrDigit(at(s))) --s;
    int t = s;
    while (t >= 1 && !isLetterOrDigit(at(t))) --t;
    pos = t >= 1 ? t : 1;
  }

  // Empty places and bytes from 127 up do not count as text. So "AB CD" in 8 places puts the
  // cursor on place 6, and the cursor never goes past the last place.
  void end() {
    int last = 0;
    for (int p = 1; p <= width; ++p) {
      auto c = static_cast<unsigned char>(at(p));
      if (c != ' ' && c >= 32 && c < 127) last = p;
    }
    pos = std::min(last + 1, width);
  }
};

}  // namespace

FieldResult editField(Screen& screen, const std::string& value, int width,
                      int row, int col, KeySet exitKeys, KeySet acceptKeys,
                      bool clearOnFirstKey) {
  Field f{screen, width, row, col, screen.screenAttribute(row, col), fill(value, width)};
  f.draw();
  int key = 0;
  for (;;) {
    if (f.beepPending) screen.beep(4096, 2);
    if (f.redrawPending) f.draw();
    f.beepPending = f.redrawPending = false;
    if (f.pos < width) f.typedAtLast = false;
    screen.setCursor(row, col + f.pos - 1, true, f.insert ? 4 : 6, 7);

    key = screen.readKey();
    // Exit keys are tested before upper-casing, so a lower-case letter in exitKeys matches as
    // typed.
    if (keyInSet(key, exitKeys)) break;
    key = upperCase(key);
    if (clearOnFirstKey && key >= 32) {
      f.buffer.assign(width, kEmpty);
      f.redrawPending = true;
    }
    // Cleared whatever the first key was, so only that key can empty the field.
    clearOnFirstKey = false;

    if (key >= 32 && key <= 255) {
      if (f.redrawPending) f.draw();  // the cleared field before the new character
      f.type(static_cast<char>(key));
      continue;
    }
    switch (key) {
      case kKeyLeft:
        if (f.pos > 1) --f.pos; else f.refuse();
        break;
      case kKeyRight:
        // An empty place the cursor steps over becomes a blank and is shown as one.
        if (f.at(f.pos) == kEmpty) {
          f.at(f.pos) = ' ';
          f.redrawPending = true;
        }
        if (f.pos < width) ++f.pos; else f.refuse();
        break;
      case kKeyCtrlRight: f.wordRight(); break;
      case kKeyCtrlLeft: f.wordLeft(); break;
      case kKeyHome: f.pos = 1; break;
      case kKeyEnd: f.end(); break;
      case kKeyIns: f.insert = !f.insert; break;
      case kKeyDel: f.removeAt(f.pos); break;
      case kKeyBackspace:
        if (f.pos > 1) {
          --f.pos;
          f.removeAt(f.pos);
        } else {
          f.refuse();
        }
        break;
      case kKeyCtrlX:
        f.buffer.assign(width, kEmpty);
        f.pos = 1;
        f.redrawPending = true;
        break;
      case kKeyCtrlD:
        f.buffer = fill(value, width);
        f.pos = 1;
        f.redrawPending = true;
        break;
      default: f.refuse(); break;
    }
  }

  // Empty places become blanks, so an accepted value always has exactly width characters.
  for (char& c : f.buffer)
    if (c == kEmpty) c = ' ';
  f.draw();
  FieldResult result{value, key};
  if (keyInSet(key, acceptKeys)) result.value = f.buffer;
  screen.setCursor(row, col, false, 6, 7);
  // A caller's value longer than the field stays inside the field.
  screen.printAt(row, col, result.value.substr(0, width), f.attr);
  return result;
}

YesNo askYesNo(Screen& screen, const std::string& prompt, int row, int col) {
  screen.printAt(row, col, prompt, kLightCyan);
  int answerCol = col + static_cast<int>(prompt.size());
  for (;;) {
    screen.setCursor(row, answerCol, true);
    int key = screen.readKey();
    screen.setCursor({}, {}, false);
    if (key == kKeyEsc || key == 'N' || key == 'n') {
      screen.printAt(row, answerCol, "N", kYellow);
      return {false, key == kKeyEsc ? kKeyEsc : 'N'};
    }
    if (key == 'Y' || key == 'y') {
      screen.printAt(row, answerCol, "Y", kYellow);
      return {true, 'Y'};
    }
    screen.beep(4096, 10);
  }
}

}  // namespace vorla
