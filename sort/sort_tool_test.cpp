/*
 * Tests runSort on an in-memory host against a plain byte-wise sort of the 13-byte records that
 * follow the 128-byte header. The checks cover console output, exit codes, and whether every other
 * byte stays as it was. They also check that short or read-only indexes and failed writes or
 * renames leave the old file alone, with no temporary name left behind.
 */
#include "sort/sort_tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "tests/fixtures.h"

namespace vorla {
namespace {

using testing::crlf;
using testing::entry;

const std::vector<std::string> kPaths = {"C:\\FILES\\", "D:\\CD\\"};

// Runs the tool quietly on MAIN.IDX and returns the file's bytes afterwards; any exit other than
// kExitOk fails the test.
std::string sortedBytes(const std::string& index) {
  testing::MemoryHost m;
  m.fs.addFile("MAIN.IDX", index);
  EXPECT_EQ(kExitOk, m.run(runSort, "main /q"));
  return m.fs.contents("MAIN.IDX");
}

// The index with its records put in order by a plain sort of the 13-byte
// records and everything else left as it was.
std::string plainSort(std::string index) {
  // The count is the header's first two bytes, low first: bytes 100 and 0 give 100 records at
  // offsets 128, 141, 154 and on.
  uint32_t count = static_cast<uint8_t>(index[0]) | static_cast<uint8_t>(index[1]) << 8;
  std::vector<std::string> records;
  for (uint32_t k = 0; k < count; ++k) records.push_back(index.substr(128 + 13 * k, 13));
  // Compares bytes as unsigned, so a byte such as 0x80 sorts after every ASCII letter.
  std::sort(records.begin(), records.end(), [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) {
                                          return static_cast<uint8_t>(x) < static_cast<uint8_t>(y);
                                        });
  });
  for (uint32_t k = 0; k < count; ++k) index.replace(128 + 13 * k, 13, records[k]);
  return index;
}

TEST(SortTest, WholeOutputWithBannerAndQuiet) {
  std::vector<FileEntry> records;
  // Names run from F99 down to F0, all on path 0, so the order is fully reversed. 100 records at
  // 16 bytes each give the 1,600 shown.
  for (int k = 0; k < 100; ++k) records.push_back(entry("F" + std::to_string(99 - k), 0));
  std::string index = testing::buildIndex(records, kPaths);

  testing::MemoryHost m;
  m.fs.addFile("main.idx", index);
  EXPECT_EQ(kExitOk, m.run(runSort, "Main"));
  EXPECT_EQ(crlf({"", "Vorla-Sort Version 1.00   (12/01/92)",
                  "   Sort entries in a PCBoard 14.5(a) File Index",
                  "   Free software under the MIT licence; no warranty.",
                  "   Copyright (c) 2026 the vorla developers", "",
                  "Array Size:    1,600 Bytes.", "",
                  "There are 100 files stored in the file index:  MAIN.IDX", "",
                  "Reading File...  Sorting Index...  Writing File...  Done!"}),
            m.console.out);
  EXPECT_EQ("", m.console.err);
  EXPECT_EQ(plainSort(index), m.fs.contents("main.idx"));
  // Only the index remains, under its own lower-case name: the tool found it as "Main" and left no
  // temporary file.
  EXPECT_EQ((std::set<std::string>{"main.idx"}), m.fs.fileNames());

  testing::MemoryHost q;
  // An index with no records and no paths still runs and is written back byte for byte.
  q.fs.addFile("MAIN.IDX", testing::buildIndex({}, {}));
  EXPECT_EQ(kExitOk, q.run(runSort, "/q main"));
  EXPECT_EQ(crlf({"Array Size:        0 Bytes.", "",
                  "Reading File...  Sorting Index...  Writing File...  Done!"}),
            q.console.out);
  EXPECT_EQ(testing::buildIndex({}, {}), q.fs.contents("MAIN.IDX"));
}

TEST(SortTest, RecordOrderAndUntouchedBytes) {
  // The expected orders follow the unsigned byte compare. Path 256, stored low byte first as 0
  // then 1, therefore comes before path 1.
  struct Case {
    const char* what;
    std::vector<FileEntry> records;
    std::vector<FileEntry> sorted;
  } cases[] = {
      {"one record", {entry("A.ZIP", 1)}, {entry("A.ZIP", 1)}},
      {"path 256 before path 1",
       {entry("A.ZIP", 1), entry("A.ZIP", 256)},
       {entry("A.ZIP", 256), entry("A.ZIP", 1)}},
      {"identical records stay",
       {entry("B.ZIP", 0), entry("A.ZIP", 1), entry("B.ZIP", 0)},
       {entry("A.ZIP", 1), entry("B.ZIP", 0), entry("B.ZIP", 0)}},
      {"names, then extensions",
       {entry("AB.ZIP", 0), entry("A.ZIP", 0), entry("A.ARJ", 0), entry("_Z", 0), entry("1A", 0)},
       {entry("1A", 0), entry("A.ARJ", 0), entry("A.ZIP", 0), entry("AB.ZIP", 0), entry("_Z", 0)}},
  };
  for (const Case& c : cases) {
    // Stray header bytes, a wrong letter start and bytes after the last
    // path all stay as they were.
    std::string before = testing::buildIndex(c.records, kPaths) + "tail";
    // Byte 2 is set to 7 and byte 100 to 'x'. The expected file takes its whole 128-byte header
    // from before, so the tool must copy the header exactly as read.
    before[2] = 7;
    before[100] = 'x';
    std::string expected = testing::buildIndex(c.sorted, kPaths) + "tail";
    expected.replace(0, 128, before.substr(0, 128));
    EXPECT_EQ(expected, sortedBytes(before)) << c.what;
  }
}

TEST(SortTest, RandomIndexesSortLikeAPlainSortAndStaySorted) {
  std::mt19937 random(1992);
  for (int round = 0; round < 40; ++round) {
    // Each round has up to 299 records, up to four paths and up to 63 trailing bytes.
    std::vector<FileEntry> records(random() % 300);
    for (FileEntry& r : records) {
      // Few distinct bytes, so that equal names and paths are common.
      for (uint8_t& b : r.name) b = static_cast<uint8_t>("@AZ_\x80 "[random() % 6]);
      // A third of the path numbers are full random values cut to 16 bits and the rest are 0 to 3,
      // so both small and large numbers appear.
      r.pathNumber = static_cast<uint16_t>(random() % 3 == 0 ? random() : random() % 4);
    }
    std::vector<std::string> paths(random() % 5, "C:\\P\\");
    std::string index = testing::buildIndex(records, paths) + std::string(random() % 64, '\x1a');
    std::string once = sortedBytes(index);
    EXPECT_EQ(plainSort(index), once) << round;
    // Sorting the sorted output again must change nothing.
    EXPECT_EQ(once, sortedBytes(once)) << round;
  }
}

TEST(SortTest, HelpAndNotFound) {
  testing::MemoryHost m;
  // A switch without an index name shows the help and exits with kExitUsage.
  EXPECT_EQ(kExitUsage, m.run(runSort, "/Q"));
  EXPECT_EQ(crlf({"VORLA-SORT - No Index File Specified!", "",
                  "Syntax: VORLA-SORT indexname[.IDX]  [/Q]", "",
                  "Where indexname[.IDX] is the name of the index file to sort.", "",
                  "[/Q] supresses the header info from the output."}),
            m.console.out);
  testing::MemoryHost n;
  EXPECT_EQ(kExitFailure, n.run(runSort, "c:\\pcb\\main.bak /q"));
  EXPECT_EQ("\"C:\\PCB\\MAIN.IDX\" not found!\r\n", n.console.out);
}

TEST(SortTest, ShortFilesAreRefusedUnchanged) {
  std::string whole = testing::buildIndex(
      {entry("B.ZIP", 0), entry("A.ZIP", 1), entry("C.ZIP", 0)}, kPaths);
  // Cuts the three-record index at every length from 0 up to one byte short of whole.
  for (size_t length = 0; length < whole.size(); ++length) {
    testing::MemoryHost m;
    std::string cut = whole.substr(0, length);
    m.fs.addFile("MAIN.IDX", cut);
    int status = m.run(runSort, "main /q");
    // 128 + 3 * 13 = 167 bytes hold the header and all three records. From there on only the path
    // table is cut, and the sort still succeeds.
    if (length >= 128 + 3 * 13) {
      // Only the path table is short: the records are all there.
      EXPECT_EQ(kExitOk, status) << length;
      EXPECT_EQ(plainSort(cut), m.fs.contents("MAIN.IDX")) << length;
      continue;
    }
    EXPECT_EQ(kExitFailure, status) << length;
    // Below 167 bytes the file stays as it was and no temporary file is left.
    EXPECT_EQ(cut, m.fs.contents("MAIN.IDX")) << length;
    EXPECT_EQ(1u, m.fs.fileNames().size()) << length;
    // The merger's words: how many records a short file holds nobody can
    // tell, since its path table may be cut as well.
    EXPECT_EQ("", m.console.out) << length;
    if (length < 128)
      EXPECT_EQ("VORLA-SORT: cannot sort MAIN.IDX: it is too short to be an index file\n",
                m.console.err);
    else
      EXPECT_EQ("VORLA-SORT: cannot sort MAIN.IDX: its header counts 3 files, more than the "
                "file holds\n",
                m.console.err);
  }
}

TEST(SortTest, FailedWritesLeaveTheOldIndex) {
  std::vector<FileEntry> records;
  // 9000 records give 9000 * 16 = 144,000 as the array size. Names repeat every 977 records and
  // paths cycle 0 to 2.
  for (int k = 0; k < 9000; ++k) records.push_back(entry("F" + std::to_string(k % 977), k % 3));
  const std::string index = testing::buildIndex(records, kPaths);
  const std::string progress = "Reading File...  Sorting Index...  Writing File...\r\n";
  struct Case {
    const char* what;
    int64_t failWritesAfter;
    bool failRenames;
    const char* err;
  } cases[] = {
      {"full disk at once", 0, false, "VORLA-SORT: cannot write MAIN.IDX: No space left on device\n"},
      {"full disk midway", 70000, false, "VORLA-SORT: cannot write MAIN.IDX: No space left on device\n"},
      {"full disk at the tail", 128 + 9000 * 13 + 10, false,
       "VORLA-SORT: cannot write MAIN.IDX: No space left on device\n"},
      {"rename fails", -1, true, "VORLA-SORT: cannot write MAIN.IDX: Input/output error\n"},
  };
  // failWritesAfter counts bytes, so the third case fails 10 bytes into the path table, after
  // every record is written. -1 leaves writes alone and only the rename fails, and each case must
  // keep the old index with no other file.
  for (const Case& c : cases) {
    testing::MemoryHost m;
    m.fs.addFile("MAIN.IDX", index);
    m.fs.failWritesAfter = c.failWritesAfter;
    m.fs.failRenames = c.failRenames;
    EXPECT_EQ(kExitFailure, m.run(runSort, "main /q")) << c.what;
    EXPECT_EQ(crlf({"Array Size:  144,000 Bytes.", ""}) + progress, m.console.out) << c.what;
    EXPECT_EQ(c.err, m.console.err) << c.what;
    EXPECT_EQ(index, m.fs.contents("MAIN.IDX")) << c.what;
    EXPECT_EQ((std::set<std::string>{"MAIN.IDX"}), m.fs.fileNames()) << c.what;
  }

  testing::MemoryHost r;
  r.fs.addFile("MAIN.IDX", index);
  // A read-only index is refused at open, before the array size is printed.
  r.fs.setReadOnly("MAIN.IDX", true);
  EXPECT_EQ(kExitFailure, r.run(runSort, "main /q"));
  EXPECT_EQ("", r.console.out);
  EXPECT_EQ("VORLA-SORT: cannot open MAIN.IDX: Permission denied\n", r.console.err);
  EXPECT_EQ(index, r.fs.contents("MAIN.IDX"));
}

TEST(SortTest, LargestIndex) {
  std::vector<FileEntry> records;
  for (uint32_t k = 0; k < kMaxFileCount; ++k)
    records.push_back(entry("Z" + std::to_string(kMaxFileCount - k), static_cast<uint16_t>(k % 32768)));
  // kMaxFileCount records, which the output counts as 65,535, spread over 32768 paths. The names
  // count down, so the input starts in reverse order.
  std::string index = testing::buildIndex(records, std::vector<std::string>(32768, "C:\\X\\"));
  testing::MemoryHost m;
  m.fs.addFile("MAIN.IDX", index);
  EXPECT_EQ(kExitOk, m.run(runSort, "main"));
  // A field of eight cannot hold 1,048,560: it shows its last seven.
  EXPECT_NE(std::string::npos, m.console.out.find("Array Size: %048,560 Bytes.\r\n\r\n"
                                                  "There are 65,535 files stored"));
  EXPECT_EQ(plainSort(index), m.fs.contents("MAIN.IDX"));
}

}  // namespace
}  // namespace vorla
