// The editor's text screen: 80 x 25 cells, each a code-page-437 character
// and an attribute (foreground + 16 x background), and a cursor with a
// shape. Screens draw into the cells; a backend shows them and supplies
// keys. The terminal backend (terminal_backend.h) is the real one; the
// script backend below feeds scripted keys and keeps the screen shown at
// every key read, so tests read screens back as text and colours.
#ifndef VORLA_EDIT_SCREEN_H_
#define VORLA_EDIT_SCREEN_H_

#include <array>
#include <climits>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorla {

constexpr int kScreenRows = 25;
constexpr int kScreenColumns = 80;

// Colours of the editor's screens.
constexpr int kMagenta = 5;
constexpr int kLightGrey = 7;  // normal text and every cleared area
constexpr int kLightGreen = 10;
constexpr int kLightCyan = 11;
constexpr int kLightRed = 12;
constexpr int kYellow = 14;
constexpr int kWhite = 15;
constexpr int kBlackOnGrey = 112;
constexpr int kKeepColour = -1;  // printAt: characters only

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = kLightGrey;
};

struct CursorState {
  int row = 1;
  int col = 1;
  bool visible = true;
  int startLine = 6;  // scan lines 0..7 of the cell; 6-7 underline,
  int endLine = 7;    // 4-7 the half block of insert mode
};

struct ScreenImage {
  std::array<Cell, kScreenRows * kScreenColumns> cells{};
  CursorState cursor;
  const Cell& at(int row, int col) const {
    return cells[(row - 1) * kScreenColumns + (col - 1)];
  }
};

// Returned by a backend's readKey() when no key can come any more (the
// script ran out, the terminal went away).
constexpr int kInputEnded = -32768;

class ScreenBackend {
 public:
  virtual ~ScreenBackend() = default;
  // Makes the terminal show the image (changed cells only, if it can).
  virtual void show(const ScreenImage& image) = 0;
  // Waits for a key; kInputEnded when none can come.
  virtual int readKey() = 0;
  // The waiting key without taking it, or 0.
  virtual int peekKey() = 0;
  // A key already taken in from the terminal and not yet read, or 0. It
  // never asks the terminal, so that a pass may ask it at every line; a
  // backend that knows every key at once (a script) answers as peekKey().
  // What it answers changes only through a call on the backend (or the
  // screen's clock): after a 0 a pass asks again only after such a call.
  virtual int keyKnown() { return peekKey(); }
  virtual void beep(int frequency, int ticks) = 0;
};

// The primitives every editor screen is built from. Rows and columns count
// from 1; text is code page 437 bytes.
class Screen {
 public:
  explicit Screen(ScreenBackend& backend) : backend_(backend) {}

  // Writes from (row, col), continuing on the next row past column 80 and
  // stopping at the end of the screen. kKeepColour keeps the attributes.
  // The cursor does not move.
  void printAt(int row, int col, std::string_view text, int colour);
  void clearBox(int top, int left, int bottom, int right, int colour);
  // A double-line frame; the inside is left alone.
  void drawBox(int top, int left, int bottom, int right, int colour);
  // Every cell blank in light grey, the cursor to row 1 column 1.
  void clearScreen();
  // Each argument left out keeps its value.
  void setCursor(std::optional<int> row, std::optional<int> col,
                 std::optional<bool> visible = {},
                 std::optional<int> startLine = {},
                 std::optional<int> endLine = {});
  int screenAttribute(int row, int col) const;

  // The screen is shown before every wait for a key.
  int readKey();
  // The key waiting, or 0; the screen is shown as by showProgress().
  int keyWaiting();
  int pollKey();
  // frequency below 37 Hz: no sound. The editor refuses a key with
  // beep(4096, 10), and the editing field with beep(4096, 2).
  void beep(int frequency, int ticks);
  void show();
  // For a long pass that changes its progress line all the time: shows the
  // screen at most about 30 times a second, since a terminal that is sent
  // every change slows the pass down many times over.
  void showProgress();
  // Whether showProgress() would show the screen now: a pass that must
  // draw its progress line first asks before it draws.
  bool progressDue();
  // progressDue() and then pollKey() on one reading of the clock, for a
  // pass that asks at every line: draw() runs first if the screen is due.
  template <class Draw>
  [[gnu::noinline]] int pollKeyDrawingIfDue(Draw&& draw) {
    int64_t t = now();
    if (dueAt(t)) draw();
    if (inputEnded_) return 0;
    return keyWaitingAt(t) != 0 ? readKey() : 0;
  }
  // The same for a pass that asks at every line, looking at the clock and
  // asking the terminal only every kLinesPerClock lines: a key already
  // known in between is still taken at its line, and the screen still
  // shows about 30 times a second.
  template <class Draw>
  [[gnu::always_inline]] int pollKeyEachLine(Draw&& draw) {
    if (++linesSinceClock_ < kLinesPerClock) {
      if (inputEnded_ || noKeyKnown_) return 0;
      noKeyKnown_ = backend_.keyKnown() == 0;
      if (noKeyKnown_) return 0;
    }
    linesSinceClock_ = 0;
    return pollKeyDrawingIfDue(draw);
  }
  // How many of the next calls of pollKeyEachLine() would only count their
  // line and give 0: no key is known (or none can come), and the terminal
  // is not yet due to be asked. A pass may count those lines itself and
  // hand them over by passQuietLines() before it calls on the screen again.
  unsigned quietLines() const {
    return (inputEnded_ || noKeyKnown_) && linesSinceClock_ + 1 < kLinesPerClock
               ? kLinesPerClock - 1 - linesSinceClock_
               : 0;
  }
  void passQuietLines(unsigned lines) { linesSinceClock_ += lines; }
  // Milliseconds of a steady clock; tests put in their own.
  void setClock(std::function<int64_t()> clock) { clock_ = std::move(clock); }

  // True once the backend said no key can come: readKey() then gives Esc,
  // and loops that refuse Esc must end by themselves.
  bool inputEnded() const { return inputEnded_; }
  const ScreenImage& image() const { return image_; }

 private:
  int64_t now();
  bool dueAt(int64_t t) const {
    return lastShown_ == INT64_MIN || t - lastShown_ >= kProgressInterval;
  }
  void showProgressAt(int64_t t);
  int keyWaitingAt(int64_t t);

  static constexpr int64_t kProgressInterval = 33;  // milliseconds
  // A line of an import takes some tens of nanoseconds; reading the clock
  // or asking the terminal at each would take more than the line.
  static constexpr unsigned kLinesPerClock = 16;

  // The backend, for a call that may change the key it knows.
  ScreenBackend& backend() {
    noKeyKnown_ = false;
    return backend_;
  }

  ScreenBackend& backend_;
  ScreenImage image_;
  bool inputEnded_ = false;
  std::function<int64_t()> clock_;
  int64_t lastShown_ = INT64_MIN;
  unsigned linesSinceClock_ = 0;
  // keyKnown() said 0, and neither the backend nor the clock was called
  // since.
  bool noKeyKnown_ = false;
};

// Keys from a script; every screen shown while waiting for a key is kept.
class ScriptBackend : public ScreenBackend {
 public:
  ScriptBackend() = default;
  explicit ScriptBackend(std::vector<int> keys) : keys_(keys.begin(), keys.end()) {}
  void addKeys(const std::vector<int>& keys) { keys_.insert(keys_.end(), keys.begin(), keys.end()); }
  // Each byte of the text as a key; "\r" is Enter, "\x1b" Esc.
  void addText(std::string_view text);

  void show(const ScreenImage& image) override {
    shown_ = image;
    ++shows;
  }
  int readKey() override;
  int peekKey() override { return keys_.empty() ? 0 : keys_.front(); }
  void beep(int frequency, int ticks) override { beeps.push_back({frequency, ticks}); }

  // The screen shown at the n-th key read (0-based), and the last one.
  const ScreenImage& atKey(size_t n) const { return screensAtKeys_.at(n); }
  size_t keyReads() const { return screensAtKeys_.size(); }
  const ScreenImage& shown() const { return shown_; }
  size_t keysLeft() const { return keys_.size(); }

  struct Beep {
    int frequency;
    int ticks;
  };
  std::vector<Beep> beeps;
  size_t shows = 0;  // how often a screen was shown

 private:
  std::deque<int> keys_;
  ScreenImage shown_;
  std::vector<ScreenImage> screensAtKeys_;
  int readsAfterEnd_ = 0;
};

// Screens as text, for tests and for reading a screen back.
// The row's 80 characters as UTF-8, trailing blanks dropped.
std::string rowText(const ScreenImage& image, int row);
// One letter per cell for the row's attributes, trailing light grey
// dropped: "." 7, "m" 5, "g" 10, "c" 11, "r" 12, "y" 14, "w" 15, "S" 112,
// "?" any other.
std::string rowColours(const ScreenImage& image, int row);
// All 25 rows of rowText, each ended by "\n".
std::string screenText(const ScreenImage& image);

}  // namespace vorla

#endif  // VORLA_EDIT_SCREEN_H_
