// VORLA-DIRS run as a program on real files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/fixtures.h"

namespace vorla {
namespace {

using testing::crlf;
using testing::entry;
using testing::runProgram;

// A listing line: the name padded with spaces to 12 columns, then a fixed size, date and
// description.
std::string fileLine(const std::string& name) {
  std::string line = name;
  line.resize(12, ' ');
  return line + "    12345  01-27-94  Description";
}

// A continuation line, which goes or stays with the file line above it.
const std::string kMore = "                              | more";

// Every regular file under the folder, as a sorted relative path, so the checks do not depend on
// the order in which the folder is read.
std::vector<std::string> filesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
    if (e.is_regular_file())
      names.push_back(std::filesystem::relative(e.path(), folder).string());
  std::sort(names.begin(), names.end());
  return names;
}

// The index lists only KEEP.ZIP and 1ST.ZIP, so GONE.ZIP and its continuation line are what a run
// strips. kept is the listing after the run, and missing is what the DEL file receives.
class DirsProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    board.write("pcb/main.idx", testing::buildSortedIndex(
                                    {entry("KEEP.ZIP", 0), entry("1ST.ZIP", 0)}, {"C:\\FILES\\"}));
    board.write("pcb/dir1", listing);
    // The drive letter in the map is lower case.
    drives = "VORLA_DRIVES='c=" + board.path() + "'";
  }
  testing::TempFolder board;
  std::string drives;
  std::string listing = crlf({"Area", fileLine("KEEP.ZIP"), kMore, fileLine("GONE.ZIP"),
                              kMore, fileLine("1ST.ZIP")});
  std::string kept = crlf({"Area", fileLine("KEEP.ZIP"), kMore, fileLine("1ST.ZIP")});
  std::string missing = crlf({fileLine("GONE.ZIP"), kMore});
};

TEST_F(DirsProgramTest, StripsThroughAMappedDriveWithBackupAndMissingFiles) {
  ::chmod(board.file("pcb/dir1").c_str(), 0640);
  // /m writes the stripped lines to DIR1.DEL and /b writes the original to DIR1.BAK. Both are
  // upper case, beside the listing, which keeps its lower-case name.
  testing::ProgramRun run =
      runProgram("vorla-dirs", "'c:\\pcb\\main' 'C:\\PCB\\DIR1' /m /b /q", "/", drives);
  EXPECT_EQ(0, run.status);
  EXPECT_EQ(crlf({"Dir File: C:\\PCB\\DIR1"}), run.out);  // not a terminal: no clear
  EXPECT_EQ("", run.err);
  EXPECT_EQ(kept, board.read("pcb/dir1"));
  EXPECT_EQ(missing, board.read("pcb/DIR1.DEL"));
  EXPECT_EQ(listing, board.read("pcb/DIR1.BAK"));
  EXPECT_EQ((std::vector<std::string>{"pcb/DIR1.BAK", "pcb/DIR1.DEL", "pcb/dir1", "pcb/main.idx"}),
            filesIn(board.path()));
  struct stat st;
  ASSERT_EQ(0, ::stat(board.file("pcb/dir1").c_str(), &st));
  EXPECT_EQ(0640u, st.st_mode & 0777u);  // the replaced listing keeps its mode
}

TEST_F(DirsProgramTest, ListsWithLfLineEndsAndStatuses) {
  // Each @ list holds one name per LF-ended line. dir1 is still stripped, but dir9 does not exist
  // and the run ends with status 1.
  board.write("pcb/idx.lst", "c:\\pcb\\nothere\nc:\\pcb\\main\n");
  board.write("pcb/dirs.lst", "pcb/dir1\npcb/dir9\n");
  testing::ProgramRun run =
      runProgram("vorla-dirs", "@pcb/idx.lst @pcb/dirs.lst /q", board.path(), drives);
  EXPECT_EQ(1, run.status);
  EXPECT_EQ(crlf({"Dir File: pcb/dir1", "Dir File: pcb/dir9", "\"pcb/dir9\" not found!"}),
            run.out);
  EXPECT_EQ(kept, board.read("pcb/dir1"));
  // Without /b or /m no BAK or DEL file appears, only the fixture's two files and the two lists.
  EXPECT_EQ(4u, filesIn(board.path()).size());

  // No arguments give status 2 and both missing-name messages.
  run = runProgram("vorla-dirs", "", board.path());
  EXPECT_EQ(2, run.status);
  EXPECT_NE(std::string::npos, run.out.find("\r\nVORLA-DIRS - No Index File Specified!\r\n"
                                            "VORLA-DIRS - No Dir File Specified!\r\n"));
}

TEST_F(DirsProgramTest, UnreadableIndexStopsBeforeAnyListingIsTouched) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads any file";
  board.write("pcb/cd.idx", testing::buildSortedIndex({entry("GONE.ZIP", 0)}, {"D:\\"}));
  ::chmod(board.file("pcb/cd.idx").c_str(), 0);
  // Index names in a list may be joined by a comma. The unreadable second one ends the run with
  // status 1 and no output, and dir1 keeps its content.
  board.write("idx.lst", "pcb\\main,pcb\\cd\n");
  testing::ProgramRun run = runProgram("vorla-dirs", "@idx.lst pcb/dir1 /q", board.path());
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("", run.out);
  EXPECT_EQ("VORLA-DIRS: cannot read pcb\\cd.IDX: Permission denied\n", run.err);
  EXPECT_EQ(listing, board.read("pcb/dir1"));
}

TEST_F(DirsProgramTest, ReadOnlyFolderLeavesTheListingAndNoWorkingFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  ::chmod(board.file("pcb").c_str(), 0555);
  // Backslashes: the "/M" of "pcb/main" would be taken for the switch.
  testing::ProgramRun run = runProgram("vorla-dirs", "'pcb\\main' pcb/dir1 /q /m", board.path());
  ::chmod(board.file("pcb").c_str(), 0755);
  // Writing the DEL file into the read-only folder fails, the listing is unchanged, and only the
  // fixture's two files remain.
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("VORLA-DIRS: cannot write PCB/DIR1.DEL: Permission denied\n", run.err) << run.out;
  EXPECT_EQ(listing, board.read("pcb/dir1"));
  EXPECT_EQ(2u, filesIn(board.path()).size());
}

}  // namespace
}  // namespace vorla
