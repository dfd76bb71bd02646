#include "edit/terminal_backend.h"

#ifndef _XOPEN_SOURCE_EXTENDED
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include <curses.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstring>
#include <deque>
#include <map>

#include "edit/cp437.h"
#include "edit/keys.h"
#include "platform/process.h"
#include "platform/signal_cleanup.h"

namespace vorla {
namespace {

// Key codes we ask ncurses to give for sequences that many terminal
// descriptions leave out (xterm-style Ctrl-arrows and friends).
constexpr int kOwnKeyBase = 0x2000;
struct OwnKey {
  const char* sequence;
  int editorKey;
};
constexpr OwnKey kOwnKeys[] = {
    {"\033[1;5D", kKeyCtrlLeft},  {"\033[1;5C", kKeyCtrlRight},
    {"\033[1;5H", kKeyCtrlHome},  {"\033[1;5F", kKeyCtrlEnd},
    {"\033[5;5~", kKeyCtrlPgUp},  {"\033[6;5~", kKeyCtrlPgDn},
    {"\033Od", kKeyCtrlLeft},     {"\033Oc", kKeyCtrlRight},
    {"\033[1~", kKeyHome},        {"\033[4~", kKeyEnd},
    {"\033[H", kKeyHome},         {"\033[F", kKeyEnd},
    {"\033[Z", kKeyShiftTab},
};

// The DOS colour numbers 0..7 in curses' order.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN, COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Set while curses owns the terminal, for the signal and exit handlers.
volatile std::sig_atomic_t gCursesActive = 0;

void restoreTerminal() {
  if (gCursesActive) {
    gCursesActive = 0;
    endwin();
  }
}

std::string tooSmallText(int width, int height) {
  return "the terminal has " + std::to_string(width) + " columns and " + std::to_string(height) +
         " rows; Vorla-Edit needs at least 80 x 25";
}

bool tooSmall() { return LINES < kScreenRows || COLS < kScreenColumns; }

class TerminalBackend : public ScreenBackend {
 public:
  ~TerminalBackend() override { close(); }

  bool open(std::string* err);
  void close();

  void show(const ScreenImage& image) override;
  int readKey() override;
  int peekKey() override;
  int keyKnown() override { return pending_.empty() ? 0 : pending_.front(); }
  void beep(int, int) override { ::beep(); }

 private:
  int pairFor(uint8_t attr);
  void drawCell(int index, const Cell& cell);
  int translate(int status, wint_t ch);
  int afterEsc();
  int nextKey(bool wait);
  void resized();

  SCREEN* screen_ = nullptr;
  bool haveColours_ = false;
  bool sixteenColours_ = false;
  std::map<uint8_t, int> pairs_;
  int nextPair_ = 1;
  ScreenImage latest_;  // what the editor last asked to show
  ScreenImage drawn_;   // what the terminal shows
  bool drawnValid_ = false;
  bool tooSmall_ = false;  // the message shows instead of the screen
  std::map<int, int> ownKeys_;
  std::deque<int> pending_;
  std::chrono::steady_clock::time_point nextLook_{};  // when peekKey asks the terminal again
};

bool TerminalBackend::open(std::string* err) {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
    *err = "standard input and output must be a terminal";
    return false;
  }
  // Cells are drawn as Unicode, so the terminal is spoken to in UTF-8 even
  // where the locale does not say so.
  std::setlocale(LC_ALL, "");
  const char* codeset = std::setlocale(LC_CTYPE, nullptr);
  if (!codeset || (!std::strstr(codeset, "UTF-8") && !std::strstr(codeset, "utf8")))
    std::setlocale(LC_CTYPE, "C.UTF-8");

  screen_ = newterm(nullptr, stdout, stdin);
  if (!screen_) {
    *err = "the terminal type is not known";
    return false;
  }
  gCursesActive = 1;
  atProcessExit(restoreTerminal);
  catchFatalSignals(restoreTerminal);

  // A terminal that cannot place the cursor (TERM=dumb) cannot show a
  // screen of cells.
  const char* cursorAddress = tigetstr(const_cast<char*>("cup"));
  if (!cursorAddress || cursorAddress == reinterpret_cast<char*>(-1)) {
    std::string term;
    environmentVariable("TERM", &term);
    *err = "the terminal (TERM=" + term + ") cannot place the cursor";
    close();
    return false;
  }
  if (tooSmall()) {
    *err = tooSmallText(COLS, LINES);
    close();
    return false;
  }
  cbreak();
  // Ctrl-C is a key, as on DOS, not the end of the run with every tag
  // and path edit lost; ncurses keeps this mode from now on.
  struct termios modes;
  if (tcgetattr(STDIN_FILENO, &modes) == 0) {
    modes.c_cc[VINTR] = _POSIX_VDISABLE;
    tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    def_prog_mode();
  }
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  set_escdelay(25);
  if (has_colors()) {
    start_color();
    haveColours_ = true;
    sixteenColours_ = COLORS >= 16;
  }
  int code = kOwnKeyBase;
  for (const OwnKey& k : kOwnKeys) {
    if (key_defined(k.sequence) > 0) {
      ownKeys_[key_defined(k.sequence)] = k.editorKey;
      continue;
    }
    define_key(k.sequence, code);
    ownKeys_[code++] = k.editorKey;
  }
  // Ctrl-arrows and friends as the terminal description names them.
  static const struct {
    const char* capability;
    int editorKey;
  } kExtended[] = {{"kLFT5", kKeyCtrlLeft}, {"kRIT5", kKeyCtrlRight},
                   {"kHOM5", kKeyCtrlHome}, {"kEND5", kKeyCtrlEnd},
                   {"kPRV5", kKeyCtrlPgUp}, {"kNXT5", kKeyCtrlPgDn}};
  for (const auto& e : kExtended) {
    char* sequence = tigetstr(const_cast<char*>(e.capability));
    if (sequence && sequence != reinterpret_cast<char*>(-1)) {
      int code2 = key_defined(sequence);
      if (code2 > 0) ownKeys_[code2] = e.editorKey;
    }
  }
  return true;
}

void TerminalBackend::close() {
  if (!screen_) return;
  curs_set(1);
  restoreTerminal();
  releaseFatalSignals();
  delscreen(screen_);
  screen_ = nullptr;
}

int TerminalBackend::pairFor(uint8_t attr) {
  if (!haveColours_) return 0;
  auto it = pairs_.find(attr);
  if (it != pairs_.end()) return it->second;
  if (nextPair_ >= COLOR_PAIRS) return 0;
  short fg = kCursesColour[attr & 7];
  short bg = kCursesColour[(attr >> 4) & 7];
  if (sixteenColours_ && (attr & 8)) fg = static_cast<short>(fg + 8);
  init_pair(static_cast<short>(nextPair_), fg, bg);
  pairs_[attr] = nextPair_;
  return nextPair_++;
}

void TerminalBackend::drawCell(int index, const Cell& cell) {
  wchar_t text[2] = {static_cast<wchar_t>(cp437ToUnicode(cell.ch)), 0};
  attr_t attrs = A_NORMAL;
  if ((cell.attr & 8) && !sixteenColours_) attrs |= A_BOLD;
  if (!haveColours_ && (cell.attr & 0x70)) attrs |= A_REVERSE;
  cchar_t c;
  setcchar(&c, text, attrs, static_cast<short>(pairFor(cell.attr)), nullptr);
  mvadd_wch(index / kScreenColumns, index % kScreenColumns, &c);
}

void TerminalBackend::show(const ScreenImage& image) {
  latest_ = image;
  if (tooSmall_) return;
  for (size_t i = 0; i < image.cells.size(); ++i) {
    const Cell& cell = image.cells[i];
    const Cell& old = drawn_.cells[i];
    if (drawnValid_ && cell.ch == old.ch && cell.attr == old.attr) continue;
    drawCell(static_cast<int>(i), cell);
  }
  drawn_ = image;
  drawnValid_ = true;
  const CursorState& cursor = image.cursor;
  if (cursor.visible) {
    move(cursor.row - 1, cursor.col - 1);
    curs_set(cursor.startLine <= 4 ? 2 : 1);
  } else {
    curs_set(0);
  }
  refresh();
}

// While the terminal is smaller than the screen, the message says so in
// place of a clipped screen; once it is large enough, everything again.
void TerminalBackend::resized() {
  tooSmall_ = tooSmall();
  clearok(curscr, TRUE);
  drawnValid_ = false;
  if (tooSmall_) {
    erase();
    attrset(A_NORMAL);
    curs_set(0);
    std::string text = tooSmallText(COLS, LINES) + ".";
    text[0] = 'T';
    size_t split = text.find("; ");
    mvaddstr(0, 0, text.substr(0, split + 1).c_str());
    mvaddstr(1, 0, text.substr(split + 2).c_str());
    refresh();
    return;
  }
  erase();
  show(latest_);
}

// The key after an Esc, read within the Esc delay.
int TerminalBackend::afterEsc() {
  // A key ncurses knows in the middle of a sequence ends it.
  auto next = [] {
    wint_t c;
    timeout(ESCDELAY);
    int got = get_wch(&c);
    timeout(-1);
    return got == OK ? static_cast<int>(c) : -1;
  };
  wint_t ch;
  timeout(ESCDELAY);
  int got = get_wch(&ch);
  timeout(-1);
  if (got == KEY_CODE_YES) {
    // Alt with a key the terminal description names: Alt and an F-key, or
    // a key nothing uses.
    int code = static_cast<int>(ch);
    if (code >= KEY_F(1) && code <= KEY_F(12)) return functionKey(code - KEY_F(0), KeyShift::kAlt);
    if (code == KEY_RESIZE) ungetch(code);
    return code == KEY_RESIZE ? kKeyEsc : kKeyRefused;
  }
  return keyAfterEsc(got == OK ? static_cast<int>(ch) : -1, next);
}

int TerminalBackend::translate(int status, wint_t ch) {
  if (status == KEY_CODE_YES) {
    int code = static_cast<int>(ch);
    auto own = ownKeys_.find(code);
    if (own != ownKeys_.end()) return own->second;
    if (code >= KEY_F(1) && code <= KEY_F(60)) {
      // xterm numbering: F13..F24 shifted, F25..F36 with Ctrl, F49..F60 Alt.
      int n = code - KEY_F(0);
      static constexpr KeyShift kShiftOf[] = {KeyShift::kNone, KeyShift::kShift,
                                              KeyShift::kCtrl, KeyShift::kCtrl,
                                              KeyShift::kAlt};
      return functionKey((n - 1) % 12 + 1, kShiftOf[(n - 1) / 12]);
    }
    switch (code) {
      case KEY_UP: return kKeyUp;
      case KEY_DOWN: return kKeyDown;
      case KEY_LEFT: return kKeyLeft;
      case KEY_RIGHT: return kKeyRight;
      case KEY_HOME: return kKeyHome;
      case KEY_END: return kKeyEnd;
      case KEY_PPAGE: return kKeyPgUp;
      case KEY_NPAGE: return kKeyPgDn;
      case KEY_IC: return kKeyIns;
      case KEY_DC: return kKeyDel;
      case KEY_BTAB: return kKeyShiftTab;
      case KEY_BACKSPACE: return kKeyBackspace;
      case KEY_ENTER: return kKeyEnter;
      // The keypad's corners without Num Lock.
      case KEY_A1: return kKeyHome;
      case KEY_A3: return kKeyPgUp;
      case KEY_C1: return kKeyEnd;
      case KEY_C3: return kKeyPgDn;
      case KEY_RESIZE:
        resized();
        return 0;
      // Shifted and Alt arrows, keypad 5 and the like: keys with no use.
      default: return kKeyRefused;
    }
  }
  if (ch == '\r' || ch == '\n') return kKeyEnter;
  if (ch == 127) return kKeyBackspace;
  // Alt-keys and sequences ncurses does not know arrive as Esc and more
  // bytes close together.
  if (ch == kKeyEsc) return afterEsc();
  if (ch < 128) return static_cast<int>(ch);
  int byte = unicodeToCp437(static_cast<char32_t>(ch));
  return byte > 0 ? byte : kKeyRefused;  // a character the screen cannot show
}

int TerminalBackend::nextKey(bool wait) {
  for (;;) {
    timeout(wait ? -1 : 0);
    wint_t ch;
    errno = 0;
    int status = get_wch(&ch);
    timeout(-1);
    if (status == ERR) {
      if (!wait) return 0;
      if (errno == EINTR) continue;
      return kInputEnded;  // the terminal went away
    }
    int key = translate(status, ch);
    // Keys typed while the screen cannot be shown are refused.
    if (key != 0 && tooSmall_) {
      ::beep();
      key = 0;
    }
    if (key != 0) return key;
    if (!wait) return 0;
  }
}

int TerminalBackend::readKey() {
  if (!pending_.empty()) {
    int key = pending_.front();
    pending_.pop_front();
    return key;
  }
  return nextKey(true);
}

int TerminalBackend::peekKey() {
  if (pending_.empty()) {
    // Asking the terminal is a system call: it is asked at most once a
    // millisecond, which no typist can tell.
    auto now = std::chrono::steady_clock::now();
    if (now < nextLook_) return 0;
    nextLook_ = now + std::chrono::milliseconds(1);
    int key = nextKey(false);
    if (key == 0) return 0;
    pending_.push_back(key);
  }
  return pending_.front();
}

}  // namespace

std::unique_ptr<ScreenBackend> openTerminalBackend(std::string* err) {
  auto backend = std::make_unique<TerminalBackend>();
  if (!backend->open(err)) return nullptr;
  return backend;
}

}  // namespace vorla
