/*
 * Tests VORLA-DRIV on generated indexes held by a memory host. Every run through drive also checks
 * that the file keeps its size, its first 141 bytes and its 10 trailing stray bytes, so only the
 * path table can change. The cases cover the result lines and the letters each range sets, the
 * help block for a missing name or bad ranges, an empty table, a missing or read-only index, and
 * the largest table.
 */
#include "driv/driv_tool.h"

#include <gtest/gtest.h>

#include "core/index_file.h"
#include "tests/fixtures.h"

namespace vorla {
namespace {

using testing::crlf;

// An index of one record and `paths` paths named C:\P1\ ... plus 10 stray
// bytes after the table.
std::string indexWithPaths(int paths) {
  std::vector<std::string> texts;
  for (int p = 1; p <= paths; ++p) texts.push_back("C:\\P" + std::to_string(p) + "\\");
  return testing::buildIndex({testing::entry("A.ZIP", 0)}, texts) +
         std::string(10, '\x7f');
}

// Drive letters of the paths, in order.
std::string lettersOf(const std::string& bytes) {
  std::string letters;
  // Reads one byte every 64 bytes from offset 141; the bound stops before the 10 stray bytes could
  // be read as another entry.
  for (size_t at = 128 + 13; at + 64 <= bytes.size(); at += 64) letters += bytes[at];
  return letters;
}

struct DrivRun {
  int status;
  std::string out;
  std::string letters;
};

// Defaults to 35 paths, so /R:1-35 covers the whole table and /R:1-500 must be clamped to it.
DrivRun drive(const std::string& tail, int paths = 35) {
  testing::MemoryHost m;
  std::string before = indexWithPaths(paths);
  m.fs.addFile("MAIN.IDX", before);
  int status = m.run(runDriv, tail);
  std::string after = m.fs.contents("MAIN.IDX");
  EXPECT_EQ(before.size(), after.size());
  EXPECT_EQ(before.substr(0, 141), after.substr(0, 141));  // header, record
  EXPECT_EQ(before.substr(before.size() - 10), after.substr(after.size() - 10));
  return {status, m.console.out, lettersOf(after)};
}

// Among the cases, /R:-5-10 sets paths 1 to 5, /R:40-50 sets none while reporting 40 to 35, and a
// run with no letter sets none and leaves two blanks in its line.
TEST(DrivTest, RangesAndResultLines) {
  struct Case {
    const char* tail;
    const char* result;
    int first, last;  // range numbers set to D, 0 for none
  } cases[] = {
      {"main d /q", "Drive D set on index file MAIN.IDX", 1, 35},
      {"main d: /q", "Drive D set on index file MAIN.IDX", 1, 35},
      {"main.old D /r:1-35 /q", "Drive D set on index file MAIN.IDX for Paths 1 to 35 ", 1, 35},
      {"main D /Q /R:0-10", "Drive D set on index file MAIN.IDX for Paths 1 to 10 ", 1, 10},
      {"main D /Q /R:-5-10", "Drive D set on index file MAIN.IDX for Paths 1 to 5 ", 1, 5},
      {"main D /Q /R:1-500", "Drive D set on index file MAIN.IDX for Paths 1 to 35 ", 1, 35},
      {"main D /Q /R:40-50", "Drive D set on index file MAIN.IDX for Paths 40 to 35 ", 0, 0},
      {"main /Q", "Drive  set on index file MAIN.IDX", 0, 0},
  };
  for (const Case& c : cases) {
    DrivRun run = drive(c.tail);
    EXPECT_EQ(kExitOk, run.status) << c.tail;
    EXPECT_EQ(std::string(c.result) + "\r\n", run.out) << c.tail;
    std::string expected(35, 'C');
    // The k >= 1 test makes a first of 0 mean no path is set.
    for (int k = c.first; k >= 1 && k <= c.last; ++k) expected[k - 1] = 'D';
    EXPECT_EQ(expected, run.letters) << c.tail;
  }
}

TEST(DrivTest, ErrorBlockForNoNameAndBadRanges) {
  const std::string block = crlf(
      {"VORLA-DRIV - No Index File Specified!", "",
       "Syntax: VORLA-DRIV indexname[.IDX]  DriveLetter  [/Q] [/R:Start-End]", "",
       "Where indexname[.IDX] is the name of the index file to set.", "",
       "DriveLetter is the Drive Letter to assign to all paths", "",
       "[/Q]            supresses the header info from the output.",
       "[/R:Start-End]  specifies the Starting and Ending Path numbers to change.",
       "                  Must include '-' and no spaces. Example /R:1-35", ""});
  // In order: no index name, an end below the start, no dash, and an empty range; each leaves
  // every letter as it was.
  for (const char* tail : {"/Q", "main d /q /r:5-3", "main d /q /r:10", "main d /q /r:"}) {
    DrivRun run = drive(tail);
    EXPECT_EQ(kExitUsage, run.status) << tail;
    EXPECT_EQ(block, run.out) << tail;
    EXPECT_EQ(std::string(35, 'C'), run.letters);
  }
}

TEST(DrivTest, NoWholePathAndMissingIndex) {
  // With no paths the range end is clamped to 0 and nothing is read or written.
  DrivRun none = drive("main d /q /r:1-5", 0);
  EXPECT_EQ("Drive D set on index file MAIN.IDX for Paths 1 to 0 \r\n", none.out);
  testing::MemoryHost m;
  EXPECT_EQ(kExitFailure, m.run(runDriv, "nothere d /q"));
  EXPECT_EQ("\"NOTHERE.IDX\" not found!\r\n", m.console.out);
}

TEST(DrivTest, ReadOnlyIndexIsAFailureReported) {
  testing::MemoryHost m;
  m.fs.addFile("MAIN.IDX", indexWithPaths(3));
  m.fs.setReadOnly("MAIN.IDX", true);
  EXPECT_EQ(kExitFailure, m.run(runDriv, "main d /q"));
  // The read-write open fails, so this is reported on the error stream as an open failure, not as
  // help.
  EXPECT_EQ("VORLA-DRIV: cannot open MAIN.IDX: Permission denied\n", m.console.err);
  EXPECT_EQ("", m.console.out);
}

TEST(DrivTest, AllPathsOfTheLargestTable) {
  testing::MemoryHost m;
  std::string bytes = indexWithPaths(kMaxPathCount);
  m.fs.addFile("MAIN.IDX", bytes);
  EXPECT_EQ(kExitOk, m.run(runDriv, "main z /q"));
  EXPECT_EQ(std::string(kMaxPathCount, 'Z'), lettersOf(m.fs.contents("MAIN.IDX")));
}

}  // namespace
}  // namespace vorla
