/*
 * Checks the refusal text that checkWholeIndex gives for an index, and the length and letter-start
 * predicates it rests on. Each case builds an IndexInfo the way reading one would, with bounds and
 * path count derived from the length and count, so a case states only a length, a count and letter
 * starts. An empty expected text means no failure.
 */
#include "core/index_check.h"

#include <gtest/gtest.h>

namespace vorla {
namespace {

// Only the fields the checks read are filled; bounds and pathCount come from the same helpers the
// reader uses, so a case cannot contradict itself.
IndexInfo infoOf(uint64_t length, uint16_t count, std::array<uint16_t, kLetterCount> starts) {
  IndexInfo info;
  info.fileLength = length;
  info.header.count = count;
  info.header.letterStarts = starts;
  info.bounds = makeLetterBounds(info.header);
  info.pathCount = pathCountFor(length, count);
  return info;
}

// The first damage found, in the words of the refusal.
TEST(HeaderCheckTest, RefusalOfAWholeIndex) {
  std::array<uint16_t, kLetterCount> ordered{}, decreasing{};
  ordered.fill(2);
  decreasing.fill(2);
  // C's start drops to 1, below B's 2, so only the letter-start check sees it; with that check
  // skipped, the 13 record bytes hold 1 of 2 records and the short-count refusal shows instead.
  decreasing[3] = 1;
  const std::string refused = "cannot merge A.IDX: ";
  struct Case {
    IndexInfo info;
    LetterStarts starts;
    std::string text;  // empty: none
  } cases[] = {
      {infoOf(128 + 26, 2, ordered), LetterStarts::kInOrder, ""},
      {infoOf(128 + 26 + 64, 2, ordered), LetterStarts::kInOrder, ""},
      {infoOf(127, 0, {}), LetterStarts::kInOrder, refused + "it is too short to be an index file"},
      {infoOf(128, 0, {}), LetterStarts::kInOrder, ""},
      {infoOf(128 + 13, 2, decreasing), LetterStarts::kInOrder,
       refused + "its letter starts are out of order"},
      {infoOf(128 + 13, 2, decreasing), LetterStarts::kAnyOrder,
       refused + "its header counts 2 files, more than the file holds"},
      {infoOf(128 + 25, 2, ordered), LetterStarts::kAnyOrder,
       refused + "its header counts 2 files, more than the file holds"},
      {infoOf(128 + 26, 2, {3}), LetterStarts::kInOrder,
       refused + "its letter starts are out of order"},  // A beyond the count
      {infoOf(128 + 26, 2, {3}), LetterStarts::kAnyOrder, ""},
      {infoOf(128, 65535, {}), LetterStarts::kAnyOrder,
       refused + "its header counts 65,535 files, more than the file holds"},
  };
  for (const Case& c : cases) {
    Failure f = checkWholeIndex(c.info, "A.IDX", "merge", c.starts);
    // The file length names the failing case; the 65535 case expects the count printed as 65,535.
    EXPECT_EQ(c.text, f.failed() ? f.text() : "") << c.info.fileLength;
  }
  EXPECT_EQ("cannot merge B.IDX: its letter starts do not match its records",
            misplacedRecords("B.IDX", "merge").text());
}

TEST(HeaderCheckTest, LetterStartsAndLengths) {
  std::array<uint16_t, kLetterCount> starts{};
  starts.fill(5);
  starts[2] = 3;   // C below B
  starts[25] = 9;  // Z beyond the count of 6
  // Bounds run 0, the 26 starts, then the count 6, and index i names bounds[i]: at 3, C's 3 lies
  // below B's 5; at 26, Z's 9 passes the count.
  LetterBounds b = makeLetterBounds({6, starts});
  EXPECT_EQ(LetterStartFault::kNone, letterStartFault(b, 1));
  EXPECT_EQ(LetterStartFault::kDecreasing, letterStartFault(b, 3));
  EXPECT_EQ(LetterStartFault::kNone, letterStartFault(b, 4));  // rises again from C
  EXPECT_EQ(LetterStartFault::kBeyondCount, letterStartFault(b, 26));
  EXPECT_FALSE(letterStartsInOrder(b));
  starts.fill(5);
  EXPECT_TRUE(letterStartsInOrder(makeLetterBounds({6, starts})));
  EXPECT_TRUE(letterStartsInOrder(makeLetterBounds({5, starts})));
  EXPECT_FALSE(letterStartsInOrder(makeLetterBounds({4, starts})));

  // 2 records: 154 bytes; each path 64 more.
  for (uint64_t length : {uint64_t{0}, uint64_t{127}}) EXPECT_TRUE(tooShortForHeader(length));
  EXPECT_FALSE(tooShortForHeader(128));
  // 153 bytes leave 25 after the 128-byte header: one whole 13-byte record of the two counted.
  EXPECT_TRUE(shortOfRecords(153, 2));
  EXPECT_FALSE(shortOfRecords(154, 2));
  EXPECT_FALSE(shortOfRecords(128, 0));
  EXPECT_EQ(1u, recordsInFile(153, 2));
  EXPECT_EQ(2u, recordsInFile(1000, 2));
  EXPECT_FALSE(wholePathTable(153, 2));
  EXPECT_TRUE(wholePathTable(154, 2));
  // The bytes after the records must be whole 64-byte paths; 63 extra bytes are a partial one.
  EXPECT_FALSE(wholePathTable(154 + 63, 2));
  EXPECT_TRUE(wholePathTable(154 + 128, 2));
}

}  // namespace
}  // namespace vorla
