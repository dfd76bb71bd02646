// VORLA-EDIT: the command line and the run of the interactive editor.
#ifndef VORLA_EDIT_EDIT_TOOL_H_
#define VORLA_EDIT_EDIT_TOOL_H_

#include <functional>
#include <memory>
#include <string>

#include "core/tool_frame.h"
#include "edit/screen.h"

namespace vorla {

extern const ToolInfo kEditTool;

struct EditOptions {
  bool help = false;
  std::string indexName;  // with its default extension; ".IDX" for none
  bool tagFirst = false;
  bool closeMatch = false;
};
// "Vorla-Edit [indexname[.IDX]] [/F] [/C]", also "/?" or "?".
EditOptions parseEditCommandLine(const std::string& tail);

// Opens the screen once the command line is found good; null with the
// reason when it cannot (no terminal, a terminal too small).
using OpenScreenBackend = std::function<std::unique_ptr<ScreenBackend>(std::string* err)>;

// The whole run: help, the not-found check, the screen, the main menu
// until Esc. Messages that outlive the screen ("No .IDX files found!", a
// failure report) are written once the screen is closed.
int runEdit(Host& host, const std::string& tail, const OpenScreenBackend& openBackend);

// A backend owned elsewhere, for runEdit's opener in tests.
class BorrowedBackend : public ScreenBackend {
 public:
  explicit BorrowedBackend(ScreenBackend& backend) : backend_(backend) {}
  void show(const ScreenImage& image) override { backend_.show(image); }
  int readKey() override { return backend_.readKey(); }
  int peekKey() override { return backend_.peekKey(); }
  int keyKnown() override { return backend_.keyKnown(); }
  void beep(int frequency, int ticks) override { backend_.beep(frequency, ticks); }

 private:
  ScreenBackend& backend_;
};

}  // namespace vorla

#endif  // VORLA_EDIT_EDIT_TOOL_H_
