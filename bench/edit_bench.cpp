// Times the editor's file list and path list on an index of the format's
// largest size (65,535 entries, 32,768 paths) on a real file: paging through
// every page, flipping every tag, searching for a tag that is not there,
// and the path list's Esc that writes the whole table.
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/index_format.h"
#include "edit/editor_frame.h"
#include "edit/file_list.h"
#include "edit/path_list.h"
#include "edit/keys.h"
#include "platform/console.h"
#include "platform/posix_file_system.h"

namespace vorla {
namespace {

void writeIndex(const std::string& file) {
  std::vector<FileEntry> records;
  for (uint32_t n = 0; n < kMaxFileCount; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "F%07uZIP", n);
    records.push_back({packedNameFrom(name), static_cast<uint16_t>(n % kMaxPathCount)});
  }
  std::vector<PathEntry> paths;
  for (int32_t p = 0; p < kMaxPathCount; ++p)
    paths.push_back(pathEntryFrom("C:\\FILES\\AREA" + std::to_string(p)));  // no "\": rewritten
  std::string bytes = encodeIndexFile(records, paths);
  std::ofstream(file, std::ios::binary) << bytes;
}

void timeKeys(Editor& editor, ScriptBackend& script, const char* label,
              const std::vector<int>& keys, Failure (*screen)(Editor&)) {
  script.addKeys(keys);
  auto start = std::chrono::steady_clock::now();
  Failure failure = screen(editor);
  auto ms = std::chrono::duration<double, std::milli>(
                std::chrono::steady_clock::now() - start).count();
  std::printf("%-40s %8.1f ms  tagged %d%s\n", label, ms, editor.state.model.taggedCount,
              failure.failed() ? "  FAILED" : "");
}

}  // namespace
}  // namespace vorla

int main() {
  using namespace vorla;
  char pattern[] = "/tmp/vorla-bench-XXXXXX";
  if (!::mkdtemp(pattern)) return 1;
  std::string folder = pattern;
  writeIndex(folder + "/BIG.IDX");

  PosixFileSystem fs;
  BufferConsole console;
  Host host(fs, console);
  ScriptBackend script;
  Screen screen(script);
  Editor editor(host, screen);
  editor.state.model.indexName = folder + "/BIG.IDX";
  if (loadIndex(editor).failed()) return 1;
  std::printf("an index of 65,535 entries and 32,768 paths\n");

  std::vector<int> pages(6554, kKeyPgDn);
  pages.push_back(kKeyEsc);
  timeKeys(editor, script, "file list, every page (6,554)", pages, runFileList);
  timeKeys(editor, script, "file list, F7 flips every tag", {functionKey(7), kKeyEsc},
           runFileList);
  timeKeys(editor, script, "file list, F8 then Tab finds no tag",
           {functionKey(8), kKeyTab, kKeyEsc}, runFileList);
  timeKeys(editor, script, "path list, Esc writes 32,768 paths", {kKeyEsc}, runPathList);

  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return 0;
}
