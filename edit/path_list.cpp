// Main menu item 3: the path table ten paths at a time, with the number of
// tagged entries in each path. Edits stay in memory until Esc, which puts
// every path into its stored form and writes the whole table in place.
#include "edit/path_list.h"

#include <algorithm>
#include <memory>

#include "core/console_format.h"
#include "edit/edit_field.h"
#include "edit/file_list.h"
#include "edit/keys.h"
#include "edit/list_navigation.h"
#include "platform/dos_files.h"

namespace vorla {
namespace {

constexpr int kFirstListRow = 8;
constexpr int kPathColumn = 8;
constexpr int kCountColumn = 74;

std::string pathBytes(const PathEntry& path) {
  return std::string(path.bytes.begin(), path.bytes.end());
}

// Trailing blanks and NUL bytes dropped, a "\" at the end, NUL bytes to 64;
// a 64-byte path without "\" stays as it is, the "\" falling beyond it.
// Worked in place: Esc puts all 32,768 paths of a full table through it.
PathEntry storedForm(const PathEntry& path) {
  PathEntry stored = path;
  auto& bytes = stored.bytes;
  size_t end = bytes.size();
  while (end > 0 && (bytes[end - 1] == ' ' || bytes[end - 1] == '\0')) --end;
  if ((end == 0 || bytes[end - 1] != '\\') && end < bytes.size()) bytes[end++] = '\\';
  std::fill(bytes.begin() + end, bytes.end(), 0);
  return stored;
}

void drawPathPage(Editor& editor, int32_t page) {
  const EditorState& state = editor.state;
  Screen& screen = editor.screen;
  for (int k = 0; k < kPageSize; ++k) {
    int32_t n = page * kPageSize + k;
    int row = kFirstListRow + k;
    if (n < state.model.pathCount) {
      std::string text = pathBytes(state.model.paths[n]);
      for (char& c : text)
        if (c == '\0') c = ' ';
      screen.printAt(row, 1, rightAligned(int64_t{n} + 1, 5), kYellow);
      screen.printAt(row, 6, ": ", kLightGrey);
      screen.printAt(row, kPathColumn, text, kWhite);
      screen.printAt(row, kCountColumn, rightAligned(state.model.pathTagCounts[n], 6), kLightGreen);
    } else {
      screen.printAt(row, 1, std::string(kScreenColumns, ' '), kKeepColour);
    }
  }
}

// Reads the table back after a failed write, so that memory holds what the
// file holds.
Failure rereadPaths(Editor& editor, File& file) {
  EditorState& state = editor.state;
  std::string bytes(size_t{kPathEntrySize} * state.model.paths.size(), '\0');
  size_t got = 0;
  SystemError err;
  if (!file.readAt(pathTableOffset(state.model.fileCount), bytes.data(), bytes.size(), &got, &err)) {
    return Failure::of("read", state.model.indexName, err);
  }
  for (size_t n = 0; n < state.model.paths.size() && (n + 1) * kPathEntrySize <= got; ++n)
    std::copy_n(bytes.begin() + n * kPathEntrySize, kPathEntrySize,
                state.model.paths[n].bytes.begin());
  return {};
}

// The whole table in its stored form. Unchanged tables are not written,
// so that a read-only index can be looked at.
Failure writePathTable(Editor& editor, const std::vector<PathEntry>& onEntry) {
  EditorState& state = editor.state;
  std::vector<PathEntry> stored;
  stored.reserve(state.model.paths.size());
  for (const PathEntry& path : state.model.paths) stored.push_back(storedForm(path));
  bool same = stored.size() == onEntry.size();
  for (size_t n = 0; same && n < stored.size(); ++n) same = stored[n].bytes == onEntry[n].bytes;
  if (same) {
    state.model.paths = std::move(stored);
    return {};
  }

  std::string bytes;
  bytes.reserve(size_t{kPathEntrySize} * stored.size());
  for (const PathEntry& path : stored)
    bytes.append(reinterpret_cast<const char*>(path.bytes.data()), path.bytes.size());
  SystemError err;
  std::unique_ptr<File> file =
      openFile(editor.host, state.model.indexName, OpenMode::kReadWrite, &err);
  if (file && file->writeAt(pathTableOffset(state.model.fileCount), bytes.data(), bytes.size(), &err)) {
    state.model.paths = std::move(stored);
    return {};
  }
  showFileFailure(editor, "write", err.text);
  editor.screen.printAt(19, 1, "The paths were not saved.  Press any key.", kLightCyan);
  editor.screen.readKey();
  if (!file) file = openFile(editor.host, state.model.indexName, OpenMode::kRead, &err);
  if (!file) return Failure::of("open", state.model.indexName, err);
  return rereadPaths(editor, *file);
}

}  // namespace

Failure runPathList(Editor& editor) {
  EditorState& state = editor.state;
  Screen& screen = editor.screen;
  const std::vector<PathEntry> onEntry = state.model.paths;
  screen.printAt(6, 35, "Edit Paths", kLightGreen);
  int32_t pathPos = 0;
  int32_t drawnPathPage = -1;
  for (;;) {
    int32_t page = pathPos / kPageSize;
    if (page != drawnPathPage) {
      drawPathPage(editor, page);
      drawnPathPage = page;
    }
    int key;
    if (state.model.pathCount <= 0) {
      key = screen.readKey();
    } else {
      int line = pathPos % kPageSize;
      FieldResult field =
          editField(screen, pathBytes(state.model.paths[pathPos]), kPathEntrySize,
                    kFirstListRow + line, kPathColumn, kPathExitKeys, kPathAcceptKeys, false);
      key = field.lastKey;
      std::copy_n(field.value.begin(), kPathEntrySize, state.model.paths[pathPos].bytes.begin());
    }
    if (key == functionKey(3)) drawnPathPage = -1;
    if (key == kKeyEsc) return writePathTable(editor, onEntry);
    moveListPosition(editor, key, state.model.pathCount - 1, pathPos);
  }
}

}  // namespace vorla
