// The editor's screen on a real terminal, through ncurses: cells drawn as
// Unicode in 16 colours (bold for the bright ones where the terminal has
// only 8), keys turned into the editor's key codes, the bell for a beep.
// The terminal is given back as it was on every way out: the end of the
// run, exit(), and the signals that end a process. On Windows the console
// backend (console_backend.h) is the one this opens.
#ifndef VORLA_EDIT_TERMINAL_BACKEND_H_
#define VORLA_EDIT_TERMINAL_BACKEND_H_

#include <memory>
#include <string>

#include "edit/screen.h"

namespace vorla {

// Null with the reason in *err when standard input and output are not a
// terminal, or the terminal is smaller than 80 x 25.
std::unique_ptr<ScreenBackend> openTerminalBackend(std::string* err);

}  // namespace vorla

#endif  // VORLA_EDIT_TERMINAL_BACKEND_H_
