// VORLA-SORT and VORLA-MERG run as programs on real files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/fixtures.h"

namespace vorla {
namespace {

using testing::entry;
using testing::runProgram;

// Sort's progress line, printed once all three steps finish; a failed write leaves it cut off
// before "Done!".
const std::string kProgress = "Reading File...  Sorting Index...  Writing File...  Done!\r\n";

// Three entries over two folders, in an order the sort has to change.
std::string unsortedIndex() {
  return testing::buildIndex(
      {entry("README.TXT", 0), entry("DOOM.ZIP", 1), entry("ARJ.EXE", 1)},
      {"C:\\FILES\\", "C:\\CDROM\\"});
}
// The expected result of sorting unsortedIndex(): a sorted body under the unsorted file's first
// 128 bytes, because the sort keeps the input's header as it was.
std::string sortedIndex() {
  std::string bytes = testing::buildSortedIndex(
      {entry("README.TXT", 0), entry("DOOM.ZIP", 1), entry("ARJ.EXE", 1)},
      {"C:\\FILES\\", "C:\\CDROM\\"});
  return bytes.replace(0, 128, unsortedIndex().substr(0, 128));  // header kept
}
std::string otherIndex() {
  return testing::buildSortedIndex({entry("ZOO.ZIP", 0)}, {"D:\\CD\\"});
}

// Returns only the permission and special bits (07777), without the file-type bits; if stat fails,
// the zeroed struct gives 0.
mode_t modeOf(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

TEST(SortProgramTest, SortsOnAMappedDriveAndKeepsTheFileMode) {
  testing::TempFolder board;
  board.write("pcb/main.idx", unsortedIndex());
  ::chmod(board.file("pcb/main.idx").c_str(), 0640);
  // Maps DOS drive C to the temp folder, passed to the program as an environment assignment.
  std::string drives = "VORLA_DRIVES='c=" + board.path() + "'";

  // Working folder "/" shows that the DOS path is found through the drive mapping, not the working
  // folder.
  testing::ProgramRun run = runProgram("vorla-sort", "'C:\\PCB\\MAIN' /q", "/", drives);
  EXPECT_EQ(0, run.status);
  // With /q no banner is printed, but the array size and progress lines still appear.
  EXPECT_EQ("Array Size:       48 Bytes.\r\n\r\n" + kProgress, run.out);
  EXPECT_EQ("", run.err);
  EXPECT_EQ(sortedIndex(), board.read("pcb/main.idx"));
  EXPECT_EQ(0640u, modeOf(board.file("pcb/main.idx")));
  // Exactly one entry in pcb, so the sort leaves no temporary or backup file beside the index.
  EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(board.file("pcb")),
                             std::filesystem::directory_iterator()));

  // Without /q or a mapping, "pcb/MAIN" is resolved from the working folder and matches
  // "main.idx"; the name is reported in capitals with .IDX added.
  run = runProgram("vorla-sort", "pcb/MAIN", board.path());
  EXPECT_EQ(0, run.status);
  EXPECT_NE(std::string::npos,
            run.out.find("\r\nThere are 3 files stored in the file index:  PCB/MAIN.IDX\r\n"));

  // Drive D is not mapped, so the file is not found and the status is 1.
  run = runProgram("vorla-sort", "'D:\\PCB\\MAIN' /q", board.path(), drives);
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("\"D:\\PCB\\MAIN.IDX\" not found!\r\n", run.out);

  // A switch alone names no file, which is a usage error with status 2.
  run = runProgram("vorla-sort", "/Q", board.path());
  EXPECT_EQ(2, run.status);
}

TEST(SortProgramTest, ReadOnlyIndexOrFolderStaysAsItWas) {
  // Root ignores permission bits, so the refusals below would never happen.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes read-only files and folders";
  testing::TempFolder board;
  board.write("pcb/MAIN.IDX", unsortedIndex());

  ::chmod(board.file("pcb").c_str(), 0555);
  // The index file stays writable; only its folder is read-only, yet the write step still fails.
  testing::ProgramRun run = runProgram("vorla-sort", "pcb/main /q", board.path());
  ::chmod(board.file("pcb").c_str(), 0755);
  EXPECT_EQ(1, run.status);
  // The output stops at "Writing File..." without "Done!", and the index keeps its unsorted bytes.
  EXPECT_EQ("Array Size:       48 Bytes.\r\n\r\n"
            "Reading File...  Sorting Index...  Writing File...\r\n",
            run.out);
  EXPECT_EQ("VORLA-SORT: cannot write PCB/MAIN.IDX: Permission denied\n", run.err);
  EXPECT_EQ(unsortedIndex(), board.read("pcb/MAIN.IDX"));

  ::chmod(board.file("pcb/MAIN.IDX").c_str(), 0444);
  run = runProgram("vorla-sort", "pcb/main /q", board.path());
  EXPECT_EQ(1, run.status);
  // A read-only index is refused at open, and the file is left unchanged.
  EXPECT_EQ("VORLA-SORT: cannot open PCB/MAIN.IDX: Permission denied\n", run.err);
  EXPECT_EQ(unsortedIndex(), board.read("pcb/MAIN.IDX"));
}

TEST(MergeProgramTest, MergesOnAMappedDriveWithTheOverwriteQuestion) {
  testing::TempFolder board;
  board.write("pcb/main.idx", sortedIndex());
  board.write("pcb/cd.idx", otherIndex());
  ::chmod(board.file("pcb/cd.idx").c_str(), 0444);  // inputs are only read
  std::string drives = "VORLA_DRIVES='c=" + board.path() + "'";
  // ZOO.ZIP had 0 in its own index; after main's two folders it becomes 2, and the folder lists
  // are joined in input order.
  const std::string expected = testing::buildSortedIndex(
      {entry("README.TXT", 0), entry("DOOM.ZIP", 1), entry("ARJ.EXE", 1), entry("ZOO.ZIP", 2)},
      {"C:\\FILES\\", "C:\\CDROM\\", "D:\\CD\\"});

  // With no output named, the result is written to COMMON.IDX in the working folder; a lower-case
  // drive letter also works.
  testing::ProgramRun run =
      runProgram("vorla-merg", "'c:\\pcb\\main' 'C:\\PCB\\CD' /q", board.path(), drives);
  EXPECT_EQ(0, run.status);
  EXPECT_EQ("<ABCDEFGHIJKLMNOPQRSTUVWXYZ+\r\n", run.out);
  EXPECT_EQ("", run.err);
  EXPECT_EQ(expected, board.read("COMMON.IDX"));

  // Input "xn": the x draws no echo, and the n is echoed as "N"; the answer no still ends with
  // status 0.
  run = runProgram("vorla-merg", "'c:\\pcb\\main' 'C:\\PCB\\CD' 'c:\\common' /q", "/", drives,
                   "xn");
  EXPECT_EQ(0, run.status);
  EXPECT_EQ("\"C:\\COMMON.IDX\" exists!  Overwrite it (Y/N) ? N\r\n", run.out);

  // Gives the existing file other content, so the check below proves it was replaced.
  board.write("COMMON.IDX", "old");
  run = runProgram("vorla-merg", "'c:\\pcb\\main' 'C:\\PCB\\CD' 'c:\\common' /q /l", "/", drives,
                   "y");
  EXPECT_EQ(0, run.status);
  EXPECT_EQ("\"C:\\COMMON.IDX\" exists!  Overwrite it (Y/N) ? Y\r\n"
            "<ABCDEFGHIJKLMNOPQRSTUVWXYZ+\r\n",
            run.out);
  EXPECT_EQ(expected, board.read("COMMON.IDX"));
  // PCB and COMMON.IDX, no temporary file.
  EXPECT_EQ(2, std::distance(std::filesystem::directory_iterator(board.path()),
                             std::filesystem::directory_iterator()));

  // Only a switch and no file, so the status is 2.
  run = runProgram("vorla-merg", "/l", board.path());
  EXPECT_EQ(2, run.status);
}

TEST(MergeProgramTest, RefusalsAndFailures) {
  testing::TempFolder board;
  board.write("pcb/MAIN.IDX", sortedIndex());
  board.write("pcb/CD.IDX", otherIndex());
  // A capital drive letter in the mapping works the same way.
  std::string drives = "VORLA_DRIVES='C=" + board.path() + "'";

  // The same file by another spelling: refused before the question.
  testing::ProgramRun run =
      runProgram("vorla-merg", "'C:\\PCB\\MAIN' pcb/cd pcb/main.new /q", board.path(), drives, "y");
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("", run.out);
  EXPECT_EQ("VORLA-MERG: cannot create PCB/MAIN.IDX: it is one of the inputs\n", run.err);
  EXPECT_EQ(sortedIndex(), board.read("pcb/MAIN.IDX"));

  run = runProgram("vorla-merg", "pcb/main pcb/none /q", board.path());
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("\"PCB/NONE.IDX\" not found!\r\n", run.out);

  // An unmapped drive has no free space.
  run = runProgram("vorla-merg", "pcb/main pcb/cd 'E:\\OUT' /q", board.path(), drives);
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("Not enough Disk Space to create E:\\OUT.IDX!\r\n"
            "     372 required,       0 free.\r\n",
            run.out);

  if (::geteuid() != 0) {
    ::chmod(board.path().c_str(), 0555);
    run = runProgram("vorla-merg", "pcb/main pcb/cd /q", board.path());
    ::chmod(board.path().c_str(), 0755);
    EXPECT_EQ(1, run.status);
    EXPECT_EQ("VORLA-MERG: cannot create COMMON.IDX: Permission denied\n", run.err);
    // A failed create leaves no partial COMMON.IDX behind.
    EXPECT_FALSE(std::filesystem::exists(board.file("COMMON.IDX")));
  }
}

}  // namespace
}  // namespace vorla
