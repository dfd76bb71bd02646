/*
 * Drives the editor's screen and keyboard through a Windows console. openTerminalBackend makes a
 * ConsoleBackend whose open() switches to a fresh screen buffer and a raw input mode. It keeps the
 * old buffer and mode in file-level globals so that restoreConsole can put them back on close, at
 * process exit or on a console control event. show() writes a whole ScreenImage at once and keeps
 * a copy for redrawing after a resize. readKey and peekKey pull input records through take(),
 * which turns key presses into editor key codes with consoleKey and queues repeated presses in
 * pending_.
 */
#include "edit/console_backend.h"

#include <chrono>
#include <deque>

#include "edit/cp437.h"
#include "edit/keys.h"
#include "edit/terminal_backend.h"
#include "platform/process.h"

namespace vorla {

// Returns 0 for keys the editor ignores. Function keys are checked first, then Alt combinations,
// then named keys, and last the typed character.
int consoleKey(const KEY_EVENT_RECORD& key) {
  DWORD state = key.dwControlKeyState;
  bool ctrl = state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED);
  bool alt = state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED);
  bool shift = state & SHIFT_PRESSED;
  wchar_t ch = key.uChar.UnicodeChar;
  // AltGr is Ctrl and right Alt together, and types a character.
  bool altGr = ch != 0 && ctrl && (state & RIGHT_ALT_PRESSED);
  WORD vk = key.wVirtualKeyCode;

  if (vk >= VK_F1 && vk <= VK_F12) {
    // Alt wins over Ctrl and Ctrl over Shift, so Ctrl-Shift-F5 gives functionKey(5, kCtrl), since
    // VK_F5 - VK_F1 + 1 is 5.
    KeyShift with = alt ? KeyShift::kAlt : ctrl ? KeyShift::kCtrl
                  : shift ? KeyShift::kShift : KeyShift::kNone;
    return functionKey(vk - VK_F1 + 1, with);
  }
  // An AltGr press skips this block so the character it typed is returned below.
  if (alt && !altGr) {
    if (vk >= 'A' && vk <= 'Z') return altLetter(static_cast<char>(vk));
    if (vk >= '0' && vk <= '9') return altDigit(static_cast<char>(vk));
    if (vk == VK_OEM_MINUS) return kKeyAltMinus;
    if (vk == VK_OEM_PLUS) return kKeyAltEquals;  // the "=" key
  }
  switch (vk) {
    case VK_SHIFT: case VK_CONTROL: case VK_MENU: case VK_CAPITAL:
    case VK_NUMLOCK: case VK_SCROLL: case VK_LWIN: case VK_RWIN:
      return 0;
    case VK_UP: return kKeyUp;
    case VK_DOWN: return kKeyDown;
    case VK_LEFT: return ctrl ? kKeyCtrlLeft : kKeyLeft;
    case VK_RIGHT: return ctrl ? kKeyCtrlRight : kKeyRight;
    case VK_HOME: return ctrl ? kKeyCtrlHome : kKeyHome;
    case VK_END: return ctrl ? kKeyCtrlEnd : kKeyEnd;
    case VK_PRIOR: return ctrl ? kKeyCtrlPgUp : kKeyPgUp;
    case VK_NEXT: return ctrl ? kKeyCtrlPgDn : kKeyPgDn;
    case VK_INSERT: return kKeyIns;
    case VK_DELETE: return kKeyDel;
    case VK_TAB: return shift ? kKeyShiftTab : kKeyTab;
    case VK_RETURN: return kKeyEnter;
    case VK_BACK: return kKeyBackspace;
    case VK_ESCAPE: return kKeyEsc;
  }
  if (ch == 0) return 0;
  if (ch < 128) return ch;
  int byte = unicodeToCp437(static_cast<char32_t>(ch));
  // A character that has no code page 437 byte gives 0 and is dropped.
  return byte > 0 ? byte : 0;
}

namespace {

// What open() changed, for every way out: the end of the run, exit(), and
// the console being closed.
HANDLE gInput = INVALID_HANDLE_VALUE;
HANDLE gOldOutput = INVALID_HANDLE_VALUE;
DWORD gOldInputMode = 0;
// Set only while open()'s changes are in force, so restoreConsole undoes them once however many
// ways out reach it.
bool gActive = false;

void restoreConsole() {
  if (!gActive) return;
  gActive = false;
  SetConsoleMode(gInput, gOldInputMode);
  SetConsoleActiveScreenBuffer(gOldOutput);
}

BOOL WINAPI onConsoleEvent(DWORD) {
  restoreConsole();
  return FALSE;  // and then the usual ending
}

class ConsoleBackend : public ScreenBackend {
 public:
  ~ConsoleBackend() override { close(); }

  bool open(std::string* err);
  void close();

  void show(const ScreenImage& image) override;
  int readKey() override;
  int peekKey() override;
  int keyKnown() override { return pending_.empty() ? 0 : pending_.front(); }
  void beep(int, int) override { MessageBeep(0xFFFFFFFF); }

 private:
  // Takes one input record; a key press gives its code (0 for none).
  int take(const INPUT_RECORD& record);

  HANDLE screen_ = INVALID_HANDLE_VALUE;
  // The last image shown, drawn again when the console reports a resize.
  ScreenImage drawn_;
  // Key codes already read from the console but not yet returned, oldest first: the extra copies
  // of a repeated press and a key that peekKey looked at.
  std::deque<int> pending_;
  std::chrono::steady_clock::time_point nextLook_{};  // when peekKey asks the console again
};

// Fails with a message in err unless standard input and output are a console whose window is at
// least kScreenRows by kScreenColumns.
bool ConsoleBackend::open(std::string* err) {
  gInput = GetStdHandle(STD_INPUT_HANDLE);
  gOldOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleMode(gInput, &gOldInputMode) ||
      !GetConsoleScreenBufferInfo(gOldOutput, &info)) {
    *err = "standard input and output must be a console";
    return false;
  }
  int columns = info.srWindow.Right - info.srWindow.Left + 1;
  int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  // A window of 80 columns and 24 rows fails here, before anything about the console is changed.
  if (rows < kScreenRows || columns < kScreenColumns) {
    *err = "the console has " + std::to_string(columns) + " columns and " +
           std::to_string(rows) + " rows; Vorla-Edit needs at least 80 x 25";
    return false;
  }
  // The editor draws in a buffer of its own, so reactivating gOldOutput brings back the user's
  // screen as it was.
  screen_ = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (screen_ == INVALID_HANDLE_VALUE) {
    *err = "no console screen buffer could be made";
    return false;
  }
  SetConsoleActiveScreenBuffer(screen_);
  // Ctrl-C comes as a key, resizes as events; no line editing, no echo,
  // and the mouse does not select text over the editor.
  SetConsoleMode(gInput, ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS);
  gActive = true;
  // The exit and control handlers are installed once per process even if open() runs again;
  // gActive decides whether they do anything.
  static bool registered = false;
  if (!registered) {
    registered = true;
    atProcessExit(restoreConsole);
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
  }
  return true;
}

void ConsoleBackend::close() {
  // Does nothing when no buffer is held, because the destructor calls close() as well.
  if (screen_ == INVALID_HANDLE_VALUE) return;
  restoreConsole();
  CloseHandle(screen_);
  screen_ = INVALID_HANDLE_VALUE;
}

void ConsoleBackend::show(const ScreenImage& image) {
  {
    // All 2000 cells in one call: a console redraws that at once.
    CHAR_INFO cells[kScreenRows * kScreenColumns];
    for (size_t i = 0; i < image.cells.size(); ++i) {
      cells[i].Char.UnicodeChar = static_cast<WCHAR>(cp437ToUnicode(image.cells[i].ch));
      cells[i].Attributes = image.cells[i].attr;  // the PC's attribute bits
    }
    CONSOLE_SCREEN_BUFFER_INFO info;
    SHORT top = 0, left = 0;
    // Writing at the window's top-left corner keeps the image in view when the buffer is scrolled;
    // if the query fails, it is written at 0,0.
    if (GetConsoleScreenBufferInfo(screen_, &info)) {
      top = info.srWindow.Top;
      left = info.srWindow.Left;
    }
    SMALL_RECT area = {left, top, static_cast<SHORT>(left + kScreenColumns - 1),
                       static_cast<SHORT>(top + kScreenRows - 1)};
    WriteConsoleOutputW(screen_, cells, {kScreenColumns, kScreenRows}, {0, 0}, &area);
  }
  drawn_ = image;
  const CursorState& cursor = image.cursor;
  CONSOLE_CURSOR_INFO shape;
  shape.bVisible = cursor.visible;
  // A start line of 4 or less gives a half-cell cursor and any later one a quarter cell, so a
  // start line of 6 gives 25.
  shape.dwSize = cursor.startLine <= 4 ? 50 : 25;
  SetConsoleCursorInfo(screen_, &shape);
  // The console counts from 0 and CursorState from 1, so row 1, column 1 goes to position (0,0).
  if (cursor.visible)
    SetConsoleCursorPosition(screen_, {static_cast<SHORT>(cursor.col - 1),
                                       static_cast<SHORT>(cursor.row - 1)});
}

int ConsoleBackend::take(const INPUT_RECORD& record) {
  if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
    // Everything again, on whatever the console now is.
    show(drawn_);
    return 0;
  }
  if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) return 0;
  int key = consoleKey(record.Event.KeyEvent);
  // A press with a repeat count of 3 returns the key now and queues 2 more copies.
  for (WORD n = 1; key != 0 && n < record.Event.KeyEvent.wRepeatCount; ++n)
    pending_.push_back(key);
  return key;
}

int ConsoleBackend::readKey() {
  for (;;) {
    if (!pending_.empty()) {
      int key = pending_.front();
      pending_.pop_front();
      return key;
    }
    INPUT_RECORD record;
    DWORD got = 0;
    // A failed read is reported to the editor as the end of input.
    if (!ReadConsoleInputW(gInput, &record, 1, &got) || got != 1) return kInputEnded;
    if (int key = take(record)) return key;
  }
}

// Returns the next key without removing it, or 0 when none is waiting.
int ConsoleBackend::peekKey() {
  if (pending_.empty()) {
    // Asking the console is a call to another process: it is asked at
    // most once a millisecond, which no typist can tell.
    auto now = std::chrono::steady_clock::now();
    if (now < nextLook_) return 0;
    nextLook_ = now + std::chrono::milliseconds(1);
  }
  while (pending_.empty()) {
    DWORD waiting = 0;
    // Resize and other records are used up while looking, and a resize is redrawn through take().
    if (!GetNumberOfConsoleInputEvents(gInput, &waiting) || waiting == 0) return 0;
    INPUT_RECORD record;
    DWORD got = 0;
    if (!ReadConsoleInputW(gInput, &record, 1, &got) || got != 1) return 0;
    if (int key = take(record)) pending_.push_front(key);
  }
  return pending_.front();
}

}  // namespace

// Returns null with err set when the console cannot be used.
std::unique_ptr<ScreenBackend> openTerminalBackend(std::string* err) {
  auto backend = std::make_unique<ConsoleBackend>();
  if (!backend->open(err)) return nullptr;
  return backend;
}

}  // namespace vorla
