/*
 * Checks the summary block in every form against exact console text, and the group sizes of a
 * small sorted index, including negative ones. It also checks the entry line with and without a
 * prefix, and the number zone for every file number up to kMaxFileCount against trimmedCount.
 */
#include "core/summary.h"

#include <gtest/gtest.h>

#include "core/console_format.h"
#include "tests/fixtures.h"

namespace vorla {
namespace {

using testing::crlf;
using testing::entry;

// The breakdown of an index whose letter bounds are all zero: 27 groups from "<A" to "Z+", each of
// size 0.
const std::string kZeroBreakdown = crlf({
    "An alphabetical breakdown is as follows:",
    "<A:     0      A:     0      B:     0      C:     0      D:     0      E:     0",
    " F:     0      G:     0      H:     0      I:     0      J:     0      K:     0",
    " L:     0      M:     0      N:     0      O:     0      P:     0      Q:     0",
    " R:     0      S:     0      T:     0      U:     0      V:     0      W:     0",
    " X:     0      Y:     0     Z+:     0     ",
    ""});

// Reads bytes as the in-memory file "/x.idx" and names the slot X.IDX, as the files line shows it,
// then returns everything printed. A failed read is reported, but the block is still printed.
std::string summaryOf(const std::string& bytes, SummaryForm form,
                      const std::string& mask = {}) {
  testing::MemoryHost m;
  m.fs.addFile("/x.idx", bytes);
  SystemError err;
  auto file = m.fs.open("/x.idx", OpenMode::kRead, &err);
  IndexSlot slot;
  slot.fileName = "X.IDX";
  EXPECT_TRUE(readIndexSlot(*file, &slot, &err));
  printSummaryBlock(m.host, slot, form, mask);
  return m.console.out;
}

TEST(SummaryTest, EmptyIndexInEveryForm) {
  // 128 zero bytes read as an index with no files, no paths and all-zero bounds.
  std::string empty(128, '\0');
  EXPECT_EQ(crlf({"There are 0 files stored in the file index:  X.IDX",
                  "There are 0 paths.", ""}) + kZeroBreakdown,
            summaryOf(empty, SummaryForm::kFull));
  EXPECT_EQ(crlf({"There are 0 files stored in the file index:  X.IDX",
                  "There are 0 paths.      SearchMask:  ????????.???", ""}) +
                kZeroBreakdown,
            summaryOf(empty, SummaryForm::kWithSearchMask, "????????.???"));
  EXPECT_EQ(crlf({"There are 0 files stored in the file index:  X.IDX", ""}),
            summaryOf(empty, SummaryForm::kFilesOnly));
  // kNone prints nothing at all, not even a line end.
  EXPECT_EQ("", summaryOf(empty, SummaryForm::kNone));
}

TEST(SummaryTest, GroupSizesAndNegativeGroups) {
  // By the expected counts, "1.A" falls in the "<A" group, "A.A" and "A.B" in A, and "_.A" in Z+.
  std::string bytes = testing::buildSortedIndex(
      {entry("1.A", 0), entry("A.A", 0), entry("A.B", 0), entry("_.A", 0)},
      {"C:\\"});
  std::string out = summaryOf(bytes, SummaryForm::kFull);
  EXPECT_NE(std::string::npos, out.find("There are 4 files"));
  EXPECT_NE(std::string::npos, out.find("There are 1 paths."));
  EXPECT_NE(std::string::npos, out.find("<A:     1      A:     2      B:     0"));
  EXPECT_NE(std::string::npos, out.find("Z+:     1     \r\n\r\n"));
  // Letter starts that decrease show as negative group sizes.
  bytes[2 + 2 * 1] = 9;  // B starts at 9, C at 3: A holds 8, B -6
  out = summaryOf(bytes, SummaryForm::kFull);
  EXPECT_NE(std::string::npos, out.find(" A:     8      B:    -6"));
}

TEST(EntryLineTest, WithAndWithoutPrefix) {
  testing::MemoryHost m;
  PathEntry path = pathEntryFrom("C:\\FILES\\");
  printEntryLine(m.host, 7, testing::packName("FOO.TXT"), &path);
  // A null path leaves nothing after "in path ", and 65535 takes its comma.
  printEntryLine(m.host, 65535, testing::packName("A"), nullptr, "MAIN.IDX");
  // The 16-character prefix is cut to its first 12.
  printEntryLine(m.host, 12, testing::packName("A"), &path, "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(crlf({"File # 7      is FOO     .TXT in path C:\\FILES\\",
                  "MAIN.IDX    : File # 65,535 is A       .    in path ",
                  "ABCDEFGHIJKL: File # 12     is A       .    in path C:\\FILES\\"}),
            m.console.out);
}

TEST(EntryLineTest, NumbersFillTheirSevenColumns) {
  // Each zone is seven columns: the number left-aligned, blanks after. The last two cases, from
  // 100000 up, take putCount6's fallback to the general formatter.
  const std::pair<uint32_t, const char*> cases[] = {
      {0, "0      "},      {9, "9      "},      {10, "10     "},
      {999, "999    "},    {1000, "1,000  "},   {10203, "10,203 "},
      {99999, "99,999 "},  {100000, "%0,000 "}, {4294967295u, "%7,295 "}};
  for (const auto& [number, column] : cases) {
    std::string line;
    appendEntryLine(line, number, testing::packName("A.B"), "C:\\");
    EXPECT_EQ(std::string("File # ") + column + "is A       .B   in path C:\\",
              line);
  }
  // Every number a record can have, against the zoned count as printed.
  char line[kEntryLineFixedSize + kPathEntrySize];
  // With no prefix, bytes 7 to 13 are the zone after "File # ". Each is compared with trimmedCount
  // padded to seven, and the number is streamed on failure.
  for (uint32_t number = 0; number <= kMaxFileCount; ++number) {
    std::string column = trimmedCount(number, 6);
    column.resize(7, ' ');
    putEntryLine(line, number, testing::packName("A.B"), "");
    ASSERT_EQ(column, std::string(line + 7, 7)) << number;
  }
}

}  // namespace
}  // namespace vorla
