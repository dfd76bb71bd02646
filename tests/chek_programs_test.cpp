// VORLA-CHEK runs as a program on a copy of the sample board.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <filesystem>

#include "tests/fixtures.h"

namespace vorla {
namespace {

using testing::crlf;
using testing::runProgram;

namespace fs = std::filesystem;

TEST(ChekProgramTest, SampleBoardWithFilesAndAFolderGone) {
  testing::TempFolder board;
  // The sample board is copied, so the deletions and the repair leave the source tree alone. Each
  // run starts in /, so files are reached only through the C: mapping.
  fs::copy(fs::path(VORLA_SOURCE_DIR) / "examples" / "board", board.path(),
           fs::copy_options::recursive);
  std::string drives = "VORLA_DRIVES='C=" + board.path() + "'";
  const std::string original = board.read("pcb/MAIN.IDX");
  // This is the one finding on the intact board: the same file listed twice in one path.
  const std::string twin = "Twice       : File # 270    is ZIP64   .ARC in path C:\\FILES\\ARCHIVE\\";

  // Every file is there, found ignoring case; the board's one flaw is an
  // entry listed twice in its area.
  testing::ProgramRun run = runProgram("vorla-chek", "'C:\\PCB\\MAIN' /F /Q", "/", drives);
  // Status 3 is returned whenever problems are found.
  EXPECT_EQ(3, run.status);
  EXPECT_EQ(crlf({twin, "1 problem found."}), run.out);
  EXPECT_EQ("", run.err);

  fs::remove(board.file("files/text/doom64.doc"));
  fs::remove(board.file("files/sound/mail26.zip"));
  fs::remove(board.file("files/utils/sort44.exe"));
  fs::remove_all(board.file("files/bbs"));
  // The removed folder is a single Not there finding with its entry count; its 25 files are not
  // each reported as Missing.
  const std::vector<std::string> findings = {
      twin,
      "Not there   : Path # 8      is C:\\FILES\\BBS\\ (25 files)",
      "Missing     : File # 81     is DOOM64  .DOC in path C:\\FILES\\TEXT\\",
      "Missing     : File # 121    is MAIL26  .ZIP in path C:\\FILES\\SOUND\\",
      "Missing     : File # 201    is SORT44  .EXE in path C:\\FILES\\UTILS\\",
      "5 problems found."};
  std::string expected;
  for (const std::string& line : findings) expected += line + "\r\n";
  // The index name and the switches are taken in any case and any order.
  run = runProgram("vorla-chek", "'c:\\pcb\\main' /q /f", "/", drives);
  EXPECT_EQ(3, run.status);
  EXPECT_EQ(expected, run.out);

  // The repair drops the deleted files' entries and keeps the folder's.
  run = runProgram("vorla-chek", "'C:\\PCB\\MAIN' /F /R /Q", "/", drives);
  EXPECT_EQ(3, run.status);
  EXPECT_EQ(expected + crlf({"Dropped 3 entries whose files are missing.",
                             "Dropped 1 second copy of an entry in one path.",
                             "Old index kept as C:\\PCB\\MAIN.BAK.",
                             "1 problem is left that a repair cannot mend.",
                             "Repaired index written: 284 files in 12 paths."}),
            run.out);
  EXPECT_EQ("", run.err);
  // The BAK holds the original index's bytes unchanged.
  EXPECT_EQ(original, board.read("pcb/MAIN.BAK"));

  run = runProgram("vorla-chek", "'C:\\PCB\\MAIN' /F /Q", "/", drives);
  EXPECT_EQ(3, run.status);
  EXPECT_EQ(crlf({"Not there   : Path # 8      is C:\\FILES\\BBS\\ (25 files)",
                  "1 problem found."}),
            run.out);
  // Without /F the removed folder is not reported, and the status is 0.
  run = runProgram("vorla-chek", "'C:\\PCB\\MAIN' /Q", "/", drives);
  EXPECT_EQ(0, run.status);
  EXPECT_EQ("No problems found.\r\n", run.out);

  // vorla-list prints one line per entry, 284 in all: none for the dropped files, but lines for
  // the kept BBS entries.
  run = runProgram("vorla-list", "'C:\\PCB\\MAIN' /Q", "/", drives);
  EXPECT_EQ(0, run.status);
  EXPECT_EQ(284, std::count(run.out.begin(), run.out.end(), '\n'));
  for (const char* gone : {"DOOM64  .DOC", "MAIL26  .ZIP", "SORT44  .EXE"})
    EXPECT_EQ(std::string::npos, run.out.find(gone)) << gone;
  EXPECT_NE(std::string::npos, run.out.find("is 4DOS8   .TXT in path C:\\FILES\\BBS\\"));

  // The other tools take the repaired index.
  run = runProgram("vorla-merg", "'C:\\PCB\\MAIN' 'C:\\PCB\\NIGHTOWL' 'C:\\PCB\\ALL' /Q", "/",
                   drives);
  EXPECT_EQ(0, run.status);
}

TEST(ChekProgramTest, StatusesAndARefusedRepair) {
  testing::TempFolder board;
  // The index is written by buildIndex rather than buildSortedIndex, with ZOO.ZIP ahead of ARJ.EXE
  // in one path.
  std::string damaged = testing::buildIndex(
      {testing::entry("ZOO.ZIP", 0), testing::entry("ARJ.EXE", 0)}, {"C:\\FILES\\"});
  board.write("MAIN.IDX", damaged);

  testing::ProgramRun run = runProgram("vorla-chek", "/Q", board.path());
  EXPECT_EQ(2, run.status);
  // A lower-case name is upper-cased and given .IDX in the message, with status 1.
  run = runProgram("vorla-chek", "none /Q", board.path());
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("\"NONE.IDX\" not found!\r\n", run.out);

  // This is skipped as root, which can write a 0444 file. A refused write gives status 1, leaves
  // the index as it was and creates no BAK.
  if (::geteuid() != 0) {
    ::chmod(board.file("MAIN.IDX").c_str(), 0444);
    run = runProgram("vorla-chek", "main /Q /R", board.path());
    EXPECT_EQ(1, run.status);
    EXPECT_EQ("VORLA-CHEK: cannot write MAIN.IDX: Permission denied\n", run.err);
    EXPECT_EQ(damaged, board.read("MAIN.IDX"));
    EXPECT_FALSE(fs::exists(board.file("MAIN.BAK")));
    ::chmod(board.file("MAIN.IDX").c_str(), 0644);
  }
  // An old BAK is replaced.
  board.write("MAIN.BAK", "old");
  run = runProgram("vorla-chek", "main /Q /R", board.path());
  EXPECT_EQ(0, run.status);
  EXPECT_EQ(damaged, board.read("MAIN.BAK"));
  // Only MAIN.IDX and MAIN.BAK remain, so no working file is left behind.
  EXPECT_EQ(2, std::distance(fs::directory_iterator(board.path()), fs::directory_iterator()));
}

}  // namespace
}  // namespace vorla
