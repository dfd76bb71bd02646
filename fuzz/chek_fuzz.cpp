// Arbitrary and mangled index bytes through VORLA-CHEK: the check, then the
// repair. Byte 0 picks /F (against a small board in memory) and whether
// the index is mangled further (a count, a letter start or a byte set by
// bytes 1 to 3). A repair keeps the old index byte for byte in the BAK, and
// the repaired index checks clean but for the problems the repair said it
// could not mend (a path without a drive, a folder that is not there).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chek/chek_tool.h"
#include "chek/disk_check.h"
#include "chek/index_check.h"
#include "chek/index_image.h"
#include "core/dos_name.h"
#include "fuzz/fuzz_host.h"

namespace {

using namespace vorla;

void addBoard(FuzzHost& run) {
  run.fs.addFile("/c/files/arj.exe", "");
  run.fs.addFile("/c/files/README", "");
  run.fs.addFile("/c/files/Doom.zip", "");
  run.fs.addDirectory("/c/cd");
}

IndexImage imageIn(FuzzHost& run, const std::string& name) {
  SystemError err;
  std::unique_ptr<File> file = run.fs.open(name, OpenMode::kRead, &err);
  IndexImage image;
  if (!file || !readIndexImage(*file, &image, &err)) __builtin_trap();
  return image;
}

// What a repair may leave: a path it keeps as it is (no drive) or cannot
// close (64 characters), and a folder that is not there.
bool mayStay(const IndexImage& image, const Finding& f) {
  if (f.kind == FindingKind::kFolderNotThere) return true;
  if (f.kind != FindingKind::kNotFolder && f.kind != FindingKind::kLowerCasePath &&
      f.kind != FindingKind::kTwinPath)
    return false;
  std::string text = pathText(image.paths[f.number]);
  return !hasDrive(text) || (text.size() == kPathEntrySize && text.back() != '\\');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const uint8_t pick = data[0];
  std::string index(reinterpret_cast<const char*>(data + 4), size - 4);
  if ((pick & 2) && index.size() >= 128) {
    size_t at = (pick & 4) ? data[1] % 54 : 128 + (data[1] | size_t{data[2]} << 8) % (index.size() - 127);
    if (at < index.size()) index[at] = static_cast<char>(data[3]);
  }
  const bool disk = pick & 1;
  const std::string tail = disk ? "C:\\MAIN /Q /F" : "C:\\MAIN /Q";

  FuzzHost run;
  if (disk) addBoard(run);
  run.fs.addFile("/c/MAIN.IDX", index);
  IndexImage image = imageIn(run, "/c/MAIN.IDX");
  DiskState state = disk ? scanDisk(run.host, image) : DiskState();
  size_t found = checkIndex(image, disk ? &state : nullptr).size();
  int status = runChek(run.host, tail);
  if (status != (found == 0 ? kExitOk : kExitProblems)) __builtin_trap();

  status = runChek(run.host, tail + " /R");
  if (status != kExitOk && status != kExitProblems) __builtin_trap();
  if (!run.fs.exists("/c/MAIN.BAK")) {
    if (run.fs.contents("/c/MAIN.IDX") != index) __builtin_trap();
    return 0;
  }
  if (run.fs.contents("/c/MAIN.BAK") != index) __builtin_trap();
  IndexImage repaired = imageIn(run, "/c/MAIN.IDX");
  DiskState repairedState = disk ? scanDisk(run.host, repaired) : DiskState();
  std::vector<Finding> left = checkIndex(repaired, disk ? &repairedState : nullptr);
  for (const Finding& f : left)
    if (!mayStay(repaired, f)) __builtin_trap();
  if (status != (left.empty() ? kExitOk : kExitProblems) || left.size() >= found) __builtin_trap();
  return 0;
}
