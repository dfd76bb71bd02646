#include "dirs/dirs_tool.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "tests/fixtures.h"

namespace vorla {
namespace {

using testing::crlf;
using testing::entry;

std::string fileLine(const std::string& name) {
  std::string line = name;
  line.resize(12, ' ');
  return line + "    12345  01-27-94  Description";
}

const std::string kHelp = crlf(
    {"", "Syntax: VORLA-DIRS [@]indexname[.IDX]  [@]dirfile.ext [/Q] [/M]", "",
     "Where indexname[.IDX] is the name of the index file to check.",
     " and [dirfile.ext] is the text file to strip.",
     " Either may be a file containing a list of files if preceeded by '@'", "",
     "[/Q] supresses the header info from the output.", "",
     "[/M] write missing files to seperate file.", "",
     "[/B] rename origional file as .BAK istead of deleting it."});

std::string listingOf(std::initializer_list<std::string> names) {
  std::string out = crlf({"Area"});
  for (const std::string& n : names) out += crlf({fileLine(n)});
  return out;
}

class DirsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m.fs.addFile("CD1.IDX", testing::buildSortedIndex({entry("A.ZIP", 0)}, {"D:\\"}));
    m.fs.addFile("CD2.IDX", testing::buildSortedIndex({entry("B.ZIP", 0)}, {"E:\\"}));
    m.fs.addFile("DIR1", listingOf({"A.ZIP", "B.ZIP", "C.ZIP"}));
    m.fs.addFile("DIR2", listingOf({"B.ZIP", "D.ZIP"}));
  }
  testing::MemoryHost m;
};

TEST_F(DirsTest, BannerAndDirectIndex) {
  EXPECT_EQ(kExitOk, m.run(runDirs, "cd1 dir1"));
  EXPECT_EQ(0u, m.console.out.find(
                    crlf({"", "Vorla-Dirs Version 1.00   (07/22/93)",
                          "   Strip files not found in an .IDX from a DIR listing."})));
  EXPECT_EQ(std::string::npos, m.console.out.find('\x1b'));  // not a terminal
  EXPECT_EQ(crlf({"", "Dir File: DIR1"}),
            m.console.out.substr(m.console.out.size() - 18));
  EXPECT_EQ(listingOf({"A.ZIP"}), m.fs.contents("DIR1"));
  EXPECT_EQ(4u, m.fs.fileNames().size());  // no DEL, BAK or working file
}

TEST_F(DirsTest, ClearsTheScreenOnlyOnATerminal) {
  m.console.terminal = true;
  EXPECT_EQ(kExitOk, m.run(runDirs, "/Q cd1 dir1"));
  EXPECT_EQ("\x1b[2J\x1b[H" + crlf({"Dir File: DIR1"}), m.console.out);
}

TEST_F(DirsTest, ListsOfIndexesAndListings) {
  // LF line ends, quotes, a comma, a blank line, Ctrl-Z; missing entries.
  m.fs.addFile("INDEXES.LST", "  NOPE\ncd2.bak,\"CD1\"\n\nGONE.IDX\x1a" "CD9\n");
  m.fs.addFile("DIRS.LST", "DIR1\r\nMISSING\r\nDIR2\r\n");
  EXPECT_EQ(kExitFailure, m.run(runDirs, "@indexes.lst @dirs.lst /q /m"));
  EXPECT_EQ(crlf({"Dir File: DIR1", "Dir File: MISSING", "\"MISSING\" not found!",
                  "Dir File: DIR2"}),
            m.console.out);
  EXPECT_EQ("", m.console.err);
  EXPECT_EQ(listingOf({"A.ZIP", "B.ZIP"}), m.fs.contents("DIR1"));
  EXPECT_EQ(crlf({fileLine("C.ZIP")}), m.fs.contents("DIR1.DEL"));
  EXPECT_EQ(listingOf({"B.ZIP"}), m.fs.contents("DIR2"));
  EXPECT_EQ(crlf({fileLine("D.ZIP")}), m.fs.contents("DIR2.DEL"));
  EXPECT_FALSE(m.fs.exists("MISSING"));
  EXPECT_FALSE(m.fs.exists("MISSING.DEL"));
}

TEST_F(DirsTest, NamesHeldAnywhereInAnIndexOutOfOrder) {
  // B.ZIP renamed to Z.ZIP in place: the index is out of order and its
  // letter starts still say that group Z is empty.
  m.fs.addFile("EDITED.IDX", testing::buildSortedIndex(
                                 {entry("A.ZIP", 0), entry("B.ZIP", 0), entry("C.ZIP", 0)},
                                 {"D:\\"}));
  std::string edited = m.fs.contents("EDITED.IDX");
  edited[128 + 13] = 'Z';
  m.fs.addFile("EDITED.IDX", edited);
  m.fs.addFile("ALL.DIR", listingOf({"A.ZIP", "Z.ZIP", "C.ZIP", "B.ZIP"}));
  EXPECT_EQ(kExitOk, m.run(runDirs, "/q /m edited all.dir"));
  EXPECT_EQ(listingOf({"A.ZIP", "Z.ZIP", "C.ZIP"}), m.fs.contents("ALL.DIR"));
  EXPECT_EQ(crlf({fileLine("B.ZIP")}), m.fs.contents("ALL.DEL"));
}

TEST_F(DirsTest, NoWorkingFileOfAStrippedListingRemains) {
  m.fs.addFile("DIRS.LST", "DIR1\r\nDIR2\r\n");
  for (const char* tail : {"/q cd1 @dirs.lst", "/q /b cd1 @dirs.lst"}) {
    m.fs.addFile("dir1.$$$", "an old working file");
    m.fs.addFile("DIR2.$$$", "another");
    m.fs.addFile("DIR3.$$$", "a listing not stripped");
    EXPECT_EQ(kExitOk, m.run(runDirs, tail));
    EXPECT_FALSE(m.fs.exists("dir1.$$$")) << tail;
    EXPECT_FALSE(m.fs.exists("DIR2.$$$")) << tail;
    EXPECT_TRUE(m.fs.exists("DIR3.$$$")) << tail;
  }
  // A strip that fails leaves everything as it was.
  m.fs.addFile("DIR1.$$$", "old");
  m.fs.failRenames = true;
  EXPECT_EQ(kExitFailure, m.run(runDirs, "/q cd1 dir1"));
  EXPECT_EQ("old", m.fs.contents("DIR1.$$$"));
  EXPECT_EQ(listingOf({"A.ZIP"}), m.fs.contents("DIR1"));
}

TEST_F(DirsTest, SwitchesFoundInsideWords) {
  EXPECT_EQ(kExitOk, m.run(runDirs, "cd2/b/Q dir1/m"));
  EXPECT_EQ(crlf({"Dir File: DIR1"}), m.console.out);
  EXPECT_EQ(listingOf({"B.ZIP"}), m.fs.contents("DIR1"));
  EXPECT_TRUE(m.fs.exists("DIR1.DEL"));
  EXPECT_TRUE(m.fs.exists("DIR1.BAK"));
}

TEST_F(DirsTest, ErrorBlock) {
  struct Case {
    std::string tail;
    std::string first;
  } cases[] = {
      {"/q", "VORLA-DIRS - No Index File Specified!\r\nVORLA-DIRS - No Dir File Specified!\r\n"},
      {"/q @ dir1", "VORLA-DIRS - No Index File Specified!\r\n"},
      {"/q cd1", "VORLA-DIRS - No Dir File Specified!\r\n"},
      {"/q cd1 @", "VORLA-DIRS - No Dir File Specified!\r\n"},
  };
  for (const Case& c : cases) {
    testing::MemoryHost h;
    EXPECT_EQ(kExitUsage, h.run(runDirs, c.tail));
    EXPECT_EQ(c.first + kHelp, h.console.out) << c.tail;
  }
}

TEST_F(DirsTest, NotFoundLines) {
  struct Case {
    std::string tail;
    std::string line;
  } cases[] = {
      {"/q cd3 dir1", "\"CD3.IDX\" not found!"},  // the name as it is opened
      {"/q @cd1 dir1", "\"CD1\" not found!"},    // a list gets no extension
      {"/q cd1 dir3", "\"DIR3\" not found!"},
      {"/q cd1 @dirs.lst", "\"DIRS.LST\" not found!"},
      {"/q cd3 dir3", "\"CD3.IDX\" not found!"},
  };
  for (const Case& c : cases) {
    testing::MemoryHost h;
    h.fs.addFile("CD1.IDX", testing::buildSortedIndex({entry("A.ZIP", 0)}, {"D:\\"}));
    h.fs.addFile("DIR1", listingOf({"A.ZIP"}));
    EXPECT_EQ(kExitFailure, h.run(runDirs, c.tail));
    EXPECT_EQ(crlf({c.line}), h.console.out) << c.tail;
    EXPECT_EQ(2u, h.fs.fileNames().size());
  }
  // Typed with its extension, the index is found as before.
  EXPECT_EQ(kExitOk, m.run(runDirs, "/q cd1.idx dir2"));
}

TEST_F(DirsTest, RefusedListingGetsItsLineAndTheRunGoesOn) {
  m.fs.addFile("OLD.DEL", listingOf({"A.ZIP"}));
  m.fs.addFile("DIRS.LST", "OLD.DEL\r\nDIR2\r\n");
  EXPECT_EQ(kExitFailure, m.run(runDirs, "/q /m cd1 @dirs.lst"));
  EXPECT_EQ(crlf({"Dir File: OLD.DEL", "Dir File: DIR2"}), m.console.out);
  EXPECT_EQ("VORLA-DIRS: cannot strip OLD.DEL: its missing-files name OLD.DEL"
            " is the listing itself\n",
            m.console.err);
  EXPECT_EQ(listingOf({"A.ZIP"}), m.fs.contents("OLD.DEL"));
  EXPECT_EQ(listingOf({}), m.fs.contents("DIR2"));
}

// A file that an earlier listing of the run wrote is found by a later name
// in another letter case: a folder is read again once a listing is written.
TEST_F(DirsTest, LaterListingFindsAFileAnEarlierOneWrote) {
  m.fs.addFile("DIRS.LST", "DIR1\r\ndir1.del\r\n");
  EXPECT_EQ(kExitFailure, m.run(runDirs, "/q /m cd1 @dirs.lst"));
  EXPECT_EQ(crlf({"Dir File: DIR1", "Dir File: dir1.del"}), m.console.out);
  EXPECT_EQ("VORLA-DIRS: cannot strip dir1.del: its missing-files name dir1.DEL"
            " is the listing itself\n",
            m.console.err);
}

// A list longer than the indexes a run keeps open from their headers to
// their names: every index counts, in its place in the list, and one that
// cannot be read stops the run wherever it stands.
TEST_F(DirsTest, LongIndexListsReadEveryIndex) {
  std::string list;
  for (int k = 1; k <= 70; ++k) {
    std::string name = "L" + std::to_string(k);
    m.fs.addFile(name + ".IDX", testing::buildSortedIndex({entry(name + ".ZIP", 0)}, {"D:\\"}));
    list += name + (k == 66 ? "\r\nGONE\r\n" : "\r\n");
  }
  m.fs.addFile("LONG.LST", list);
  m.fs.addFile("DIR3", listingOf({"L1.ZIP", "L64.ZIP", "L65.ZIP", "L70.ZIP", "L71.ZIP"}));
  EXPECT_EQ(kExitOk, m.run(runDirs, "/q @long.lst dir3"));
  EXPECT_EQ(listingOf({"L1.ZIP", "L64.ZIP", "L65.ZIP", "L70.ZIP"}), m.fs.contents("DIR3"));
  for (int k : {69, 3}) {  // the first unreadable one in the list is reported
    m.fs.setUnreadable("L" + std::to_string(k) + ".IDX");
    m.console.err.clear();
    EXPECT_EQ(kExitFailure, m.run(runDirs, "/q @long.lst dir3"));
    EXPECT_EQ("VORLA-DIRS: cannot read L" + std::to_string(k) + ".IDX: Permission denied\n",
              m.console.err);
  }
}

// An index that exists but cannot be opened: its lines would all be
// stripped, so nothing is touched.
TEST(DirsUnreadableIndexTest, StopsBeforeAnyListing) {
  struct Refusing : MemoryFileSystem {
    std::unique_ptr<File> open(const std::string& path, OpenMode mode,
                               SystemError* err) override {
      if (path.find("BROKEN") != std::string::npos) {
        *err = {EACCES, "Permission denied"};
        return nullptr;
      }
      return MemoryFileSystem::open(path, mode, err);
    }
  } fs;
  BufferConsole console;
  Host host(fs, console);
  fs.addFile("CD1.IDX", testing::buildSortedIndex({entry("A.ZIP", 0)}, {"D:\\"}));
  fs.addFile("BROKEN.IDX", testing::buildSortedIndex({entry("B.ZIP", 0)}, {"D:\\"}));
  fs.addFile("IDX.LST", "CD1\r\nBROKEN\r\n");
  fs.addFile("DIR1", listingOf({"A.ZIP", "B.ZIP"}));
  EXPECT_EQ(kExitFailure, runDirs(host, "/q @idx.lst dir1"));
  EXPECT_EQ("", console.out);
  EXPECT_EQ("VORLA-DIRS: cannot read BROKEN.IDX: Permission denied\n", console.err);
  EXPECT_EQ(listingOf({"A.ZIP", "B.ZIP"}), fs.contents("DIR1"));

  // Named directly, it fails the existence test like any tool's input.
  console.err.clear();
  EXPECT_EQ(kExitFailure, runDirs(host, "/q broken dir1"));
  EXPECT_EQ("\"BROKEN.IDX\" not found!\r\n", console.out);
  // ... and the reason why beside it: it is there but does not open.
  EXPECT_EQ("VORLA-DIRS: cannot read BROKEN.IDX: Permission denied\n", console.err);
}

// An index or a list taken as a listing would be stripped to nothing
// (a count byte of 26 ends its text): refused, and the run goes on.
TEST_F(DirsTest, IndexesAndListsAreNeverStripped) {
  std::string cd1 = m.fs.contents("CD1.IDX");
  EXPECT_EQ(kExitFailure, m.run(runDirs, "/q cd1 cd1.idx"));
  EXPECT_EQ("VORLA-DIRS: cannot strip CD1.IDX: it is one of the indexes\n", m.console.err);
  EXPECT_EQ(cd1, m.fs.contents("CD1.IDX"));

  m.console.err.clear();
  m.fs.addFile("IDX.LST", "CD1\r\n");
  m.fs.addFile("DIRS.LST", "dirs.lst\r\nIDX.LST\r\ncd1.idx\r\nDIR1\r\n");
  EXPECT_EQ(kExitFailure, m.run(runDirs, "/q @idx.lst @dirs.lst"));
  EXPECT_EQ("VORLA-DIRS: cannot strip dirs.lst: it is one of the lists\n"
            "VORLA-DIRS: cannot strip IDX.LST: it is one of the lists\n"
            "VORLA-DIRS: cannot strip cd1.idx: it is one of the indexes\n",
            m.console.err);
  EXPECT_EQ("CD1\r\n", m.fs.contents("IDX.LST"));
  EXPECT_EQ(cd1, m.fs.contents("CD1.IDX"));
  EXPECT_EQ(listingOf({"A.ZIP"}), m.fs.contents("DIR1"));
}

// Names in the lists are data: a host path or a ".." run stays on the
// current drive, here C: with the working folder at C:\PCB.
TEST(DirsNamesFromListsTest, StayOnTheDrive) {
  testing::MemoryHost m({{'C', "/c"}});
  m.fs.workingDir = "/c/PCB";
  m.fs.addFile("/c/PCB/CD1.IDX", testing::buildSortedIndex({entry("A.ZIP", 0)}, {"D:\\"}));
  const std::string victim = listingOf({"A.ZIP", "B.ZIP"});
  m.fs.addFile("/etc/files.dir", victim);
  m.fs.addFile("/c/etc/files.dir", victim);
  m.fs.addFile("/c/PCB/DIRS.LST", "/etc/files.dir\r\n..\\..\\..\\outside.dir\r\n");
  m.fs.addFile("/outside.dir", victim);
  EXPECT_EQ(kExitFailure, m.run(runDirs, "/q cd1 @dirs.lst"));
  EXPECT_EQ(victim, m.fs.contents("/etc/files.dir"));
  EXPECT_EQ(victim, m.fs.contents("/outside.dir"));
  EXPECT_EQ(listingOf({"A.ZIP"}), m.fs.contents("/c/etc/files.dir"));
  EXPECT_EQ(crlf({"Dir File: C:\\etc\\files.dir", "Dir File: C:\\outside.dir",
                  "\"C:\\outside.dir\" not found!"}),
            m.console.out);
}

}  // namespace
}  // namespace vorla
