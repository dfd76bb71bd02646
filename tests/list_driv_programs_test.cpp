// VORLA-LIST and VORLA-DRIV run as programs on real files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/fixtures.h"

namespace vorla {
namespace {

using testing::entry;
using testing::runProgram;

// The records are passed out of order, and buildSortedIndex puts them into index order.
std::string smallIndex() {
  return testing::buildSortedIndex(
      {entry("README.TXT", 0), entry("DOOM.ZIP", 1), entry("ARJ.EXE", 1)},
      {"C:\\FILES\\", "C:\\CDROM\\"});
}

TEST(ListProgramTest, LowerCaseFileMappedDriveAndStatuses) {
  testing::TempFolder board;
  board.write("pcb/main.idx", smallIndex());
  // The variable maps drive C to the board folder for the program run.
  std::string drives = "VORLA_DRIVES='c=" + board.path() + "'";

  // The index name is single-quoted so the shell keeps the backslashes. The lower-case query still
  // finds DOOM.ZIP.
  testing::ProgramRun run = runProgram("vorla-list", "'C:\\PCB\\MAIN' doom /q",
                                       board.path(), drives);
  EXPECT_EQ(0, run.status);
  EXPECT_EQ("File # 2      is DOOM    .ZIP in path C:\\CDROM\\\r\n", run.out);

  // ".." never climbs above the drive's root.
  run = runProgram("vorla-list", "'c:\\..\\..\\pcb\\main' /q", "/", drives);
  EXPECT_EQ(0, run.status);
  EXPECT_EQ(3u, std::count(run.out.begin(), run.out.end(), '\n'));

  // This is a plain host path with no drive mapping. The name differs in case from the file on
  // disk and is still found.
  run = runProgram("vorla-list", "pcb/Main.idx /q", board.path());
  EXPECT_EQ(0, run.status);

  // D is not mapped, so the run reports not found with status 1.
  run = runProgram("vorla-list", "'D:\\PCB\\MAIN' /q", board.path(), drives);
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("\"D:\\PCB\\MAIN.IDX\" not found!\r\n", run.out);

  // With no arguments the usage text goes to standard output, status is 2, and standard error is
  // empty.
  run = runProgram("vorla-list", "", board.path());
  EXPECT_EQ(2, run.status);
  EXPECT_NE(std::string::npos, run.out.find("\r\nVORLA-LIST - No Index File Specified!\r\n"));
  EXPECT_EQ("", run.err);
}

TEST(DrivProgramTest, SetsLettersInPlaceAndReportsReadOnlyIndex) {
  testing::TempFolder board;
  board.write("MAIN.IDX", smallIndex());
  testing::ProgramRun run = runProgram("vorla-driv", "main e /q", board.path());
  EXPECT_EQ(0, run.status);
  EXPECT_EQ("Drive E set on index file MAIN.IDX\r\n", run.out);
  std::string after = board.read("MAIN.IDX");
  // Both checked bytes now hold E, the letter the run was given, and the file was changed where it
  // lies.
  EXPECT_EQ('E', after[128 + 3 * 13]);
  EXPECT_EQ('E', after[128 + 3 * 13 + 64]);

  if (::geteuid() != 0) {  // root may write a read-only file anyway
    ::chmod(board.file("MAIN.IDX").c_str(), 0444);
    run = runProgram("vorla-driv", "main f /q", board.path());
    EXPECT_EQ(1, run.status);
    // This message goes to standard error and ends in a bare newline, not CR LF.
    EXPECT_EQ("VORLA-DRIV: cannot open MAIN.IDX: Permission denied\n", run.err);
  }
}

}  // namespace
}  // namespace vorla
