/*
 * Runs VORLA-LIST on index files held in an in-memory host and compares the console text it
 * prints. The cases cover the full output with banner and summary, quiet listings for several
 * masks, the help text, the not-found message, and headers or files that are damaged. sampleIndex
 * gives eight records over three paths, and one of those records names path 7, which is past the
 * end of the table. listQuiet runs with /Q and returns only the entry lines.
 */
#include "list/list_tool.h"

#include <gtest/gtest.h>

#include "tests/fixtures.h"

namespace vorla {
namespace {

using testing::crlf;
using testing::entry;

// The records are given out of order, yet the listings below number them in sorted order: 1STREAD
// comes before 1STREAD.ME, and _X is last.
std::string sampleIndex() {
  return testing::buildSortedIndex(
      {entry("1STREAD.ME", 0), entry("1STREAD", 1), entry("ARC.ZIP", 1),
       entry("AB.TXT", 0), entry("BIG.ZIP", 0), entry("ZOO.ZIP", 2),
       entry("_X.ZIP", 1), entry("BAD.ZIP", 7)},
      {"C:\\FILES\\", "D:\\CD\\UTILS\\", "E:\\"});
}

// Entry lines only, as /Q prints them.
std::string listQuiet(const std::string& index, const std::string& mask) {
  testing::MemoryHost m;
  m.fs.addFile("MAIN.IDX", index);
  // The mask comes before /q. An empty mask leaves "main  /q", which lists every record.
  EXPECT_EQ(kExitOk, m.run(runList, "main " + mask + " /q"));
  return m.console.out;
}

TEST(ListTest, WholeOutputWithBannerAndSummary) {
  testing::MemoryHost m;
  m.fs.addFile("main.idx", sampleIndex());
  EXPECT_EQ(kExitOk, m.run(runList, "Main a*.*"));
  std::string out = m.console.out;
  EXPECT_EQ(0u, out.find("\r\nVorla-List Version 1.10   (12/01/92)\r\n"
                         "   List entries in a PCBoard 14.5(a) File Index\r\n"));
  size_t summary = out.find("There are 8 files");
  ASSERT_NE(std::string::npos, summary);
  // <A counts the two 1STREAD names, A counts AB and ARC, B counts BAD and BIG, and Z+ counts ZOO
  // and _X, for 8 in all.
  EXPECT_EQ(crlf({"There are 8 files stored in the file index:  MAIN.IDX",
                  "There are 3 paths.      SearchMask:  A???????.???", "",
                  "An alphabetical breakdown is as follows:",
                  "<A:     2      A:     2      B:     2      C:     0      D:     0      E:     0",
                  " F:     0      G:     0      H:     0      I:     0      J:     0      K:     0",
                  " L:     0      M:     0      N:     0      O:     0      P:     0      Q:     0",
                  " R:     0      S:     0      T:     0      U:     0      V:     0      W:     0",
                  " X:     0      Y:     0     Z+:     2     ", "",
                  "File # 3      is AB      .TXT in path C:\\FILES\\",
                  "File # 4      is ARC     .ZIP in path D:\\CD\\UTILS\\"}),
            out.substr(summary));
}

TEST(ListTest, MasksAndScanRanges) {
  std::string index = sampleIndex();
  // BAD.ZIP names path 7 while the table holds only 3, so its line ends in an empty path and the
  // run still exits OK.
  EXPECT_EQ(crlf({"File # 4      is ARC     .ZIP in path D:\\CD\\UTILS\\",
                  "File # 5      is BAD     .ZIP in path ",  // path 7 of 3
                  "File # 6      is BIG     .ZIP in path C:\\FILES\\",
                  "File # 7      is ZOO     .ZIP in path E:\\",
                  "File # 8      is _X      .ZIP in path D:\\CD\\UTILS\\"}),
            listQuiet(index, "*.ZIP"));
  // A mask with no extension matches both 1STREAD and 1STREAD.ME here.
  EXPECT_EQ(crlf({"File # 1      is 1STREAD .    in path D:\\CD\\UTILS\\",
                  "File # 2      is 1STREAD .ME  in path C:\\FILES\\"}),
            listQuiet(index, "1STREAD"));
  // The Q group holds no records, so the scanned range is empty and nothing at all is printed.
  EXPECT_EQ("", listQuiet(index, "Q*"));
  std::string all = listQuiet(index, "");
  // Each of the 8 records gives one line ending in CRLF.
  EXPECT_EQ(8, std::count(all.begin(), all.end(), '\n'));
}

TEST(ListTest, HelpAndNotFound) {
  testing::MemoryHost m;
  // /Q alone names no index, so the help text is printed and the usage status is returned.
  EXPECT_EQ(kExitUsage, m.run(runList, "/Q"));
  EXPECT_EQ(crlf({"VORLA-LIST - No Index File Specified!", "",
                  "Syntax: VORLA-LIST indexname[.IDX]  [filemask]  [/Q]", "",
                  "Where indexname[.IDX] is the name of the index file to list.",
                  " and [filemask] is the file or wildcard match to list.", "",
                  "[/Q] supresses the header info from the output."}),
            m.console.out);
  testing::MemoryHost n;
  // The message shows the name upper-cased and with .IDX added.
  EXPECT_EQ(kExitFailure, n.run(runList, "c:\\pcb\\main /q"));
  EXPECT_EQ("\"C:\\PCB\\MAIN.IDX\" not found!\r\n", n.console.out);
}

// Damaged headers never read outside the file and never crash.
TEST(ListTest, DamagedIndexes) {
  std::string index = sampleIndex();
  std::string beyond = index;
  // The header now claims 255 records, but only 8 are stored. The summary prints 255, and the path
  // count worked out from the file size against 255 records comes out as -47.
  beyond[0] = static_cast<char>(0xff);  // count 255 of 8 records
  beyond[1] = 0;
  testing::MemoryHost m;
  m.fs.addFile("MAIN.IDX", beyond);
  EXPECT_EQ(kExitOk, m.run(runList, "MAIN"));
  EXPECT_NE(std::string::npos, m.console.out.find("There are 255 files"));
  EXPECT_NE(std::string::npos, m.console.out.find("There are -47 paths."));

  // An empty file, 127 bytes and 128 bytes of 0xff each still end with exit OK under /Q.
  for (std::string bytes : {std::string(), std::string(127, 'A'),
                            std::string(128, '\xff')}) {
    testing::MemoryHost d;
    d.fs.addFile("MAIN.IDX", bytes);
    EXPECT_EQ(kExitOk, d.run(runList, "MAIN /Q"));
  }
  testing::MemoryHost dir;
  dir.fs.addDirectory("MAIN.IDX");
  // A directory under the index name fails the run.
  EXPECT_EQ(kExitFailure, dir.run(runList, "MAIN"));
}

}  // namespace
}  // namespace vorla
