/*
 * Turns the command-line tail into EditOptions and runs the editor: help, the existence check of a
 * named index, then the screen and the main menu. The index name is only checked here and handed
 * to the editor state as a pending load, so the menu loop does the reading. However the menu ends,
 * the screen backend is released before any message is printed.
 */
#include "edit/edit_tool.h"

#include "core/command_line.h"
#include "core/failure.h"
#include "edit/editor_frame.h"

namespace vorla {

const ToolInfo kEditTool = {"VORLA-EDIT", "Vorla-Edit Ver 1.20",
                            "   Edit a PCBoard 14.5(a) File Index"};

EditOptions parseEditCommandLine(const std::string& tail) {
  CommandLine line = makeCommandLine(tail);
  EditOptions options;
  options.tagFirst = removeSwitch(line, "/F") != 0;
  options.closeMatch = removeSwitch(line, "/C") != 0;
  options.help = removeSwitch(line, "/?") != 0;
  // Either spelling turns help on; the OR keeps a "/?" found before.
  options.help = removeSwitch(line, "?") != 0 || options.help;
  options.indexName = addDefaultExtension(nextWord(line), "IDX");
  return options;
}

int runEdit(Host& host, const std::string& tail, const OpenScreenBackend& openBackend) {
  EditOptions options = parseEditCommandLine(tail);
  if (options.help) {
    printHelp(host, {"Vorla-Edit - No Index File Specified!", "",
                     "Syntax: Vorla-Edit indexname[.IDX]  [/F]  [/C]", "",
                     "Where indexname[.IDX] is the name of the index file to edit.", "",
                     "[/F] Tag first file also on duplicates", "",
                     "[/C] Use Close Match instead of Exact Match", ""});
    return kExitOk;
  }
  bool named = options.indexName != ".IDX";
  // Checked before the screen opens, so a missing file is reported on the plain console.
  if (named && !openForReadingTest(host, options.indexName)) {
    reportFailure(host, kEditTool.name, notFound(host, options.indexName));
    return kExitFailure;
  }

  std::string err;
  std::unique_ptr<ScreenBackend> backend = openBackend(&err);
  if (!backend) {
    reportFailure(host, kEditTool.name, Failure::of("open", "the screen", err));
    return kExitFailure;
  }
  auto screen = std::make_unique<Screen>(*backend);
  Editor editor(host, *screen);
  EditorState& state = editor.state;
  state.tagFirst = options.tagFirst;
  state.closeMatch = options.closeMatch;
  if (named) {
    state.model.indexName = options.indexName;
    // Loading waits for runMainMenu, which reads the index after drawing the menu and ends with
    // kFailed if that read fails.
    state.loadState = LoadState::kLoadPending;
  }
  drawStartScreen(editor);
  Failure failure;
  MenuEnd end = runMainMenu(editor, &failure);
  backend.reset();  // the terminal is given back before any message

  // kFailed leaves the switch and falls to the failure report below.
  switch (end) {
    case MenuEnd::kEsc:
      return kExitOk;
    case MenuEnd::kNoIndexFiles:
      host.printLine("No .IDX files found!");
      return kExitFailure;
    case MenuEnd::kFailed:
      break;
  }
  reportFailure(host, kEditTool.name, failure);
  return kExitFailure;
}

}  // namespace vorla
