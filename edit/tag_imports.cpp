// Tag menu items 5 and 6: tagging the entries that a file list or a
// VORLA-DUPS report names. A file list holds one file per line, as a full
// path (drive and directory exactly as the index holds them, then the
// name) or as a bare name or filespec; blank lines name nothing. Of a
// report only the labelled lines of a two-index run whose label is the
// edited index's file name count.
#include "edit/tag_imports.h"

#include <algorithm>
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
  return findPath(path, pathHash(path));
}

int32_t ImportLookup::findPath(std::string_view path, uint32_t hash) const {
  size_t mask = slots_.size() - 1;
  for (size_t at = hash & mask; slots_[at].pathNo >= 0; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (slot.hash == hash && slot.text == path) return slot.pathNo;
  }
  return -1;
}

void ImportLookup::touch(const std::vector<uint32_t>& hashes) {
  // Summed in a register: no load waits for the one before it.
  unsigned sum = 0;
  size_t mask = slots_.size() - 1;
  for (uint32_t hash : hashes) {
    const Slot& slot = slots_[hash & mask];
    sum += slot.text.empty() ? 0u : static_cast<unsigned char>(slot.text[0]);
  }
  touched_ += sum;
}

namespace {

// What one line names: nothing, a filespec for every path, or a name in
// the path of the given text (and its hash).
struct NamedFile {
  enum Kind { kNothing, kAnyPath, kInPath } kind = kNothing;
  std::string_view name, path;
  uint32_t hash = 0;
};

NamedFile fileListEntry(std::string_view line) {
  // An empty filespec would match every entry: a blank line names no file.
  if (paddingTrimmed(line).empty()) return {};
  size_t slash = line.rfind('\\');
  if (slash == std::string_view::npos) return {NamedFile::kAnyPath, line, {}, 0};
  std::string_view path = paddingTrimmed(line.substr(0, slash + 1));
  return {NamedFile::kInPath, paddingTrimmed(line.substr(slash + 1, 12)), path, pathHash(path)};
}

NamedFile reportEntry(const ImportLookup& lookup, std::string_view line) {
  // The label is the name VORLA-DUPS was given, which seldom carries the
  // drive and folder the editor was started with: the file name decides.
  ReportLineViews fields;
  if (!readLabelledLine(line, &fields) || fields.label != lookup.label()) return {};
  return {NamedFile::kInPath, fields.name, fields.path, pathHash(fields.path)};
}

Failure tagNamed(Editor& editor, ImportLookup& lookup, const NamedFile& named) {
  switch (named.kind) {
    case NamedFile::kNothing:
      return {};
    case NamedFile::kAnyPath:
      return tagMatching(editor, lookup.records(), named.name, kAnyPath, &lookup.title);
    case NamedFile::kInPath:
      break;
  }
  // A path the index does not hold tags nothing.
  int32_t pathNo = lookup.findPath(named.path, named.hash);
  if (pathNo < 0) return {};
  return tagMatching(editor, lookup.records(), named.name, pathNo, &lookup.title);
}

}  // namespace

Failure tagFileListLine(Editor& editor, ImportLookup& lookup, std::string_view line) {
  return tagNamed(editor, lookup, fileListEntry(line));
}

Failure tagReportLine(Editor& editor, ImportLookup& lookup, std::string_view line) {
  return tagNamed(editor, lookup, reportEntry(lookup, line));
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
  // The lines are read a run at a time and their paths' slots touched
  // before any is looked up: the misses of the cache overlap.
  constexpr size_t kRun = 256;
  std::vector<NamedFile> named;
  std::vector<uint32_t> hashes;
  named.reserve(kRun);
  hashes.reserve(kRun);
  bool stopped = false;
  while (!stopped && lines.nextLines(&batch)) {
    for (size_t from = 0; !stopped && from < batch.size(); from += kRun) {
      named.clear();
      hashes.clear();
      for (size_t n = from; n < std::min(batch.size(), from + kRun); ++n) {
        named.push_back(kind == ImportKind::kDupsReport ? reportEntry(lookup, batch[n])
                                                        : fileListEntry(batch[n]));
        if (named.back().kind == NamedFile::kInPath) hashes.push_back(named.back().hash);
      }
      lookup.touch(hashes);
      for (const NamedFile& entry : named) {
        Failure failure = tagNamed(editor, lookup, entry);
        if (failure.failed()) {
          showTitle();
          return failure;
        }
        if (screen.pollKeyDrawingIfDue(showTitle) == kKeyEsc) {
          stopped = true;
          break;
        }
      }
    }
  }
  showTitle();
  if (!lines.ok()) return Failure::of("read", name, lines.error());
  return {};
}

}  // namespace vorla
