#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "platform/console.h"

namespace vorla {
namespace {

bool isConsole(HANDLE h) {
  DWORD mode;
  return h != INVALID_HANDLE_VALUE && h != nullptr && GetConsoleMode(h, &mode);
}

bool writeAll(HANDLE h, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD want = static_cast<DWORD>(bytes.size() < (1u << 30) ? bytes.size() : (1u << 30));
    DWORD w = 0;
    if (!WriteFile(h, bytes.data(), want, &w, nullptr) || w == 0) return false;
    bytes.remove_prefix(w);
  }
  return true;
}

int readByte(HANDLE h) {
  unsigned char c;
  DWORD r = 0;
  if (!ReadFile(h, &c, 1, &r, nullptr) || r != 1) return -1;
  return c;
}

// One key press from the console: its character in code page 437, or
// kFunctionKey for a key without one. Shift, Ctrl and Alt alone are no key.
int readConsoleKey(HANDLE in) {
  for (;;) {
    INPUT_RECORD record;
    DWORD got = 0;
    if (!ReadConsoleInputW(in, &record, 1, &got) || got != 1) return -1;
    if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) continue;
    const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
    switch (key.wVirtualKeyCode) {
      case VK_SHIFT: case VK_CONTROL: case VK_MENU: case VK_CAPITAL:
      case VK_NUMLOCK: case VK_SCROLL: case VK_LWIN: case VK_RWIN:
        continue;
    }
    wchar_t c = key.uChar.UnicodeChar;
    if (c == 0) return kFunctionKey;
    if (c < 0x80) return c;
    char byte;
    BOOL lost = FALSE;
    if (WideCharToMultiByte(437, 0, &c, 1, &byte, 1, nullptr, &lost) == 1 && !lost)
      return static_cast<unsigned char>(byte);
    return kFunctionKey;
  }
}

#ifndef ENABLE_VIRTUAL_TERMINAL_PROCESSING
#define ENABLE_VIRTUAL_TERMINAL_PROCESSING 0x0004
#endif

UINT savedOutputCodePage = 0;
DWORD savedOutputMode = 0;
bool outputModeChanged = false;

void restoreConsoleOutput() {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (savedOutputCodePage) SetConsoleOutputCP(savedOutputCodePage);
  if (outputModeChanged) SetConsoleMode(out, savedOutputMode);
  savedOutputCodePage = 0;
  outputModeChanged = false;
}

// Ctrl-C or a closed window ends the tool as usual, but the console keeps
// the code page its user had.
BOOL WINAPI onConsoleEvent(DWORD) {
  restoreConsoleOutput();
  return FALSE;
}

}  // namespace

StdConsole::StdConsole() {
  // Bytes pass as they are: no CR before LF from the C run-time.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  _setmode(_fileno(stdin), _O_BINARY);
  // The tools write code page 437; a console shows it as such, and takes
  // the terminal's sequence that clears the screen (VORLA-DIRS).
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (isConsole(out)) {
    savedOutputCodePage = GetConsoleOutputCP();
    SetConsoleOutputCP(437);
    if (GetConsoleMode(out, &savedOutputMode))
      outputModeChanged = SetConsoleMode(
          out, savedOutputMode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
  }
}

StdConsole::~StdConsole() {
  flushOut();
  restoreConsoleOutput();
}

void StdConsole::writeOut(std::string_view bytes) {
  pending_.append(bytes);
  if (pending_.size() >= (1u << 16)) flushOut();
}

void StdConsole::writeErr(std::string_view bytes) {
  flushOut();
  writeAll(GetStdHandle(STD_ERROR_HANDLE), bytes);
}

void StdConsole::flushOut() {
  if (pending_.empty()) return;
  if (!writeAll(GetStdHandle(STD_OUTPUT_HANDLE), pending_)) outputOk_ = false;
  pending_.clear();
}

int StdConsole::readKey() {
  flushOut();
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  int key = isConsole(in) ? readConsoleKey(in) : readByte(in);
  if (key == '\r' || key == '\n') return kEnterKey;
  return key;
}

bool StdConsole::stdoutIsTerminal() {
  return isConsole(GetStdHandle(STD_OUTPUT_HANDLE));
}

}  // namespace vorla
