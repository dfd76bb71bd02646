// Tag menu items 5 and 6: tagging the entries that a file list or a
// VORLA-DUPS report names. A file list holds one file per line, as a full
// path (drive and directory exactly as the index holds them, then the
// name) or as a bare name or filespec; blank lines name nothing. Of a
// report only the labelled lines of a two-index run whose label is the
// edited index's file name count.
#include "edit/tag_imports.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/console_format.h"
#include "core/report_line.h"
#include "core/text_file.h"
#include "core/tool_frame.h"
#include "edit/edit_field.h"
#include "edit/keys.h"
#include "edit/tagging.h"
#include "platform/dos_files.h"

namespace vorla {
namespace {

// Tags `name` in the path whose text is `path`; a path the index does not
// hold tags nothing.
Failure tagInPath(Editor& editor, ImportLookup& lookup, std::string_view name,
                  std::string_view path) {
  int32_t pathNo = lookup.findPath(path);
  if (pathNo < 0) return {};
  return tagMatching(editor, lookup.records(), name, pathNo, &lookup.title);
}

uint32_t pathHash(std::string_view text) {
  return static_cast<uint32_t>(std::hash<std::string_view>{}(text));
}

}  // namespace

ImportLookup::ImportLookup(const EditorState& state, File& index)
    : records_(index), label_(state.model.indexBase + state.model.indexExt) {
  // The views stay valid: the path table does not change during an import.
  const std::vector<PathEntry>& paths = state.model.paths;
  size_t size = 1;
  while (size < 2 * paths.size()) size *= 2;
  slots_.assign(size, Slot{});
  for (size_t n = 0; n < paths.size(); ++n) {
    std::string_view text = pathView(paths[n]);
    uint32_t hash = pathHash(text);
    for (size_t at = hash & (size - 1);; at = (at + 1) & (size - 1)) {
      Slot& slot = slots_[at];
      if (slot.pathNo < 0) {
        slot = {static_cast<int32_t>(n), hash, text};
        break;
      }
      if (slot.hash == hash && slot.text == text) break;  // the first wins
    }
  }
}

int32_t ImportLookup::findPath(std::string_view path) const {
  uint32_t hash = pathHash(path);
  size_t mask = slots_.size() - 1;
  for (size_t at = hash & mask; slots_[at].pathNo >= 0; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (slot.hash == hash && slot.text == path) return slot.pathNo;
  }
  return -1;
}

Failure tagFileListLine(Editor& editor, ImportLookup& lookup, std::string_view line) {
  // An empty filespec would match every entry: a blank line names no file.
  if (paddingTrimmed(line).empty()) return {};
  size_t slash = line.rfind('\\');
  if (slash == std::string_view::npos)
    return tagMatching(editor, lookup.records(), line, kAnyPath, &lookup.title);
  return tagInPath(editor, lookup, paddingTrimmed(line.substr(slash + 1, 12)),
                   paddingTrimmed(line.substr(0, slash + 1)));
}

Failure tagReportLine(Editor& editor, ImportLookup& lookup, std::string_view line) {
  // The label is the name VORLA-DUPS was given, which seldom carries the
  // drive and folder the editor was started with: the file name decides.
  ReportLineViews fields;
  if (!readLabelledLine(line, &fields) || fields.label != lookup.label()) return {};
  return tagInPath(editor, lookup, fields.name, fields.path);
}

Failure runImport(Editor& editor, File& index, ImportKind kind) {
  EditorState& state = editor.state;
  Screen& screen = editor.screen;
  std::string name;
  for (;;) {
    screen.printAt(9, 1, "Enter FileName: ", kLightGreen);
    FieldResult field =
        editField(screen, state.typed.importName, 60, 9, 17, kPromptKeys, kPromptKeys, true);
    state.typed.importName = field.value;
    if (field.lastKey == kKeyEsc) return {};
    name = trimPadding(field.value);
    if (openForReadingTest(editor.host, name)) break;
    screen.printAt(11, 1, "File Not Found!", kLightRed);
    if (screen.readKey() == kKeyEsc) return {};
    screen.printAt(11, 1, std::string(15, ' '), kKeepColour);
  }

  SystemError err;
  std::unique_ptr<File> file = openFile(editor.host, name, OpenMode::kRead, &err);
  if (!file) return Failure::of("read", name, err);
  ImportLookup lookup(state, index);
  TextLineReader lines(*file);
  std::vector<std::string_view> batch;
  // The title of the last name looked up goes on the screen whenever the
  // screen is shown, and at the end.
  auto showTitle = [&] {
    if (!lookup.title.empty()) showMatchingTitle(screen, lookup.title);
    lookup.title.clear();
  };
  bool stopped = false;
  while (!stopped && lines.nextLines(&batch)) {
    for (std::string_view line : batch) {
      Failure failure = kind == ImportKind::kDupsReport ? tagReportLine(editor, lookup, line)
                                                        : tagFileListLine(editor, lookup, line);
      if (failure.failed()) {
        showTitle();
        return failure;
      }
      if (screen.progressDue()) showTitle();
      if (screen.pollKey() == kKeyEsc) {
        stopped = true;
        break;
      }
    }
  }
  showTitle();
  if (!lines.ok()) return Failure::of("read", name, lines.error());
  return {};
}

}  // namespace vorla
