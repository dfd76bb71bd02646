// The editor's outside input: arbitrary keys through the editing field,
// the file list and the path list, and arbitrary text through the file
// list import and the VORLA-DUPS report import, each on a small index in
// memory. Byte 0 picks the field's width and key sets and which screens
// run; the rest is the keys and the text alike. The tag counts must stay
// in step with the tags.
#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "core/index_format.h"
#include "edit/edit_field.h"
#include "edit/editor_frame.h"
#include "edit/file_list.h"
#include "edit/keys.h"
#include "edit/path_list.h"
#include "edit/screen.h"
#include "edit/tagging.h"
#include "edit/writers.h"
#include "fuzz/fuzz_host.h"

namespace {

using namespace vorla;

// Bytes F0..FF are keys without a character, 0 is Enter.
const int kSpecialKeys[16] = {kKeyHome, kKeyUp,      kKeyPgUp,      kKeyLeft,
                              kKeyRight, kKeyEnd,    kKeyDown,      kKeyPgDn,
                              kKeyIns,   kKeyDel,    kKeyCtrlRight, kKeyShiftTab,
                              kKeyCtrlPgDn, kKeyCtrlHome, -59 /* F1 */, kKeyCtrlEnd};

std::vector<int> keysFrom(const uint8_t* data, size_t size) {
  std::vector<int> keys;
  for (size_t i = 0; i < size; ++i) {
    uint8_t b = data[i];
    keys.push_back(b == 0 ? kKeyEnter : b >= 0xF0 ? kSpecialKeys[b - 0xF0] : b);
  }
  return keys;
}

// Seven records in two paths, sorted, letter starts to match.
std::string smallIndex() {
  std::vector<FileEntry> records;
  const std::pair<const char*, uint16_t> named[] = {
      {"AAA     ZIP", 0}, {"DOOM11  ZIP", 0}, {"DOOM12  ZIP", 1}, {"FOO     ZIP", 0},
      {"FOO     ZIP", 1}, {"README     ", 0}, {"ZED     ZIP", 1}};
  for (const auto& [name, path] : named) records.push_back({packedNameFrom(name), path});
  std::stable_sort(records.begin(), records.end(), recordLess);
  IndexHeader header;
  header.count = static_cast<uint16_t>(records.size());
  for (int letter = 0; letter < kLetterCount; ++letter)
    header.letterStarts[letter] = static_cast<uint16_t>(
        std::count_if(records.begin(), records.end(),
                      [&](const FileEntry& r) { return letterIndex(r.name[0]) <= letter; }));
  std::string bytes(kHeaderSize, '\0');
  encodeHeader(header, reinterpret_cast<uint8_t*>(bytes.data()));
  for (const FileEntry& r : records) {
    uint8_t record[kFileEntrySize];
    encodeFileEntry(r, record);
    bytes.append(reinterpret_cast<const char*>(record), sizeof record);
  }
  for (const char* path : {"C:\\FILES\\", "C:\\GAMES\\"}) {
    PathEntry p = pathEntryFrom(path);
    bytes.append(reinterpret_cast<const char*>(p.bytes.data()), p.bytes.size());
  }
  return bytes;
}

struct EditorRun {
  explicit EditorRun(const std::string& text) {
    board.fs.addFile("/c/MAIN.IDX", smallIndex());
    board.fs.addFile("/c/LIST.TXT", text);
    editor.state.model.indexName = "C:\\MAIN.IDX";
    if (loadIndex(editor).failed()) __builtin_trap();
    editor.state.loadState = LoadState::kLoaded;
  }
  void checkCounts() const {
    const EditorState& s = editor.state;
    int32_t tags = 0;
    for (uint32_t n = 0; n < s.model.fileCount; ++n) tags += s.model.tags.test(n);
    if (tags != s.model.taggedCount ||
        s.model.taggedCount !=
            std::accumulate(s.model.pathTagCounts.begin(), s.model.pathTagCounts.end(), 0) ||
        s.model.taggedCount != s.model.taggedBounds[27])
      __builtin_trap();
  }
  FuzzHost board;
  ScriptBackend script;
  Screen screen{script};
  Editor editor{board.host, screen};
};

void runField(uint8_t pick, const std::vector<int>& keys) {
  static const KeySet kExit[] = {kFileNameExitKeys, kPathExitKeys, kLineNumberExitKeys,
                                 kPromptKeys};
  static const KeySet kAccept[] = {kFileNameAcceptKeys, kPathAcceptKeys,
                                   kLineNumberAcceptKeys, kPromptKeys};
  ScriptBackend script(keys);
  Screen screen(script);
  int width = 1 + pick % 64;
  int sets = (pick >> 6) & 3;
  screen.clearBox(8, 10, 8, 10 + width - 1, kWhite);
  FieldResult result = editField(screen, "FOO.ZIP", width, 8, 10, kExit[sets], kAccept[sets],
                                 pick & 1);
  if (keyInSet(result.lastKey, kAccept[sets]) && result.lastKey != kInputEnded &&
      result.value.size() != static_cast<size_t>(width))
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t pick = data[0];
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<int> keys = keysFrom(data + 1, size - 1);

  runField(pick, keys);

  // Both imports of the tag menu read the text as a file.
  for (int item : {5, 6}) {
    EditorRun run(text);
    run.script.addText("C:\\LIST.TXT\r");
    runTagOperation(run.editor, item);
    run.checkCounts();
  }

  // The file list, then the path list, on the same keys.
  if (pick & 2) {
    EditorRun run("");
    run.script.addKeys(keys);
    runFileList(run.editor);
    run.checkCounts();
  }
  if (pick & 4) {
    EditorRun run("");
    run.script.addKeys(keys);
    runPathList(run.editor);
    run.checkCounts();
  }
  return 0;
}
