// VORLA-MAKE run as a program on real folders.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "core/index_format.h"
#include "tests/fixtures.h"

namespace vorla {
namespace {

using testing::entry;
using testing::runProgram;

namespace fs = std::filesystem;

// Maps drive C to the board folder, in the form runProgram puts in front of the command.
std::string drivesFor(const testing::TempFolder& board) {
  return "VORLA_DRIVES='C=" + board.path() + "'";
}

// The records of an index, and its path table.
void decodeIndex(const std::string& bytes, std::vector<FileEntry>* records,
                 std::vector<PathEntry>* paths) {
  // The header's count fixes where the records end and the path table begins.
  const uint8_t* raw = reinterpret_cast<const uint8_t*>(bytes.data());
  uint32_t count = decodeHeader(raw).count;
  for (uint32_t k = 0; k < count; ++k) records->push_back(decodeFileEntry(raw + recordOffset(k)));
  // Path entries are read in fixed-size steps up to the end of the bytes, and a trailing piece
  // shorter than one entry is dropped.
  for (uint64_t at = pathTableOffset(count); at + kPathEntrySize <= bytes.size();
       at += kPathEntrySize)
    paths->push_back(pathEntryFrom(bytes.substr(at, kPathEntrySize)));
}

// The sample board's index, rebuilt from its folders, is the one that was
// made for it, less the record it lists twice; the other tools take it as
// it is.
TEST(MakeProgramTest, RebuildsTheSampleBoardsIndex) {
  testing::TempFolder board;
  // VORLA_SOURCE_DIR is pasted in as a string literal, and the sample board is copied so that the
  // test never changes it.
  fs::copy(VORLA_SOURCE_DIR "/examples/board", board.path(), fs::copy_options::recursive);
  std::vector<FileEntry> records;
  std::vector<PathEntry> paths;
  decodeIndex(board.read("pcb/MAIN.IDX"), &records, &paths);
  auto same = [](const FileEntry& a, const FileEntry& b) {
    return a.name == b.name && a.pathNumber == b.pathNumber;
  };
  // std::unique drops only adjacent duplicates with the same name and path number. That is enough
  // here because the stored index is already in order.
  records.erase(std::unique(records.begin(), records.end(), same), records.end());
  const std::string expected = encodeIndexFile(records, paths);
  // A change to the sample board's path count stops the test here, before any program runs.
  ASSERT_EQ(12u, paths.size());
  // The old index is removed, so the file compared below can only come from vorla-make.
  fs::remove(board.file("pcb/MAIN.IDX"));
  std::string drives = drivesFor(board);

  testing::ProgramRun run =
      runProgram("vorla-make", "'C:\\PCB\\FOLDERS.LST' 'C:\\PCB\\MAIN'", "/", drives);
  EXPECT_EQ(0, run.status);
  EXPECT_EQ("", run.err);
  EXPECT_NE(std::string::npos,
            run.out.find("\r\n" + std::to_string(records.size()) +
                         " files in 12 paths written to C:\\PCB\\MAIN.IDX.\r\n"));
  const std::string original = board.read("pcb/MAIN.IDX");
  EXPECT_EQ(expected, original);

  // Sorting leaves the bytes unchanged, which shows that vorla-make wrote them in index order.
  run = runProgram("vorla-sort", "'C:\\PCB\\MAIN' /Q", "/", drives);
  EXPECT_EQ(0, run.status);
  EXPECT_EQ(original, board.read("pcb/MAIN.IDX"));
  for (const char* args : {"vorla-list 'C:\\PCB\\MAIN' /Q", "vorla-dups 'C:\\PCB\\MAIN' /Q",
                           "vorla-dirs 'C:\\PCB\\MAIN' 'C:\\PCB\\DIR1' /Q"}) {
    std::string command = args;
    size_t blank = command.find(' ');
    // Each string is split at its first blank into the program name and its arguments.
    run = runProgram(command.substr(0, blank), command.substr(blank + 1), "/", drives);
    EXPECT_EQ(0, run.status) << args;
    EXPECT_EQ("", run.err) << args;
  }
  EXPECT_EQ(original, board.read("pcb/MAIN.IDX"));
}

TEST(MakeProgramTest, LinksAndNamesWithoutADrive) {
  testing::TempFolder board;
  board.write("files/utils/arj.exe", "x");
  board.write("files/utils/sub/zip.exe", "x");
  board.write("elsewhere/target.txt", "x");
  board.write("elsewhere/deeper/doom.zip", "x");
  // The link to a file is listed as LINKED.TXT, the dangling link is not listed, and the link to a
  // folder becomes its own path, UTILS\CD.
  fs::create_symlink(board.file("elsewhere/target.txt"), board.file("files/utils/linked.txt"));
  fs::create_symlink(board.file("nothing"), board.file("files/utils/dangling.txt"));
  fs::create_directory_symlink(board.file("elsewhere/deeper"), board.file("files/utils/cd"));
  // A loop back to the listed folder, twice, must not send the scan round and round.
  fs::create_directory_symlink(board.file("files/utils"), board.file("files/utils/sub/up"));
  fs::create_directory_symlink(board.file("files/utils"), board.file("files/utils/sub/up2"));
  // The line "utils" carries no drive and is resolved against the working folder, files.
  board.write("files/list.lst", "utils\n");

  testing::ProgramRun run =
      runProgram("vorla-make", "list.lst /q", board.file("files"), drivesFor(board));
  // With no output name, the index is written as LIST.IDX beside the list. /q leaves standard
  // output empty.
  EXPECT_EQ(0, run.status);
  EXPECT_EQ("", run.out);
  EXPECT_EQ("", run.err);
  EXPECT_EQ(testing::buildSortedIndex({entry("ARJ.EXE", 0), entry("LINKED.TXT", 0),
                                       entry("DOOM.ZIP", 1), entry("ZIP.EXE", 2)},
                                      {"C:\\FILES\\UTILS\\", "C:\\FILES\\UTILS\\CD\\",
                                       "C:\\FILES\\UTILS\\SUB\\"}),
            board.read("files/LIST.IDX"));

  // A line without a drive, from a folder on no drive: nothing to stand on.
  run = runProgram("vorla-make", "list.lst /q", board.file("files"));
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("VORLA-MAKE: cannot read UTILS: the working folder lies on no mapped drive\n",
            run.err);
}

TEST(MakeProgramTest, AFolderThatCannotBeReadKeepsTheOldIndex) {
  testing::TempFolder board;
  const std::string old = testing::buildSortedIndex({entry("OLD.ZIP", 0)}, {"C:\\OLD\\"});
  board.write("pcb/MAIN.IDX", old);
  board.write("files/a.zip", "x");
  // C:\CDROM does not exist on the board, so the second line fails after the first folder has been
  // read.
  board.write("pcb/list", "C:\\FILES\r\nC:\\CDROM\r\n");
  testing::ProgramRun run =
      runProgram("vorla-make", "'C:\\PCB\\LIST' 'C:\\PCB\\MAIN'", "/", drivesFor(board));
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("VORLA-MAKE: cannot read C:\\CDROM\\: No such file or directory\n", run.err);
  EXPECT_EQ(old, board.read("pcb/MAIN.IDX"));
  // MAIN.IDX and the list are the only entries, so no partly written index is left in pcb.
  EXPECT_EQ(2, std::distance(fs::directory_iterator(board.file("pcb")),
                             fs::directory_iterator()));

  if (::geteuid() != 0) {
    board.write("cdrom/locked/b.zip", "x");
    ::chmod(board.file("cdrom/locked").c_str(), 0);
    run = runProgram("vorla-make", "'C:\\PCB\\LIST' 'C:\\PCB\\MAIN' /Q", "/", drivesFor(board));
    ::chmod(board.file("cdrom/locked").c_str(), 0755);
    EXPECT_EQ(1, run.status);
    EXPECT_EQ("VORLA-MAKE: cannot read C:\\CDROM\\LOCKED\\: Permission denied\n", run.err);
    EXPECT_EQ(old, board.read("pcb/MAIN.IDX"));
  }

  // With no arguments the usage text is printed and the status is 2.
  run = runProgram("vorla-make", "", "/");
  EXPECT_EQ(2, run.status);
  EXPECT_NE(std::string::npos, run.out.find("VORLA-MAKE - No Path List Specified!\r\n"));
}

}  // namespace
}  // namespace vorla
