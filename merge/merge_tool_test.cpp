/*
 * Drives runMerg through an in-memory host and checks its console text, its exit status, the bytes
 * of the merged index and the set of files left behind. Inputs come from the fixtures' index
 * builders, so each expected result is itself an index built from the combined record and path
 * lists. The cases cover the printed summaries, output naming, agreement with one sorted index on
 * random inputs, damaged or oversized inputs, the overwrite question with the disk space check,
 * and writes or renames that fail. After any failure, only the files present before the run may
 * remain.
 */
#include "merge/merge_tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "tests/fixtures.h"

namespace vorla {
namespace {

using testing::crlf;
using testing::entry;

// Printed by every run that gets as far as merging, even under /Q. A run stopped inside a group
// prints only up to that group's letter, as the "<A" of the damaged-input cases shows.
const std::string kProgress = "<ABCDEFGHIJKLMNOPQRSTUVWXYZ+\r\n";

std::string indexA() {
  return testing::buildSortedIndex(
      {entry("README.TXT", 0), entry("DOOM.ZIP", 1), entry("ARJ.EXE", 0)},
      {"C:\\FILES\\", "C:\\GAMES\\"});
}
// Shares the name ARJ.EXE with indexA, so the merge must keep both copies.
std::string indexB() {
  return testing::buildSortedIndex({entry("ZIP.EXE", 0), entry("ARJ.EXE", 0)}, {"D:\\CD\\"});
}
// The per-letter table printed after each summary. Only groups A, D, R and Z+ take values, because
// the small indexes here hold nothing else.
std::string breakdown(const std::string& a, const std::string& d, const std::string& r,
                      const std::string& z) {
  return crlf({"An alphabetical breakdown is as follows:",
               "<A:     0      A:     " + a + "      B:     0      C:     0      D:     " + d +
                   "      E:     0",
               " F:     0      G:     0      H:     0      I:     0      J:     0      K:     0",
               " L:     0      M:     0      N:     0      O:     0      P:     0      Q:     0",
               " R:     " + r + "      S:     0      T:     0      U:     0      V:     0      W:     0",
               " X:     0      Y:     0     Z+:     " + z + "     ",
               ""});
}

// The two names are given around /L and in mixed case: a.idx and B.IDX are still found, the
// summaries show upper-case names, and the output takes the default name COMMON.IDX.
TEST(MergeTest, WholeOutputWithSummariesAndListing) {
  testing::MemoryHost m;
  m.fs.addFile("a.idx", indexA());
  m.fs.addFile("B.IDX", indexB());
  EXPECT_EQ(kExitOk, m.run(runMerg, "a /l b"));
  // The totals add up: 3 + 2 = 5 files and 2 + 1 = 3 paths. Group A's 1 + 1 = 2 is the two ARJ.EXE
  // records.
  EXPECT_EQ(crlf({"", "Vorla-Merg Version 1.00   (12/01/92)",
                  "   Combine two PCBoard 14.5(a) File Indexes into one",
                  "   Free software under the MIT licence; no warranty.",
                  "   Copyright (c) 2026 the vorla developers", "",
                  "There are 3 files stored in the file index:  A.IDX",
                  "There are 2 paths.", ""}) +
                breakdown("1", "1", "1", "0") +
                crlf({"There are 2 files stored in the file index:  B.IDX",
                      "There are 1 paths.", ""}) +
                breakdown("1", "0", "0", "1") + kProgress +
                crlf({"There are 5 files stored in the file index:  COMMON.IDX",
                      "There are 3 paths.", ""}) +
                breakdown("2", "1", "1", "1"),
            m.console.out);
  EXPECT_EQ("", m.console.err);
  // B's records point at its path 0, D:\CD\, which becomes path 2 once it follows A's two paths.
  // Of the two equal names, input 1's ARJ.EXE comes first.
  EXPECT_EQ(testing::buildIndex({entry("ARJ.EXE", 0), entry("ARJ.EXE", 2), entry("DOOM.ZIP", 1),
                                 entry("README.TXT", 0), entry("ZIP.EXE", 2)},
                                {"C:\\FILES\\", "C:\\GAMES\\", "D:\\CD\\"}),
            m.fs.contents("COMMON.IDX"));
  // Exactly three names, so no temporary file is left beside the output.
  EXPECT_EQ((std::set<std::string>{"a.idx", "B.IDX", "COMMON.IDX"}), m.fs.fileNames());
}

// Switches may come first or last and in either case, and a third name picks the output. Any
// extension given is replaced by .IDX in upper case, and a folder part is kept.
TEST(MergeTest, QuietRunsAndOutputNames) {
  struct Case {
    const char* tail;
    const char* output;
    std::string out;
  } cases[] = {
      {"a b /q", "COMMON.IDX", kProgress},
      {"/L a b /Q", "COMMON.IDX", kProgress},
      {"a b c /q", "C.IDX", kProgress},
      {"a.bak b.x sub\\New.Old /q", "sub/NEW.IDX", kProgress},
  };
  for (const Case& c : cases) {
    testing::MemoryHost m;
    m.fs.addFile("A.IDX", indexA());
    m.fs.addFile("B.IDX", indexB());
    m.fs.addDirectory("sub");
    EXPECT_EQ(kExitOk, m.run(runMerg, c.tail)) << c.tail;
    EXPECT_EQ(c.out, m.console.out) << c.tail;
    // Three files: both inputs and the output, with nothing stray.
    EXPECT_EQ(3u, m.fs.fileNames().size()) << c.tail;
    EXPECT_TRUE(m.fs.exists(c.output)) << c.tail;
  }
}

// Merging equals sorting both record lists together, input 2's path
// numbers raised by input 1's path count, with both path tables.
TEST(MergeTest, RandomIndexesMergeLikeOneSortedIndex) {
  // A fixed seed, so a failing round repeats exactly.
  std::mt19937 random(1292);
  auto randomIndex = [&](std::vector<FileEntry>* records, std::vector<std::string>* paths) {
    records->resize(random() % 200);
    paths->assign(random() % 6, "");
    for (std::string& p : *paths) p = "C:\\P" + std::to_string(random() % 100) + "\\";
    for (FileEntry& r : *records) {
      // Names are drawn from a small fixed set of characters, so equal names and shared first
      // letters come up often.
      for (uint8_t& b : r.name) b = static_cast<uint8_t>("1@AMZ_\xe1 "[random() % 8]);
      // Path numbers up to 299 may exceed the path table, and the expected output passes them
      // through shifted, unchecked.
      r.pathNumber = static_cast<uint16_t>(random() % 300);
    }
    return testing::buildSortedIndex(*records, *paths);
  };
  for (int round = 0; round < 30; ++round) {
    std::vector<FileEntry> r1, r2;
    std::vector<std::string> p1, p2;
    std::string a = randomIndex(&r1, &p1), b = randomIndex(&r2, &p2);
    if (round % 5 == 0) {  // an empty second input
      r2.clear();
      p2.clear();
      // An index with no records and no paths.
      b = testing::buildIndex({}, {});
    }
    std::vector<FileEntry> all = r1;
    for (FileEntry r : r2) {
      // Example: with 3 paths in input 1, a record of input 2 at path 5 is expected at path 8.
      r.pathNumber = static_cast<uint16_t>(r.pathNumber + p1.size());
      all.push_back(r);
    }
    std::vector<std::string> paths = p1;
    paths.insert(paths.end(), p2.begin(), p2.end());

    testing::MemoryHost m;
    m.fs.addFile("A.IDX", a + std::string(round % 64, 'x'));  // stray bytes are dropped
    m.fs.addFile("B.IDX", b);
    EXPECT_EQ(kExitOk, m.run(runMerg, "a b c /q")) << round;
    std::string merged = m.fs.contents("C.IDX");
    EXPECT_EQ(testing::buildSortedIndex(all, paths), merged) << round;
    if (round % 5 == 0) {
      // With nothing to add, shifting by zero and appending no paths leaves input 1 unchanged byte
      // for byte, stray tail dropped.
      EXPECT_EQ(a, merged) << round;
    }
    // Header words 0 to 26, the file count and the 26 letter starts, are each the sum of the
    // inputs' words modulo 65,536. For example, counts of 3 and 2 give 5.
    for (int word = 0; word < 27; ++word) {
      auto at = [&](const std::string& s) {
        return static_cast<uint8_t>(s[2 * word]) | static_cast<uint8_t>(s[2 * word + 1]) << 8;
      };
      EXPECT_EQ((at(a) + at(b)) & 0xffff, at(merged)) << round << " word " << word;
    }
  }
}

TEST(MergeTest, GroupsOutOfOrderComeOutSorted) {
  // Each letter group holds the right records in no order, and path
  // numbers of every size, so that raising them wraps around.
  std::mt19937 random(1492);
  auto groupedIndex = [&](std::vector<FileEntry>* records, int pathCount) {
    records->resize(50 + random() % 3000);
    for (FileEntry& r : *records) {
      for (uint8_t& b : r.name) b = static_cast<uint8_t>("1@AMZ_\xe1 "[random() % 8]);
      // Any 16-bit value, so raising it by the path count wraps: 65,535 + 2 gives 1, and the
      // expected list holds the wrapped value.
      r.pathNumber = static_cast<uint16_t>(random());
    }
    // A stable sort by group only, so records keep a random order within each group and the merge
    // must sort inside every group itself.
    std::stable_sort(records->begin(), records->end(), [](const FileEntry& x, const FileEntry& y) {
      return letterIndex(x.name[0]) < letterIndex(y.name[0]);
    });
    // All paths are alike, since only their count matters here.
    return testing::buildIndex(*records, std::vector<std::string>(pathCount, "C:\\P\\"));
  };
  for (int round = 0; round < 6; ++round) {
    std::vector<FileEntry> r1, r2;
    int p1 = static_cast<int>(random() % 40), p2 = static_cast<int>(random() % 40);
    std::string a = groupedIndex(&r1, p1), b = groupedIndex(&r2, p2);
    std::vector<FileEntry> all = r1;
    for (FileEntry r : r2) {
      r.pathNumber = static_cast<uint16_t>(r.pathNumber + p1);
      all.push_back(r);
    }
    testing::MemoryHost m;
    m.fs.addFile("A.IDX", a);
    m.fs.addFile("B.IDX", b);
    EXPECT_EQ(kExitOk, m.run(runMerg, "a b c /q")) << round;
    EXPECT_EQ(testing::buildSortedIndex(all, std::vector<std::string>(p1 + p2, "C:\\P\\")),
              m.fs.contents("C.IDX"))
        << round;
  }
}

// An index merged with itself keeps every record twice, with the second copy's path numbers raised
// by 2 and the path table repeated.
TEST(MergeTest, AnIndexWithItselfAndWithAnEmptyOne) {
  testing::MemoryHost m;
  m.fs.addFile("A.IDX", indexA());
  m.fs.addFile("E.IDX", testing::buildIndex({}, {}));
  EXPECT_EQ(kExitOk, m.run(runMerg, "a a twice /q"));
  EXPECT_EQ(testing::buildSortedIndex(
                {entry("README.TXT", 0), entry("DOOM.ZIP", 1), entry("ARJ.EXE", 0),
                 entry("README.TXT", 2), entry("DOOM.ZIP", 3), entry("ARJ.EXE", 2)},
                {"C:\\FILES\\", "C:\\GAMES\\", "C:\\FILES\\", "C:\\GAMES\\"}),
            m.fs.contents("TWICE.IDX"));
  // An empty first input adds nothing and shifts nothing, so the output equals the second input.
  EXPECT_EQ(kExitOk, m.run(runMerg, "e a same /q"));
  EXPECT_EQ(indexA(), m.fs.contents("SAME.IDX"));
}

TEST(MergeTest, HelpNotFoundAndOutputThatIsAnInput) {
  const std::string help = crlf(
      {"VORLA-MERG - No Index File Specified!", "",
       "Syntax: VORLA-MERG indexname1[.IDX]  indexname2[.IDX]  [indexname3[.IDX]]",
       "[/Q]  [/L]", "",
       "Where indexname1[.IDX] and indexname2[.IDX] are the names of the index ",
       " files to merge.", "",
       "Where [indexname3[.IDX]] is the name of the index file to be created.",
       " this is optional, if omitted COMMON.IDX will be used", "",
       "Note: The .IDX extension is optional. Do not include the '[' or ']'.", "",
       "[/Q] supresses the header info from the output.", "",
       "[/L] List the header info for the output file after creating it.", ""});
  // Error lines end in LF alone, unlike the CRLF console output.
  const std::string inputs = ": it is one of the inputs\n";
  struct Case {
    const char* tail;
    int status;
    std::string out, err;
  } cases[] = {
      {"/q /l", kExitUsage, help, ""},
      {"a /q", kExitFailure, "\".IDX\" not found!\r\n", ""},
      {"x b /q", kExitFailure, "\"X.IDX\" not found!\r\n", ""},
      {"a x /q", kExitFailure, "\"X.IDX\" not found!\r\n", ""},
      {"a b a /q", kExitFailure, "", "VORLA-MERG: cannot create A.IDX" + inputs},
      {"a b ./sub/../b.bak /q", kExitFailure, "",
       "VORLA-MERG: cannot create ./SUB/../B.IDX" + inputs},
      {"common b /q", kExitFailure, "", "VORLA-MERG: cannot create COMMON.IDX" + inputs},
  };
  for (const Case& c : cases) {
    // The keys "yy" would accept any overwrite question, yet no case prints one: an output that
    // names an input is refused before that.
    testing::MemoryHost m({}, "yy");
    m.fs.addFile("A.IDX", indexA());
    m.fs.addFile("b.idx", indexB());
    m.fs.addFile("common.idx", indexA());
    m.fs.addDirectory("sub");
    // A lone name leaves the second one empty, reported as ".IDX". Names match the disk ignoring
    // case, so ./sub/../b.bak and common name the same files as b.idx and common.idx.
    EXPECT_EQ(c.status, m.run(runMerg, c.tail)) << c.tail;
    EXPECT_EQ(c.out, m.console.out) << c.tail;
    EXPECT_EQ(c.err, m.console.err) << c.tail;
    // Every refusal leaves the three files as they were, byte for byte.
    EXPECT_EQ((std::set<std::string>{"A.IDX", "b.idx", "common.idx"}), m.fs.fileNames()) << c.tail;
    EXPECT_EQ(indexA(), m.fs.contents("A.IDX"));
    EXPECT_EQ(indexB(), m.fs.contents("b.idx"));
    EXPECT_EQ(indexA(), m.fs.contents("common.idx"));
  }
}

TEST(MergeTest, OverwriteQuestionAndDiskSpace) {
  const std::string question = "\"C.IDX\" exists!  Overwrite it (Y/N) ? ";
  // The output holds one 128-byte header, so its size is the two inputs' sizes less one header.
  // The check needs exactly that much free space and gives no credit for the old C.IDX it would
  // replace.
  const uint64_t required = indexA().size() + indexB().size() - 128;
  struct Case {
    const char* keys;
    uint64_t freeBytes;
    int status;
    std::string out;
    bool oldKept, newMade;
  } cases[] = {
      {"\r\x1bxn", 1 << 20, kExitOk, question + "N\r\n", true, false},
      {"", 1 << 20, kExitOk, question + "N\r\n", true, false},
      {"Y", required, kExitOk, question + "Y\r\n" + kProgress, false, true},
      // Y only marks the old output: the space check's refusal keeps it.
      {"y", required - 1, kExitFailure,
       question + "Y\r\n" +
           crlf({"Not enough Disk Space to create C.IDX!",
                 "     " + std::to_string(required) + " required,     " +
                     std::to_string(required - 1) + " free."}),
       true, false},
  };
  // Neither the first key script nor end of input yields Y. Both echo N, exit with success and
  // keep the old file.
  for (const Case& c : cases) {
    testing::MemoryHost m({}, c.keys);
    m.fs.addFile("A.IDX", indexA());
    m.fs.addFile("B.IDX", indexB());
    m.fs.addFile("C.IDX", "old");
    m.fs.freeBytes = c.freeBytes;
    EXPECT_EQ(c.status, m.run(runMerg, "a b c /q")) << c.keys;
    EXPECT_EQ(c.out, m.console.out) << c.keys;
    // Either the old file or the new one stands under C.IDX, and never neither.
    EXPECT_EQ(c.oldKept || c.newMade, m.fs.exists("C.IDX")) << c.keys;
    if (c.oldKept) {
      EXPECT_EQ("old", m.fs.contents("C.IDX")) << c.keys;
    }
    if (c.newMade) {
      // The new file is exactly the size the space check required.
      EXPECT_EQ(required, m.fs.contents("C.IDX").size()) << c.keys;
    }
    EXPECT_EQ(c.newMade || c.oldKept ? 3u : 2u, m.fs.fileNames().size()) << c.keys;
  }
}

// Header bytes 0 and 1 are the count, 2 + 2 * (i - 1) the start of letter i.
std::string withWord(std::string index, int offset, uint16_t value) {
  // Little-endian: the low byte comes first.
  index[offset] = static_cast<char>(value & 0xff);
  index[offset + 1] = static_cast<char>(value >> 8);
  return index;
}

TEST(MergeTest, DamagedInputsAndLimitsAreRefused) {
  std::vector<FileEntry> manyB;
  for (int k = 0; k < 20000; ++k) manyB.push_back(entry("B" + std::to_string(k), 0));
  std::vector<FileEntry> manyC;
  for (int k = 0; k < 40000; ++k) manyC.push_back(entry("C" + std::to_string(k), 0));
  // 20,000 records in group B; merged with itself, this passes the 32,767 group limit.
  const std::string big = testing::buildSortedIndex(manyB, {});
  // 40,000 records in group C; together with the 30,000 D records below, the total is 70,000, past
  // 65,535.
  const std::string huge = testing::buildSortedIndex(manyC, {});
  manyC.resize(30000);
  for (FileEntry& e : manyC) e.name[0] = 'D';
  const std::string large = testing::buildSortedIndex(manyC, {});
  // 16,385 paths and no records; two of these give 32,770 paths, past 32,768.
  const std::string manyPaths = testing::buildIndex({}, std::vector<std::string>(16385, "C:\\"));
  const std::string a = indexA();
  // Two records and a path under a header that counts nine.
  const std::string nine =
      withWord(testing::buildSortedIndex({entry("A.ZIP", 0), entry("B.ZIP", 0)}, {"C:\\"}), 0, 9);
  const std::string damaged = "VORLA-MERG: cannot merge ";
  const std::string limit = "VORLA-MERG: cannot create COMMON.IDX: ";
  struct Case {
    const char* what;
    std::string one, two;
    std::string out, err;
  } cases[] = {
      {"decreasing starts", withWord(a, 2 * 5, 0), indexB(), "",
       damaged + "A.IDX: its letter starts are out of order\n"},
      {"start past the count", indexA(), withWord(indexB(), 2 * 26, 3), "",
       damaged + "B.IDX: its letter starts are out of order\n"},
      {"short file", a.substr(0, 128 + 2 * 13), indexB(), "",
       damaged + "A.IDX: its header counts 3 files, more than the file holds\n"},
      {"path bytes are no records", indexA(), withWord(nine, 2 * 26, 2), "",
       damaged + "B.IDX: its header counts 9 files, more than the file holds\n"},
      {"shorter than a header", a, "", "", damaged + "B.IDX: it is too short to be an index file\n"},
      {"too many files", huge, large, "", limit + "70,000 files in all, more than 65,535\n"},
      {"too large a group", big, big, "",
       limit + "40,000 files in letter group B, more than 32,767\n"},
      {"too many paths", manyPaths, manyPaths, "", limit + "32,770 paths in all, more than 32,768\n"},
      // Letters B to D start after DOOM.ZIP, which so falls in group A.
      {"records outside their group", withWord(withWord(withWord(a, 4, 2), 6, 2), 8, 2), indexB(),
       "<A\r\n", damaged + "A.IDX: its letter starts do not match its records\n"},
  };
  // In "decreasing starts" the fifth letter's start drops to 0, below the letter before it. In
  // "start past the count" letter 26 starts at 3 in an index of 2 records. The short file keeps
  // its header and room for only 2 of its 3 records.
  for (const Case& c : cases) {
    testing::MemoryHost m;
    m.fs.addFile("A.IDX", c.one);
    m.fs.addFile("B.IDX", c.two);
    EXPECT_EQ(kExitFailure, m.run(runMerg, "a b /q")) << c.what;
    EXPECT_EQ(c.out, m.console.out) << c.what;
    EXPECT_EQ(c.err, m.console.err) << c.what;
    // Every refusal exits with failure and leaves only the two inputs.
    EXPECT_EQ(2u, m.fs.fileNames().size()) << c.what;
  }
}

TEST(MergeTest, FailedWritesLeaveNoOutput) {
  struct Case {
    const char* what;
    int64_t failWritesAfter;
    bool failRenames;
    const char* err;
  } cases[] = {
      {"full disk", 100, false, "VORLA-MERG: cannot write C.IDX: No space left on device\n"},
      {"rename fails", -1, true, "VORLA-MERG: cannot write C.IDX: Input/output error\n"},
  };
  for (const Case& c : cases) {
    testing::MemoryHost m;
    m.fs.addFile("A.IDX", indexA());
    m.fs.addFile("B.IDX", indexB());
    m.fs.setReadOnly("A.IDX", true);  // inputs are only read
    // The progress line is still printed, so the run fails only once the output is being written.
    m.fs.failWritesAfter = c.failWritesAfter;
    m.fs.failRenames = c.failRenames;
    EXPECT_EQ(kExitFailure, m.run(runMerg, "a b c /q")) << c.what;
    EXPECT_EQ(kProgress, m.console.out) << c.what;
    EXPECT_EQ(c.err, m.console.err) << c.what;
    // Neither the temporary file nor C.IDX remains in either case.
    EXPECT_EQ((std::set<std::string>{"A.IDX", "B.IDX"}), m.fs.fileNames()) << c.what;
  }
  testing::MemoryHost m;
  m.fs.addFile("A.IDX", indexA());
  m.fs.addFile("B.IDX", indexB());
  // A missing folder fails when the output is created, reported under the name in upper case with
  // the host's reason.
  EXPECT_EQ(kExitFailure, m.run(runMerg, "a b nowhere\\c /q"));
  EXPECT_EQ("VORLA-MERG: cannot create NOWHERE\\C.IDX: No such file or directory\n",
            m.console.err);
}

// Y at the question only marks the old output: whatever stops the run
// afterwards, it stays byte for byte.
TEST(MergeTest, RefusalOrFailureAfterYesKeepsTheOldOutput) {
  std::string damaged = indexB();
  damaged[0] = 9;  // claims 9 records over a file that holds 2
  struct Case {
    const char* what;
    std::string b;
    int64_t failWritesAfter;
    bool failRenames;
  } cases[] = {
      {"damaged input", damaged, -1, false},
      {"full disk", indexB(), 100, false},
      {"rename fails", indexB(), -1, true},
  };
  for (const Case& c : cases) {
    // After Y, each case stops the run later, and the old ALL.IDX must stay untouched with no
    // other file left.
    testing::MemoryHost m({}, "y");
    m.fs.addFile("A.IDX", indexA());
    m.fs.addFile("B.IDX", c.b);
    m.fs.addFile("ALL.IDX", "old output");
    m.fs.failWritesAfter = c.failWritesAfter;
    m.fs.failRenames = c.failRenames;
    EXPECT_EQ(kExitFailure, m.run(runMerg, "a b all /q")) << c.what;
    EXPECT_EQ("old output", m.fs.contents("ALL.IDX")) << c.what;
    EXPECT_EQ((std::set<std::string>{"A.IDX", "ALL.IDX", "B.IDX"}), m.fs.fileNames()) << c.what;
  }
  // A read-only output is refused at the question, before any work.
  testing::MemoryHost m({}, "y");
  m.fs.addFile("A.IDX", indexA());
  m.fs.addFile("B.IDX", indexB());
  m.fs.addFile("ALL.IDX", "old output");
  m.fs.setReadOnly("ALL.IDX", true);
  EXPECT_EQ(kExitFailure, m.run(runMerg, "a b all /q"));
  // Only the question and its echo are printed, with no progress line, so no merging happened.
  EXPECT_EQ("\"ALL.IDX\" exists!  Overwrite it (Y/N) ? Y\r\n", m.console.out);
  EXPECT_EQ("VORLA-MERG: cannot replace ALL.IDX: Permission denied\n", m.console.err);
  EXPECT_EQ("old output", m.fs.contents("ALL.IDX"));
}

TEST(MergeTest, LargestMerge) {
  // 65,535 records, two groups at their limit, 32,768 paths in all.
  std::vector<FileEntry> one, two;
  // 32,767 records in group M, one group at its limit, with path numbers below 16,384.
  for (int k = 0; k < 32767; ++k) one.push_back(entry("M" + std::to_string(k), k % 16384));
  // One O record and 32,767 N records, the N group at its limit, for 32,768 records in this input.
  for (int k = 0; k < 32768; ++k)
    two.push_back(entry((k ? "N" : "O") + std::to_string(k), k % 16384));
  std::vector<std::string> paths(16384, "C:\\");
  testing::MemoryHost m;
  m.fs.addFile("A.IDX", testing::buildSortedIndex(one, paths));
  m.fs.addFile("B.IDX", testing::buildSortedIndex(two, paths));
  EXPECT_EQ(kExitOk, m.run(runMerg, "a b /q /l"));
  std::string merged = m.fs.contents("COMMON.IDX");
  // A 128-byte header, 13 bytes per record and 64 bytes per path.
  EXPECT_EQ(128u + 65535 * 13 + 32768 * 64, merged.size());
  // The count 65,535 is stored low byte first as two 0xFF bytes.
  EXPECT_EQ('\xff', merged[0]);
  EXPECT_EQ('\xff', merged[1]);
}

}  // namespace
}  // namespace vorla
