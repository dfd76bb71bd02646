/*
 * Runs runDups end to end on an in-memory host with piped keys and a drive map, and checks the
 * exit status, the console output and the files left behind. It covers help, and name errors that
 * come from switch parsing. It covers one- and two-index reports, thousands commas in file
 * numbers, and reports longer than their print buffer. It covers the common index in both modes,
 * and refusals and failures that must keep an old common index. It covers kill modes and their
 * questions, kill paths kept inside mapped drives, never deleting the file both indexes name, and
 * damaged indexes.
 */
#include "dups/dups_tool.h"

#include <gtest/gtest.h>

#include "core/summary.h"
#include "tests/fixtures.h"

namespace vorla {
namespace {

using testing::buildIndex;
using testing::buildSortedIndex;
using testing::crlf;
using testing::entry;

// Drive C maps to the host folder /board; kill steps reach board files through it, and any drive
// not listed stays unmapped.
const DriveMap kBoard = {{'C', "/board"}};

// FILES.IDX: DOOM12.ZIP listed twice, ZED.ZIP once; CD1.IDX: DOOM12.ZIP and
// ZED.ZIP once each.
std::string filesIndex() {
  // In index order after sorting; the DOOM12.ZIP pair are records 2 and 3, and the whole file is
  // 308 bytes, the estimate the space test shows.
  return buildSortedIndex({entry("AAA.ZIP", 0), entry("DOOM12.ZIP", 0),
                           entry("DOOM12.ZIP", 1), entry("ZED.ZIP", 0)},
                          {"C:\\FILES\\", "C:\\MORE\\"});
}
// DOOM12.ZIP is record 2 and ZED.ZIP record 3, the numbers the two-index report prints.
std::string cdIndex() {
  return buildSortedIndex(
      {entry("BBB.ZIP", 0), entry("DOOM12.ZIP", 0), entry("ZED.ZIP", 0)},
      {"D:\\GAMES\\"});
}

TEST(DupsToolTest, HelpNotFoundAndSwitchLeftovers) {
  testing::MemoryHost m;
  // With an empty tail runDups gives the usage status; the banner comes first, and the help
  // follows later in the output.
  EXPECT_EQ(kExitUsage, m.run(runDups, ""));
  EXPECT_EQ(0u, m.console.out.find("\r\nVorla-Dups Version 2.20   (12/12/92)\r\n"
                                   "   List duplicate entries in a PCBoard 14.5(a) File Index\r\n"));
  EXPECT_NE(std::string::npos, m.console.out.find("\r\n\r\nVORLA-DUPS - No Index File Specified!\r\n"));

  testing::MemoryHost q;
  // /q alone still names no index; the output is then the help text alone, with no banner before
  // it.
  EXPECT_EQ(kExitUsage, q.run(runDups, "/q"));
  EXPECT_EQ(crlf({"VORLA-DUPS - No Index File Specified!", "",
                  "Syntax: VORLA-DUPS indexname[.IDX]  [indexname2[.IDX]]  [/Q]  [/I]  [/Kn]  [/C]",
                  "", "Where indexname[.IDX] is the name of the index file to check.", "",
                  "Where [indexname2[.IDX]] is the name of the index file to compare",
                  " against the first.  this is optional", "",
                  "Note: The .IDX extension is optional. Do not include the '[' or ']'.", "",
                  "[/Q] supresses the header info from the output.", "",
                  "[/I] creates a file called COMMON.IDX containing the Index information",
                  " from the second Index when a file matches from the first index",
                  " or the Index information of DUPS from a single Index", "",
                  "[/Kn] Kill Duplicates. n:1=Prompt on all files",
                  "                         2=Prompt on different size file",
                  "                         3=Don't prompt at all", "",
                  "[/C] Use Close Match instead of Exact Match"}),
            q.console.out);

  struct Case {
    const char* tail;
    const char* out;
  };
  const Case cases[] = {
      {"missing other /q", "\"MISSING.IDX\" not found!"},  // the first first
      {"files other /q", "\"OTHER.IDX\" not found!"},
      {"files /kx /q", "\"X.IDX\" not found!"},  // only 1 to 3 go with /K
      {"files /K4 /Q", "\"4.IDX\" not found!"},
      {"files/K2x /Q", "\"FILESX.IDX\" not found!"},  // the digit goes too
  };
  // Each case gets a fresh host holding only FILES.IDX, so every other name fails to be found and
  // is reported with .IDX added.
  for (const Case& c : cases) {
    testing::MemoryHost n;
    n.fs.addFile("FILES.IDX", filesIndex());
    EXPECT_EQ(kExitFailure, n.run(runDups, c.tail)) << c.tail;
    EXPECT_EQ(crlf({c.out}), n.console.out) << c.tail;
  }
}

TEST(DupsToolTest, OneIndexGroups) {
  struct Case {
    std::vector<FileEntry> records;
    const char* switches;
    std::string out;
  };
  // Each record is compared with its group's first record, not with the one before it. A group of
  // one prints nothing, and each reported group opens with a blank line.
  const Case cases[] = {
      // Three of one name, and two in the same path.
      {{entry("A.ZIP", 0), entry("A.ZIP", 1), entry("A.ZIP", 0), entry("B.ZIP", 0),
        entry("C.ZIP", 1), entry("C.ZIP", 1)},
       "",
       crlf({"", "File # 1      is A       .ZIP in path C:\\",
             "File # 2      is A       .ZIP in path D:\\X\\",
             "File # 3      is A       .ZIP in path C:\\", "",
             "File # 5      is C       .ZIP in path D:\\X\\",
             "File # 6      is C       .ZIP in path D:\\X\\"})},
      // DOOM12 joins DOOM11's group; DOOMX starts a new one.
      {{entry("DOOM11.ZIP", 0), entry("DOOM12.ARJ", 0), entry("DOOMX.ZIP", 0)},
       "/C",
       crlf({"", "File # 1      is DOOM11  .ZIP in path C:\\",
             "File # 2      is DOOM12  .ARJ in path C:\\"})},
      {{entry("DOOM11.ZIP", 0), entry("DOOM12.ARJ", 0)}, "", ""},
      // Kill mode prints only the empty lines and deletes nothing.
      {{entry("A.ZIP", 0), entry("A.ZIP", 1)}, "/K3", "\r\n"},
      // A path number beyond the table shows an empty path.
      {{entry("A.ZIP", 0), entry("A.ZIP", 9)}, "",
       crlf({"", "File # 1      is A       .ZIP in path C:\\",
             "File # 2      is A       .ZIP in path "})},
      {{}, "", ""},
  };
  for (const Case& c : cases) {
    testing::MemoryHost m(kBoard);
    m.fs.addFile("MAIN.IDX", buildIndex(c.records, {"C:\\", "D:\\X\\"}));
    m.fs.addFile("/board/A.ZIP", "a");
    m.fs.addFile("/board/X/A.ZIP", "a");
    EXPECT_EQ(kExitOk, m.run(runDups, std::string("main /q ") + c.switches));
    EXPECT_EQ(c.out, m.console.out) << c.switches;
    // MAIN.IDX and both board files remain: /K3 in one-index mode deletes nothing, and no common
    // index is written.
    EXPECT_EQ(3u, m.fs.fileNames().size());
  }
}

TEST(DupsToolTest, FileNumbersWithCommas) {
  std::vector<FileEntry> records;
  // Names run from F10000.ZIP, and F11233.ZIP is entered twice, so the pair become records 1,234
  // and 1,235; the comma still leaves the line's columns in place.
  for (int i = 0; i < 1300; ++i) {
    std::string name = "F" + std::to_string(10000 + i) + ".ZIP";
    records.push_back(entry(name, 0));
    if (i == 1233) records.push_back(entry(name, 0));
  }
  testing::MemoryHost m;
  m.fs.addFile("MAIN.IDX", buildIndex(records, {"C:\\"}));
  EXPECT_EQ(kExitOk, m.run(runDups, "main /q"));
  EXPECT_EQ(crlf({"", "File # 1,234  is F11233  .ZIP in path C:\\",
                  "File # 1,235  is F11233  .ZIP in path C:\\"}),
            m.console.out);
}

// Reports far longer than the buffer they are built in, with paths of
// every length up to 64 bytes: each line whole and in place, however the
// buffer's end falls.
TEST(DupsToolTest, ReportsLongerThanTheirBufferComeWhole) {
  std::vector<FileEntry> one, two;
  std::vector<std::string> paths;
  for (int p = 0; p < 64; ++p) paths.push_back("C:\\" + std::string(p, 'P') + "\\");
  // Each name is in index 1 twice and in index 2 once, so every one-index group has two lines and
  // every two-index group has three.
  for (int i = 0; i < 12000; ++i) {
    std::string name = "F" + std::to_string(100000 + i) + ".ZIP";
    // Path numbers rising within a name, as the sorted index keeps them.
    one.push_back(entry(name, static_cast<uint16_t>(i % 63)));
    one.push_back(entry(name, static_cast<uint16_t>(i % 63 + 1)));
    two.push_back(entry(name, static_cast<uint16_t>((i + 2) % 64)));
  }
  auto text = [&](const FileEntry& r) {
    return pathText(pathEntryFrom(paths[r.pathNumber]));
  };
  std::string oneReport, twoReport;
  // The expected two-index group is a blank line, then index 2's line, then index 1's record
  // numbered k + 1, then its duplicate inside index 1 numbered k + 2.
  for (size_t k = 0; k < one.size(); k += 2) {
    oneReport += "\r\n";
    for (size_t j = k; j < k + 2; ++j) {
      appendEntryLine(oneReport, static_cast<uint32_t>(j + 1), one[j].name, text(one[j]));
      oneReport += "\r\n";
    }
    twoReport += "\r\n";
    appendEntryLine(twoReport, static_cast<uint32_t>(k / 2 + 1), two[k / 2].name,
                    text(two[k / 2]), "CD1.IDX");
    twoReport += "\r\n";
    appendEntryLine(twoReport, static_cast<uint32_t>(k + 1), one[k].name, text(one[k]), "MAIN.IDX");
    twoReport += "\r\n";
    appendEntryLine(twoReport, static_cast<uint32_t>(k + 2), one[k + 1].name, text(one[k + 1]),
                    "MAIN.IDX");
    twoReport += "\r\n";
  }
  // Over 1 MB, several times the 256 KB buffer the report is built in, so the buffer is written
  // out many times in the middle of the report.
  ASSERT_GT(oneReport.size(), 1u << 20);
  testing::MemoryHost m;
  m.fs.addFile("MAIN.IDX", buildSortedIndex(one, paths));
  m.fs.addFile("CD1.IDX", buildSortedIndex(two, paths));
  EXPECT_EQ(kExitOk, m.run(runDups, "main /q"));
  // Compared with == inside EXPECT_TRUE, so a failure does not print both megabyte strings.
  EXPECT_TRUE(m.console.out == oneReport);
  m.console.out.clear();
  EXPECT_EQ(kExitOk, m.run(runDups, "main cd1 /q"));
  EXPECT_TRUE(m.console.out == twoReport);
}

TEST(DupsToolTest, TwoIndexReportWithSummaries) {
  testing::MemoryHost m;
  m.fs.addFile("FILES.IDX", filesIndex());
  m.fs.addFile("CD1.IDX", cdIndex());
  // Without /Q each index prints its summary as it is opened, so index 1's summary comes first and
  // both precede the report.
  EXPECT_EQ(kExitOk, m.run(runDups, "files cd1"));
  const std::string& out = m.console.out;
  size_t first = out.find("There are 4 files stored in the file index:  FILES.IDX\r\n"
                          "There are 2 paths.\r\n");
  size_t second = out.find("There are 3 files stored in the file index:  CD1.IDX\r\n"
                           "There are 1 paths.\r\n");
  ASSERT_NE(std::string::npos, first);
  ASSERT_NE(std::string::npos, second);
  EXPECT_LT(first, second);
  size_t report = out.find("\r\n\r\nCD1.IDX");
  ASSERT_NE(std::string::npos, report);
  EXPECT_LT(second, report);
  // AAA.ZIP and BBB.ZIP are each in only one index and give no lines; in each group, index 2's
  // line comes before index 1's records.
  EXPECT_EQ(crlf({"", "", "CD1.IDX     : File # 2      is DOOM12  .ZIP in path D:\\GAMES\\",
                  "FILES.IDX   : File # 2      is DOOM12  .ZIP in path C:\\FILES\\",
                  "FILES.IDX   : File # 3      is DOOM12  .ZIP in path C:\\MORE\\", "",
                  "CD1.IDX     : File # 3      is ZED     .ZIP in path D:\\GAMES\\",
                  "FILES.IDX   : File # 4      is ZED     .ZIP in path C:\\FILES\\"}),
            out.substr(report));
}

TEST(DupsToolTest, TwoIndexMatchingRules) {
  struct Case {
    std::vector<FileEntry> one;
    std::vector<FileEntry> two;
    const char* tail;
    std::string out;
  };
  // In the third case B.ZIP finds no exact match in B.ARJ. C.ZIP's search stops at CC.ZIP, which
  // sorts after it. The search for CC.ZIP resumes from the records already passed and matches
  // record 4.
  const Case cases[] = {
      // Close match: every near name of index 2, then index 1's record; a
      // record of index 1 near its group's first is not searched again.
      {{entry("DOOM11.ZIP", 0), entry("DOOM13.ZIP", 0)},
       {entry("DOOM10.ZIP", 0), entry("DOOM12.ZIP", 0), entry("DOOM14.ARJ", 0),
        entry("DOOMX.ZIP", 0)},
       "c:\\pcb\\main.idx cd1 /q /c",
       crlf({"", "CD1.IDX     : File # 1      is DOOM10  .ZIP in path C:\\",
             "CD1.IDX     : File # 2      is DOOM12  .ZIP in path C:\\",
             "CD1.IDX     : File # 3      is DOOM14  .ARJ in path C:\\",
             "C:\\PCB\\MAIN.: File # 1      is DOOM11  .ZIP in path C:\\",
             "C:\\PCB\\MAIN.: File # 2      is DOOM13  .ZIP in path C:\\"})},
      {{entry("DOOM11.ZIP", 0)}, {entry("DOOM12.ZIP", 0)}, "c:\\pcb\\main cd1 /q", ""},
      // Several matches in index 2 and the search resuming for the next name.
      {{entry("A.ZIP", 0), entry("B.ZIP", 0), entry("C.ZIP", 0), entry("CC.ZIP", 0)},
       {entry("A.ZIP", 0), entry("A.ZIP", 1), entry("B.ARJ", 0), entry("CC.ZIP", 0)},
       "c:\\pcb\\main cd1 /q",
       crlf({"", "CD1.IDX     : File # 1      is A       .ZIP in path C:\\",
             "CD1.IDX     : File # 2      is A       .ZIP in path D:\\",
             "C:\\PCB\\MAIN.: File # 1      is A       .ZIP in path C:\\", "",
             "CD1.IDX     : File # 4      is CC      .ZIP in path C:\\",
             "C:\\PCB\\MAIN.: File # 4      is CC      .ZIP in path C:\\"})},
      // Groups empty on one side, and an empty index.
      {{entry("A.ZIP", 0)}, {entry("B.ZIP", 0)}, "c:\\pcb\\main cd1 /q", ""},
      {{}, {entry("B.ZIP", 0)}, "c:\\pcb\\main cd1 /q", ""},
      {{entry("A.ZIP", 0)}, {}, "c:\\pcb\\main cd1 /q", ""},
  };
  for (const Case& c : cases) {
    testing::MemoryHost m(kBoard);
    m.fs.addFile("/board/PCB/MAIN.IDX", buildSortedIndex(c.one, {"C:\\"}));
    m.fs.addFile("CD1.IDX", buildSortedIndex(c.two, {"C:\\", "D:\\"}));
    EXPECT_EQ(kExitOk, m.run(runDups, c.tail));
    EXPECT_EQ(c.out, m.console.out) << c.tail;
  }
}

TEST(DupsToolTest, CommonIndexOneIndexMode) {
  std::vector<std::string> paths = {"C:\\A\\", "C:\\B\\"};
  testing::MemoryHost m;
  m.fs.addFile("MAIN.IDX",
               buildSortedIndex({entry("ALPHA.ZIP", 0), entry("ALPHA.ZIP", 1),
                                 entry("BETA.ZIP", 0), entry("CAT.ZIP", 1),
                                 entry("CAT.ZIP", 0), entry("DOG.ZIP", 0)},
                                paths));
  // ALPHA.ZIP and CAT.ZIP have duplicates and go to the common index in index order; BETA.ZIP and
  // DOG.ZIP do not.
  EXPECT_EQ(kExitOk, m.run(runDups, "main /i /q"));
  // B's word equals C's; the words after C equal the count.
  EXPECT_EQ(buildIndex({entry("ALPHA.ZIP", 0), entry("ALPHA.ZIP", 1),
                        entry("CAT.ZIP", 0), entry("CAT.ZIP", 1)},
                       paths),
            m.fs.contents("COMMON.IDX"));

  // An existing one is kept on N (or at the end of input), replaced on Y.
  for (const char* keys : {"n", "", "xy"}) {
    // Each run starts from the same MAIN.IDX with an old COMMON.IDX; in xy the x is passed over
    // and the y answers.
    testing::MemoryHost k({}, keys);
    k.fs.addFile("MAIN.IDX", m.fs.contents("MAIN.IDX"));
    k.fs.addFile("COMMON.IDX", "old");
    EXPECT_EQ(kExitOk, k.run(runDups, "main /i /q"));
    bool yes = std::string(keys) == "xy";
    std::string question = "\"COMMON.IDX\" exists!  Overwrite it (Y/N) ? ";
    if (yes)
      EXPECT_EQ(0u, k.console.out.find(question + "Y\r\n\r\nFile # 1 "));
    else
      EXPECT_EQ(question + "N\r\n", k.console.out);
    // After Y the file is byte for byte the one built with no old file in place; otherwise the
    // three old bytes stay.
    EXPECT_EQ(yes ? m.fs.contents("COMMON.IDX") : "old", k.fs.contents("COMMON.IDX"));
  }
}

TEST(DupsToolTest, CommonIndexTwoIndexMode) {
  testing::MemoryHost m;
  m.fs.addFile("FILES.IDX", filesIndex());
  m.fs.addFile("CD1.IDX", cdIndex());
  m.fs.addFile("OTHER.IDX", buildSortedIndex({entry("QQQ.ZIP", 0)}, {"E:\\", "F:\\"}));
  m.fs.addFile("COMMON.IDX", std::string(9000, 'x'));
  // Replaced without a question, no byte of the old file left.
  EXPECT_EQ(kExitOk, m.run(runDups, "files cd1 /i /q"));
  EXPECT_EQ(buildIndex({entry("DOOM12.ZIP", 0), entry("ZED.ZIP", 0)}, {"D:\\GAMES\\"}),
            m.fs.contents("COMMON.IDX"));
  // No match: count 0, all words 0, the whole path table of index 2.
  EXPECT_EQ(kExitOk, m.run(runDups, "files other mine /i /q"));
  std::string mine = m.fs.contents("MINE.IDX");
  EXPECT_EQ(buildIndex({}, {"E:\\", "F:\\"}), mine);
  EXPECT_EQ(std::string(128, '\0'), mine.substr(0, 128));
}

TEST(DupsToolTest, CommonIndexRefusalsAndSpace) {
  // The common index may not be one of the indexes it is built from.
  struct Case {
    const char* tail;
    const char* err;
  };
  const Case cases[] = {
      {"common /i /q", "VORLA-DUPS: cannot write COMMON.IDX: it is one of the indexes to check\n"},
      {"files common /i /q", "VORLA-DUPS: cannot write COMMON.IDX: it is one of the indexes to check\n"},
      {"files common Files /i /q", "VORLA-DUPS: cannot write FILES.IDX: it is one of the indexes to check\n"},
  };
  for (const Case& c : cases) {
    // A y is piped in, yet nothing is printed, because the refusal comes before any question; both
    // index files keep their bytes.
    testing::MemoryHost m({}, "y");
    m.fs.addFile("COMMON.IDX", cdIndex());
    m.fs.addFile("FILES.IDX", filesIndex());
    EXPECT_EQ(kExitFailure, m.run(runDups, c.tail));
    EXPECT_EQ(c.err, m.console.err);
    EXPECT_EQ("", m.console.out);
    EXPECT_EQ(cdIndex(), m.fs.contents("COMMON.IDX"));
    EXPECT_EQ(filesIndex(), m.fs.contents("FILES.IDX"));
  }

  testing::MemoryHost s;
  s.fs.addFile("FILES.IDX", filesIndex());
  s.fs.addFile("CD1.IDX", cdIndex());
  // 100 free bytes against an estimate of FILES.IDX's 308 bytes: the check fails after index 1's
  // summary and before index 2 is opened.
  s.fs.freeBytes = 100;
  EXPECT_EQ(kExitFailure, s.run(runDups, "files cd1 /i"));
  // The message follows index 1's summary; index 2 is never opened.
  std::string tail = crlf({"Not enough Disk Space to create COMMON.IDX!",
                           "     308 maybe required,     100 free."});
  EXPECT_EQ(tail, s.console.out.substr(s.console.out.size() - tail.size()));
  EXPECT_EQ(std::string::npos, s.console.out.find("CD1.IDX"));
  EXPECT_FALSE(s.fs.exists("COMMON.IDX"));
}

// Y at the question only marks the old common index: a refusal or a
// failure afterwards leaves it byte for byte.
TEST(DupsToolTest, RefusalOrFailureAfterYesKeepsTheOldCommonIndex) {
  struct Case {
    const char* what;
    uint64_t freeBytes;
    int64_t failWritesAfter;
    bool failRenames;
  } cases[] = {
      {"no space", 100, -1, false},
      {"full disk", 1u << 30, 150, false},
      {"rename fails", 1u << 30, -1, true},
  };
  // The no space case is refused at creation, full disk lets writes fail part way, and rename
  // fails stops the final step. In every case the old bytes stay.
  for (const Case& c : cases) {
    testing::MemoryHost m({}, "y");
    m.fs.addFile("FILES.IDX", filesIndex());
    m.fs.addFile("CD1.IDX", cdIndex());
    m.fs.addFile("COMMON.IDX", "old common");
    m.fs.freeBytes = c.freeBytes;
    m.fs.failWritesAfter = c.failWritesAfter;
    m.fs.failRenames = c.failRenames;
    EXPECT_EQ(kExitFailure, m.run(runDups, "files cd1 /i /q")) << c.what;
    EXPECT_EQ("old common", m.fs.contents("COMMON.IDX")) << c.what;
    // Only FILES.IDX, CD1.IDX and the old COMMON.IDX remain; no temporary name is left behind.
    EXPECT_EQ(3u, m.fs.fileNames().size()) << c.what;
  }
}

// Index 1 lists C:\FILES\, index 2 C:\CD\, both with DOOM12.ZIP and ZED.ZIP;
// the board holds the files in lower case.
struct KillBoard {
  // size2 becomes the content of index 2's DOOM12.ZIP, so any length other than 5 makes the sizes
  // differ for /K2.
  explicit KillBoard(const std::string& keys, const std::string& size2 = "12345")
      : m(kBoard, keys) {
    m.fs.addFile("FILES.IDX",
                 buildSortedIndex({entry("DOOM12.ZIP", 0), entry("ZED.ZIP", 0)},
                                  {"C:\\FILES\\"}));
    m.fs.addFile("CD1.IDX",
                 buildSortedIndex({entry("DOOM12.ZIP", 0), entry("ZED.ZIP", 1)},
                                  {"C:\\CD\\", "C:\\CD\\ZED\\"}));
    m.fs.addFile("/board/files/doom12.zip", "12345");
    m.fs.addFile("/board/cd/doom12.zip", size2);
    m.fs.addFile("/board/files/zed.zip", "z");
    m.fs.addFile("/board/cd/zed/zed.zip", "z");
  }
  testing::MemoryHost m;
};

// Each kill block names index 1's file and then index 2's, each with its size; every case adds
// index 2's DOOM12 size itself.
const std::string kDoomLines = "C:\\FILES\\DOOM12.ZIP   5 \r\nC:\\CD\\DOOM12.ZIP   ";
const std::string kZedLines = "C:\\FILES\\ZED.ZIP   1 \r\nC:\\CD\\ZED\\ZED.ZIP   1 ";
const std::string kAsk = "  Delete it (Y/n)? ";

TEST(DupsToolTest, KillModes) {
  struct Case {
    const char* switches;
    const char* keys;
    const char* size2;
    std::string doom;  // after the size of index 2's DOOM12.ZIP
    bool doomDeleted;
    std::string zed;  // after the size of index 2's ZED.ZIP
  };
  const std::string deleted = "      deleted!\r\n\r\n";
  // /K with no digit asks about both files. In /k1 the Enter takes the default Y, and in the third
  // case x and ? are not answers. /K2 asks only when sizes differ: 3 against 5 bytes asks, while
  // the equal 1-byte ZED files are deleted at once. /K3 never asks.
  const Case cases[] = {
      {"/K", "yn", "12345", "5 " + kAsk + "Y" + deleted, true, kAsk + "N\r\n\r\n"},
      {"/k1", "\rY", "123", "3 " + kAsk + "Y" + deleted, true, kAsk + "Y" + deleted},
      {"/K", "x?Nn", "12345", "5 " + kAsk + "N\r\n\r\n", false, kAsk + "N\r\n\r\n"},
      {"/K2", "", "12345", "5 " + deleted, true, deleted},
      {"/K2", "nY", "123", "3 " + kAsk + "N\r\n\r\n", false, deleted},
      {"/K3", "", "123", "3 " + deleted, true, deleted},
      // /I goes first, so the 2 after it belongs to /K.
      {"/K/I2", "", "12345", "5 " + deleted, true, deleted},
  };
  for (const Case& c : cases) {
    KillBoard b(c.keys, c.size2);
    EXPECT_EQ(kExitOk, b.m.run(runDups, std::string("files cd1 /q ") + c.switches));
    EXPECT_EQ(kDoomLines + c.doom + kZedLines + c.zed, b.m.console.out) << c.switches;
    // Only index 2's DOOM12.ZIP can be deleted; index 1's files stay in every case.
    EXPECT_EQ(!c.doomDeleted, b.m.fs.exists("/board/cd/doom12.zip")) << c.switches;
    EXPECT_TRUE(b.m.fs.exists("/board/files/doom12.zip"));
    EXPECT_TRUE(b.m.fs.exists("/board/files/zed.zip"));
  }
}

TEST(DupsToolTest, EscAndEndOfInputStopTheRunAndCompleteTheCommonIndex) {
  // After Y deletes DOOM12, Esc or the end of input at the ZED question stops the scan as done:
  // nothing is echoed, zed.zip stays, and the exit is success.
  for (const char* keys : {"y\x1b", "y"}) {
    KillBoard b(keys);
    EXPECT_EQ(kExitOk, b.m.run(runDups, "files cd1 /i /k /q"));
    EXPECT_EQ(kDoomLines + "5 " + kAsk + "Y      deleted!\r\n\r\n" + kZedLines + kAsk + "\r\n",
              b.m.console.out);
    EXPECT_TRUE(b.m.fs.exists("/board/cd/zed/zed.zip"));
    // The records written before the stop, with index 2's whole path table.
    EXPECT_EQ(buildIndex({entry("DOOM12.ZIP", 0)}, {"C:\\CD\\", "C:\\CD\\ZED\\"}),
              b.m.fs.contents("COMMON.IDX"));
    // The two indexes, COMMON.IDX with no temporary beside it, and the three board files left
    // after index 2's doom12.zip is deleted.
    EXPECT_EQ(6u, b.m.fs.fileNames().size());
  }
}

TEST(DupsToolTest, KillTouchesOnlyFilesInsideTheirDrive) {
  struct Case {
    std::string path2;  // index 2's path for X.ZIP
    const char* name;
  };
  const Case cases[] = {
      {"C:\\..\\..\\OUTSIDE\\", "X.ZIP"},  // stays on C:, where no such file is
      {"\\OUTSIDE\\", "X.ZIP"},            // no drive: a host path
      {"/OUTSIDE/", "X.ZIP"},
      {"D:\\", "X.ZIP"},                   // not mapped
      {"", "X.ZIP"},                       // path number beyond the table
      {"C:\\", "X?.ZIP"},                  // wildcards name no file
      {"C:\\", "X/X.ZIP"},                 // a name holds no folder
  };
  for (const Case& c : cases) {
    testing::MemoryHost m(kBoard);
    m.fs.addFile("ONE.IDX", buildIndex({entry(c.name, 0)}, {"C:\\FILES\\"}));
    m.fs.addFile("TWO.IDX",
                 buildIndex({entry(c.name, c.path2.empty() ? 5 : 0)}, {c.path2}));
    m.fs.addFile("/board/FILES/X.ZIP", "x");
    m.fs.addFile("/OUTSIDE/X.ZIP", "x");
    m.fs.addFile("/board/X/X.ZIP", "x");
    m.fs.addFile("/board/X?.ZIP", "x");
    EXPECT_EQ(kExitOk, m.run(runDups, "one two /k3 /q")) << c.path2;
    std::string out = m.console.out;
    EXPECT_NE(std::string::npos, out.find("      unable to delete!\r\n\r\n")) << c.path2;
    // Besides ONE.IDX and TWO.IDX, all four planted files remain, whichever case is run.
    EXPECT_EQ(4u, m.fs.fileNames().size() - 2) << c.path2;
  }
  // A name without extension ends in a dot, which names the file.
  testing::MemoryHost m(kBoard);
  m.fs.addFile("ONE.IDX", buildIndex({entry("README", 0)}, {"C:\\A\\"}));
  m.fs.addFile("TWO.IDX", buildIndex({entry("README", 0)}, {"C:\\B\\"}));
  m.fs.addFile("/board/B/README", "r");
  EXPECT_EQ(kExitOk, m.run(runDups, "one two /k3 /q"));
  // Index 1's C:\A\README does not exist and shows size -1; index 2's copy is deleted at once
  // under /K3.
  EXPECT_EQ("C:\\A\\README.  -1 \r\nC:\\B\\README.   1       deleted!\r\n\r\n",
            m.console.out);
  EXPECT_FALSE(m.fs.exists("/board/B/README"));
}

TEST(DupsToolTest, KillNeverOffersTheFileBothIndexesName) {
  // Index 2 names index 1's DOOM12.ZIP through other letter case, and has a
  // real duplicate of ZED.ZIP: no question for the first, so the one answer
  // piped in goes to the second.
  const std::string same = "C:\\FILES\\DOOM12.ZIP   5 \r\nC:\\files\\DOOM12.ZIP   5 "
                           "      same file, not deleted!\r\n\r\n";
  for (const char* switches : {"/K", "/K2", "/K3"}) {
    testing::MemoryHost m(kBoard, "n");
    m.fs.addFile("ONE.IDX", buildSortedIndex({entry("DOOM12.ZIP", 0), entry("ZED.ZIP", 0)},
                                             {"C:\\FILES\\"}));
    m.fs.addFile("TWO.IDX", buildSortedIndex({entry("DOOM12.ZIP", 0), entry("ZED.ZIP", 1)},
                                             {"C:\\files\\", "C:\\CD\\"}));
    m.fs.addFile("/board/FILES/DOOM12.ZIP", "12345");
    m.fs.addFile("/board/FILES/ZED.ZIP", "z");
    m.fs.addFile("/board/CD/ZED.ZIP", "zz");
    EXPECT_EQ(kExitOk, m.run(runDups, std::string("one two /q ") + switches));
    std::string zed = "C:\\FILES\\ZED.ZIP   1 \r\nC:\\CD\\ZED.ZIP   2 ";
    zed += std::string(switches) == "/K3" ? "      deleted!\r\n\r\n" : kAsk + "N\r\n\r\n";
    EXPECT_EQ(same + zed, m.console.out) << switches;
    EXPECT_TRUE(m.fs.exists("/board/FILES/DOOM12.ZIP"));
    EXPECT_EQ(std::string(switches) != "/K3", m.fs.exists("/board/CD/ZED.ZIP")) << switches;
  }
  // An index compared with itself deletes nothing and asks nothing.
  KillBoard b("");
  // With an index against itself every pair is the same file, so no question is asked although no
  // keys are piped.
  EXPECT_EQ(kExitOk, b.m.run(runDups, "files files /q /k"));
  EXPECT_EQ("C:\\FILES\\DOOM12.ZIP   5 \r\nC:\\FILES\\DOOM12.ZIP   5 "
            "      same file, not deleted!\r\n\r\n"
            "C:\\FILES\\ZED.ZIP   1 \r\nC:\\FILES\\ZED.ZIP   1 "
            "      same file, not deleted!\r\n\r\n",
            b.m.console.out);
  EXPECT_TRUE(b.m.fs.exists("/board/files/doom12.zip"));
}

TEST(DupsToolTest, DamagedIndexesNeverCrash) {
  std::string one = filesIndex();
  std::string two = cdIndex();
  // Every prefix of FILES.IDX, from 0 bytes up to the whole file, is run as the only index, as
  // index 1 with /I and /C, and as index 2 with /K3. Each run may fail but must end with one of
  // the two statuses.
  for (size_t cut = 0; cut <= one.size(); ++cut) {
    for (const char* tail : {"one /q /i /c", "one two /q /i /c", "two one /q /k3"}) {
      testing::MemoryHost m(kBoard);
      m.fs.addFile("ONE.IDX", one.substr(0, cut));
      m.fs.addFile("TWO.IDX", two);
      int status = m.run(runDups, tail);
      EXPECT_TRUE(status == kExitOk || status == kExitFailure) << cut;
    }
  }
  // Letter starts that decrease or pass the count.
  std::string bad = one;
  bad[2 + 2 * 3] = 9;  // C
  bad[2 + 2 * 20] = 1;  // T
  testing::MemoryHost m(kBoard);
  m.fs.addFile("ONE.IDX", bad);
  m.fs.addFile("TWO.IDX", two);
  // The damaged index is read once as index 2 and once as index 1. groupRange gives groups with
  // decreasing bounds no records, and both runs end with success.
  EXPECT_EQ(kExitOk, m.run(runDups, "two one /q /i"));
  EXPECT_EQ(kExitOk, m.run(runDups, "one two /q /i"));
}

}  // namespace
}  // namespace vorla
