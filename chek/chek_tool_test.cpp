/*
 * Builds indexes in memory with the test fixtures and runs runChek on a MemoryHost, checking the
 * printed report, the exit status and the files left behind. A clean index pins the full report.
 * damageCases lists damaged indexes, and each is run first to report and then with /R, after which
 * the BAK, the repaired bytes and a fresh check are compared. A last test makes the index write
 * fail and checks that the old index survives.
 */
#include "chek/chek_tool.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/fixtures.h"

namespace vorla {
namespace {

using testing::crlf;
using testing::entry;

// Two paths, numbered 0 and 1 by the entries below; the report prints them as Path # 1 and 2.
const std::vector<std::string> kPaths = {"C:\\FILES\\", "C:\\CDROM\\"};

// buildSortedIndex orders the records ARJ, DOOM, README, so this index has no findings and is the
// target that most repairs must reproduce byte for byte.
std::string cleanIndex() {
  return testing::buildSortedIndex(
      {entry("README.TXT", 0), entry("DOOM.ZIP", 1), entry("ARJ.EXE", 1)}, kPaths);
}

// The header's first two bytes are the file count, low byte first: 65,535 writes 0xff into both.
std::string withCount(std::string index, uint16_t count) {
  index[0] = static_cast<char>(count & 0xff);
  index[1] = static_cast<char>(count >> 8);
  return index;
}

// Overwrites the little-endian word at byte 2 * letter. With letter 2 and start 9 this sets bytes
// 4 and 5 to 9 and 0, which the report reads as "B is 9".
std::string withStart(std::string index, int letter, uint16_t start) {
  index[2 * letter] = static_cast<char>(start & 0xff);
  index[2 * letter + 1] = static_cast<char>(start >> 8);
  return index;
}

struct ChekRun {
  int status;
  std::string out;
};

// Only console.out is cleared, so each run's output stands alone while console.err keeps growing
// across runs.
ChekRun chek(testing::MemoryHost& m, const std::string& tail) {
  m.console.out.clear();
  int status = m.run(runChek, tail);
  return {status, m.console.out};
}

// Without /Q the report holds the header, the summary with its alphabetical breakdown, the count
// for every finding kind and the problems line, here for 3 files in 2 paths.
TEST(ChekTest, WholeReportOfACleanIndex) {
  testing::MemoryHost m;
  m.fs.addFile("main.idx", cleanIndex());
  ChekRun run = chek(m, "main");
  EXPECT_EQ(kExitOk, run.status);
  EXPECT_EQ(crlf({"", "Vorla-Chek Version 1.00   (12/12/26)",
                  "   Check and repair a PCBoard 14.5(a) File Index",
                  "   Free software under the MIT licence; no warranty.",
                  "   Copyright (c) 2026 the vorla developers", "",
                  "There are 3 files stored in the file index:  MAIN.IDX",
                  "There are 2 paths.", "",
                  "An alphabetical breakdown is as follows:",
                  "<A:     0      A:     1      B:     0      C:     0      D:     1      E:     0",
                  " F:     0      G:     0      H:     0      I:     0      J:     0      K:     0",
                  " L:     0      M:     0      N:     0      O:     0      P:     0      Q:     0",
                  " R:     1      S:     0      T:     0      U:     0      V:     0      W:     0",
                  " X:     0      Y:     0     Z+:     0     ", "",
                  "Size:                                  0",
                  "Letter starts:                         0",
                  "Records out of order:                  0",
                  "Names not DOS names:                   0",
                  "Path numbers outside the table:        0",
                  "Entries twice in one path:             0",
                  "Paths not DOS folders:                 0",
                  "Paths in lower case:                   0",
                  "Paths twice:                           0",
                  "Paths no entry uses:                   0", "",
                  "No problems found."}),
            run.out);
  // /R has nothing to do: nothing is written.
  run = chek(m, "MAIN /R /Q");
  // /R on a clean index returns at the no-problems check, before repairIndex, so no BAK appears.
  EXPECT_EQ(kExitOk, run.status);
  EXPECT_EQ("No problems found.\r\n", run.out);
  EXPECT_FALSE(m.fs.exists("MAIN.BAK"));
}

TEST(ChekTest, FrameMessages) {
  testing::MemoryHost m;
  // /q and /f are taken as switches, which leaves no index name, so the help block prints with
  // kExitUsage.
  ChekRun run = chek(m, "/q /f");
  EXPECT_EQ(kExitUsage, run.status);
  EXPECT_EQ(crlf({"VORLA-CHEK - No Index File Specified!", "",
                  "Syntax: VORLA-CHEK indexname[.IDX]  [/F]  [/R]  [/Q]", "",
                  "Where indexname[.IDX] is the name of the index file to check.", "",
                  "[/F] also checks that the folders and files of the index are on disk.",
                  "[/R] writes the repaired index; the old one is kept as indexname.BAK.",
                  "[/Q] suppresses the header info and the counts from the output."}),
            run.out);
  // The missing name is reported upper-cased with .IDX added, and the status is kExitFailure.
  run = chek(m, "none /Q");
  EXPECT_EQ(kExitFailure, run.status);
  EXPECT_EQ("\"NONE.IDX\" not found!\r\n", run.out);
}

// One damaged index and what three runs must print: a /Q check, a /Q /R repair, and a /Q check of
// the index that was written.
struct DamageCase {
  const char* what;
  std::string index;
  std::vector<std::string> findings;  // as /Q prints them, before the problems line
  std::vector<std::string> repair;    // after the problems line with /R /Q
  // The exit status of the /R run.
  int repairedStatus;
  std::string repaired;  // the repaired index, when the case names it
  std::vector<std::string> after;  // its check with /Q; "No problems found." when empty
};

// Most repairs end with status 0, no repaired bytes to compare and a clean re-check, so only the
// cases that differ pass the trailing arguments.
DamageCase damage(const char* what, std::string index, std::vector<std::string> findings,
                  std::vector<std::string> repair, int repairedStatus = kExitOk,
                  std::string repaired = {}, std::vector<std::string> after = {}) {
  return {what, std::move(index), std::move(findings), std::move(repair), repairedStatus,
          std::move(repaired), std::move(after)};
}

std::vector<DamageCase> damageCases() {
  const std::string clean = cleanIndex();
  std::vector<DamageCase> cases;
  // Anything shorter than the 128-byte header cannot be repaired, so the /R run prints the reason,
  // exits 3 and writes nothing.
  cases.push_back(damage("empty file", "",
                   {"Size        : the file is 0 bytes long, shorter than the header of 128"},
                   {"The index cannot be repaired: it is shorter than a header."},
                   kExitProblems));
  cases.push_back(damage("one byte", "\x05",
                   {"Size        : the file is 1 byte long, shorter than the header of 128"},
                   {"The index cannot be repaired: it is shorter than a header."},
                   kExitProblems));
  cases.push_back(damage("127 bytes", std::string(127, '\0'),
                   {"Size        : the file is 127 bytes long, shorter than the header of 128"},
                   {"The index cannot be repaired: it is shorter than a header."},
                   kExitProblems));
  // Exactly one header of zeros is an empty index and raises no finding.
  cases.push_back(damage("128 bytes: an empty index", std::string(128, '\0'), {}, {}));
  // One byte past the header is not a whole path; the repair drops it, which leaves 0 files in 0
  // paths.
  cases.push_back(damage("129 bytes", std::string(129, '\0'),
                   {"Size        : 1 byte after the last path is not a whole path"},
                   {"Dropped 1 byte after the last path.", "Old index kept as MAIN.BAK.",
                    "Repaired index written: 0 files in 0 paths."}));
  cases.push_back(damage("bytes after the paths", clean + "abc",
                   {"Size        : 3 bytes after the last path are not a whole path"},
                   {"Dropped 3 bytes after the last path.", "Old index kept as MAIN.BAK.",
                    "Repaired index written: 3 files in 2 paths."}));
  // A count of 65,535 over a 3-record file is reported against the 12 records the length holds,
  // and the repair sets it back to 3.
  cases.push_back(damage("count of 65,535 over a short file", withCount(clean, 65535),
                   {"Size        : the header counts 65,535 files, the file holds 12"},
                   {"Count set to 3 (the header said 65,535).", "Old index kept as MAIN.BAK.",
                    "Repaired index written: 3 files in 2 paths."}));
  // Cut to the header plus 20 bytes, the file is reported as holding 1 record, but no count fits
  // its length, so the repair gives up.
  cases.push_back(damage("a count that nothing fits", withCount(clean.substr(0, 128 + 20), 65535),
                   {"Size        : the header counts 65,535 files, the file holds 1"},
                   {"The index cannot be repaired: no count of files fits its length."},
                   kExitProblems));
  // ARJ is group A (record 0), DOOM group D (1), README group R (2).
  cases.push_back(damage("letter starts", withStart(withStart(withStart(clean, 2, 9), 5, 0), 6, 1),
                   {"Letter start: B is 9, beyond the count of 3",
                    "Letter start: C is 1, below the start before it (9)",
                    "Letter start: E is 0, below the start before it (1)",
                    "Letter start: F is 1, its records start at 2"},
                   {"Letter starts set.", "Old index kept as MAIN.BAK.",
                    "Repaired index written: 3 files in 2 paths."}));
  // buildIndex keeps the given order, so DOOM and ARJ, File # 2 and 3, each sort below the record
  // before them, and the repair sorts them.
  cases.push_back(damage("out of order",
                   testing::buildIndex({entry("README.TXT", 0), entry("DOOM.ZIP", 1),
                                        entry("ARJ.EXE", 1)}, kPaths),
                   {"Out of order: File # 2      is DOOM    .ZIP in path C:\\CDROM\\",
                    "Out of order: File # 3      is ARJ     .EXE in path C:\\CDROM\\"},
                   {"Entries sorted.", "Old index kept as MAIN.BAK.",
                    "Repaired index written: 3 files in 2 paths."}));
  // The two lines that every written repair ends with.
  const std::vector<std::string> written = {"Old index kept as MAIN.BAK.",
                                            "Repaired index written: 3 files in 2 paths."};
  // Appends b to a copy of a.
  auto plus = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // The lower-case readme.txt is reported as File # 3, and upper-casing it yields exactly the
  // clean index.
  cases.push_back(damage("lower-case name",
                   testing::buildSortedIndex({entry("readme.txt", 0), entry("DOOM.ZIP", 1),
                                              entry("ARJ.EXE", 1)}, kPaths),
                   {"Lower case  : File # 3      is readme  .txt in path C:\\FILES\\"},
                   plus({"Upper-cased 1 name."}, written), kExitOk, clean));
  // packedNameFrom takes an 11-character field, the name padded to 8 and then the extension. These
  // three give an empty name, a blank inside the name and a control byte, and all three entries
  // are dropped.
  cases.push_back(damage("names that are not DOS names",
                   testing::buildSortedIndex({entry("README.TXT", 0), entry("DOOM.ZIP", 1),
                                              entry("ARJ.EXE", 1),
                                              {packedNameFrom("        TXT"), 0},
                                              {packedNameFrom("FO O    TXT"), 0},
                                              {packedNameFrom("FOO\x01    TXT"), 0}}, kPaths),
                   {"Empty name  : File # 1      is         .TXT in path C:\\FILES\\",
                    "Blank inside: File # 4      is FO O    .TXT in path C:\\FILES\\",
                    "Control byte: File # 5      is FOO\x01    .TXT in path C:\\FILES\\"},
                   plus({"Dropped 3 entries whose names are not DOS names."}, written),
                   kExitOk, clean));
  // Path number 7 is past the two-path table, so its path text prints empty and the entry is
  // dropped.
  cases.push_back(damage("path number outside the table",
                   testing::buildSortedIndex({entry("README.TXT", 0), entry("DOOM.ZIP", 1),
                                              entry("ARJ.EXE", 1), entry("BAD.ZIP", 7)}, kPaths),
                   {"No such path: File # 2      is BAD     .ZIP in path "},
                   plus({"Dropped 1 entry whose path number is outside the table."}, written),
                   kExitOk, clean));
  // The second DOOM.ZIP in path 1 is dropped and the first copy stays.
  cases.push_back(damage("an entry twice",
                   testing::buildSortedIndex({entry("README.TXT", 0), entry("DOOM.ZIP", 1),
                                              entry("ARJ.EXE", 1), entry("DOOM.ZIP", 1)}, kPaths),
                   {"Twice       : File # 3      is DOOM    .ZIP in path C:\\CDROM\\"},
                   plus({"Dropped 1 second copy of an entry in one path."}, written),
                   kExitOk, clean));
  // Both repairs apply, and the printed order shows the copy dropped before the entries are
  // sorted.
  cases.push_back(damage("twice and out of order",
                   testing::buildIndex({entry("DOOM.ZIP", 1), entry("ARJ.EXE", 1),
                                        entry("DOOM.ZIP", 1), entry("README.TXT", 0)}, kPaths),
                   {"Out of order: File # 2      is ARJ     .EXE in path C:\\CDROM\\",
                    "Twice       : File # 3      is DOOM    .ZIP in path C:\\CDROM\\"},
                   plus({"Dropped 1 second copy of an entry in one path.", "Entries sorted."},
                        written),
                   kExitOk, clean));
  // X.ZIP uses path number 2, so the cases below need a third path.
  const std::vector<FileEntry> withX = {entry("README.TXT", 0), entry("DOOM.ZIP", 1),
                                        entry("ARJ.EXE", 1), entry("X.ZIP", 2)};
  // Only the path's case changes; the entries keep their path numbers.
  cases.push_back(damage("a lower-case path",
                         testing::buildSortedIndex(withX, {"C:\\FILES\\", "C:\\CDROM\\",
                                                           "c:\\cd\\"}),
                         {"Lower case  : Path # 3      is c:\\cd\\"},
                         {"Upper-cased 1 path.", "Old index kept as MAIN.BAK.",
                          "Repaired index written: 4 files in 3 paths."},
                         kExitOk,
                         testing::buildSortedIndex(withX, {"C:\\FILES\\", "C:\\CDROM\\",
                                                           "C:\\CD\\"})));
  // The twin is merged into the first path of the same text: X.ZIP moves to path 0 and the table
  // shrinks to two paths.
  cases.push_back(damage("a path twice",
                         testing::buildSortedIndex(withX, {"C:\\FILES\\", "C:\\CDROM\\",
                                                           "C:\\FILES\\"}),
                         {"Twice       : Path # 3      is C:\\FILES\\"},
                         {"Joined 1 twin path to the first of its text.",
                          "Old index kept as MAIN.BAK.",
                          "Repaired index written: 4 files in 2 paths."},
                         kExitOk,
                         testing::buildSortedIndex({entry("README.TXT", 0), entry("DOOM.ZIP", 1),
                                                    entry("ARJ.EXE", 1), entry("X.ZIP", 0)},
                                                   kPaths)));
  cases.push_back(damage("a path no entry uses",
                         testing::buildSortedIndex({entry("README.TXT", 0), entry("DOOM.ZIP", 1),
                                                    entry("ARJ.EXE", 1)},
                                                   {"C:\\FILES\\", "C:\\CDROM\\",
                                                    "C:\\OLD\\"}),
                         {"Unused      : Path # 3      is C:\\OLD\\"},
                         {"Dropped 1 path that no entry uses.", "Old index kept as MAIN.BAK.",
                          "Repaired index written: 3 files in 2 paths."},
                         kExitOk, clean));
  // Path 3 has no drive: kept as it is, and its finding stays.
  cases.push_back(
      {"paths",
       testing::buildSortedIndex({entry("README.TXT", 0), entry("DOOM.ZIP", 1),
                                  entry("ARJ.EXE", 1), entry("ZOO.ZIP", 2), entry("X.ZIP", 3)},
                                 {"C:\\FILES\\", "c:\\cdrom", "c:\\files\\", "FILES\\",
                                  "C:\\OLD\\"}),
       {"Not a folder: Path # 2      is c:\\cdrom", "Not a folder: Path # 4      is FILES\\",
        "Lower case  : Path # 2      is c:\\cdrom", "Lower case  : Path # 3      is c:\\files\\",
        "Twice       : Path # 3      is c:\\files\\", "Unused      : Path # 5      is C:\\OLD\\"},
       {"Upper-cased 1 path.", "Ended 1 path with a backslash.",
        "Joined 1 twin path to the first of its text.", "Dropped 1 path that no entry uses.",
        "Old index kept as MAIN.BAK.", "1 problem is left that a repair cannot mend.",
        "Repaired index written: 5 files in 3 paths."},
       kExitProblems,
       testing::buildSortedIndex({entry("README.TXT", 0), entry("DOOM.ZIP", 1),
                                  entry("ARJ.EXE", 1), entry("ZOO.ZIP", 0), entry("X.ZIP", 2)},
                                 {"C:\\FILES\\", "C:\\CDROM\\", "FILES\\"}),
       {"Not a folder: Path # 3      is FILES\\", "1 problem found."}});

  const std::string longest = "C:\\" + std::string(59, 'X') + "\\";  // 64, no NUL
  // A path that ends in a backslash at this length is accepted as it is.
  cases.push_back(damage("a path of 64 characters",
                         testing::buildSortedIndex({entry("A.ZIP", 0)}, {longest}), {}, {}));
  // Unlike c:\cdrom in the paths case, this path does not get its backslash. The re-check finds as
  // many problems as before, so nothing is written and /R exits 3.
  cases.push_back(damage(
      "a path of 64 characters without its backslash",
      testing::buildSortedIndex({entry("A.ZIP", 0)}, {longest.substr(0, 63) + "Y"}),
      {"Not a folder: Path # 1      is " + longest.substr(0, 63) + "Y"},
      {"1 problem is left that a repair cannot mend."}, kExitProblems));

  // The format's largest path table, every path used once.
  std::vector<FileEntry> records;
  std::vector<std::string> paths;
  // One entry per path up to kMaxPathCount, the 32,768 of the case name, so each path is used
  // once.
  for (int p = 0; p < kMaxPathCount; ++p) {
    records.push_back(entry("P" + std::to_string(p) + ".ZIP", static_cast<uint16_t>(p)));
    paths.push_back("C:\\AREA" + std::to_string(p) + "\\");
  }
  std::string largest = testing::buildSortedIndex(records, paths);
  // The largest table allowed raises no finding.
  cases.push_back(damage("32,768 paths", largest, {}, {}));
  // Path number 0x8000 points at the added path, yet the entry and the path are both reported. The
  // entry is dropped as outside the table and the path as unused, which gives back the largest
  // index.
  records.push_back(entry("ZZ.ZIP", 0x8000));  // negative as a signed word
  paths.push_back("C:\\EXTRA\\");
  cases.push_back(damage("32,769 paths", testing::buildSortedIndex(records, paths),
                   {"No such path: File # 32,769 is ZZ      .ZIP in path ",
                    "Unused      : Path # 32,769 is C:\\EXTRA\\"},
                   {"Dropped 1 entry whose path number is outside the table.",
                    "Dropped 1 path that no entry uses.", "Old index kept as MAIN.BAK.",
                    "Repaired index written: 32,768 files in 32,768 paths."},
                   kExitOk, largest));
  return cases;
}

// Each case runs three times on one MemoryHost, so the later runs see what /R wrote.
TEST(ChekTest, DamagedIndexesTheirFindingsAndRepairs) {
  for (const DamageCase& c : damageCases()) {
    SCOPED_TRACE(c.what);
    testing::MemoryHost m;
    m.fs.addFile("MAIN.IDX", c.index);
    ChekRun run = chek(m, "MAIN /Q");
    std::vector<std::string> lines = c.findings;
    size_t n = lines.size();
    // The problems line follows from the finding count: 0 gives "No problems found.", 1 the
    // singular form, and 2 gives "2 problems found.".
    lines.push_back(n == 0 ? "No problems found."
                           : n == 1 ? "1 problem found." : std::to_string(n) + " problems found.");
    std::string expected;
    for (const std::string& l : lines) expected += l + "\r\n";
    EXPECT_EQ(n == 0 ? kExitOk : kExitProblems, run.status);
    EXPECT_EQ(expected, run.out);

    // expected keeps the first run's lines, because the /R run prints the same findings and
    // problems line before its repair lines.
    run = chek(m, "MAIN /Q /R");
    for (const std::string& l : c.repair) expected += l + "\r\n";
    EXPECT_EQ(c.repairedStatus, run.status);
    EXPECT_EQ(expected, run.out);
    // n == 0 is tested first, so back() runs only for cases with findings, whose repair lines are
    // never empty here. A last line other than "Repaired index written" means runChek stopped
    // before writing.
    if (n == 0 || c.repair.back().rfind("Repaired index written", 0) != 0) {
      EXPECT_FALSE(m.fs.exists("MAIN.BAK"));  // nothing written
      EXPECT_EQ(c.index, m.fs.contents("MAIN.IDX"));
      continue;
    }
    // The BAK holds the damaged input byte for byte.
    EXPECT_EQ(c.index, m.fs.contents("MAIN.BAK"));
    // Cases that give no repaired bytes are checked by the re-run alone.
    if (!c.repaired.empty()) {
      EXPECT_EQ(c.repaired, m.fs.contents("MAIN.IDX"));
    }
    expected.clear();
    for (const std::string& l : c.after) expected += l + "\r\n";
    if (c.after.empty()) expected = "No problems found.\r\n";
    // A third check of the written index must print c.after, or no problems when c.after is empty.
    EXPECT_EQ(expected, chek(m, "MAIN /Q").out);
  }
}

// The write limit equals the damaged index's size: the BAK copy fits and the index write then
// fails, leaving the damaged index, its BAK and no temporary file.
TEST(ChekTest, AFailedWriteLeavesTheIndexAsItWas) {
  testing::MemoryHost m;
  std::string damaged = testing::buildIndex({entry("ZOO.ZIP", 0), entry("ARJ.EXE", 0)},
                                            {"C:\\FILES\\"});
  m.fs.addFile("MAIN.IDX", damaged);
  m.fs.failWritesAfter = static_cast<int64_t>(damaged.size());  // the BAK, not the index
  ChekRun run = chek(m, "MAIN /Q /R");
  EXPECT_EQ(kExitFailure, run.status);
  EXPECT_EQ(crlf({"Out of order: File # 2      is ARJ     .EXE in path C:\\FILES\\",
                  "1 problem found."}),
            run.out);
  // The failure is named after the index, and the status is kExitFailure, not 3.
  EXPECT_EQ("VORLA-CHEK: cannot write MAIN.IDX: No space left on device\n", m.console.err);
  EXPECT_EQ(damaged, m.fs.contents("MAIN.IDX"));
  EXPECT_EQ(damaged, m.fs.contents("MAIN.BAK"));
  EXPECT_EQ((std::set<std::string>{"MAIN.BAK", "MAIN.IDX"}), m.fs.fileNames());
}

}  // namespace
}  // namespace vorla
