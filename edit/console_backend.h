// The editor's screen in a Windows console: cells written as Unicode with
// their 16-colour attributes (the console's attributes are the PC's), keys
// read as input records and turned into the editor's key codes, Ctrl-C as
// key 3, a new screen buffer so the console shows what it had before once
// the editor ends. openTerminalBackend() opens it on Windows.
#ifndef VORLA_EDIT_CONSOLE_BACKEND_H_
#define VORLA_EDIT_CONSOLE_BACKEND_H_

#include <windows.h>

namespace vorla {

// The editor's code for a key press, or 0 for one that means nothing to it
// (Shift alone, a character code page 437 has not).
int consoleKey(const KEY_EVENT_RECORD& key);

}  // namespace vorla

#endif  // VORLA_EDIT_CONSOLE_BACKEND_H_
