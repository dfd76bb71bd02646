/*
 * Runs the tool on the in-memory board and checks the console, the stamped index bytes and the
 * rewritten lists, plus rewritePathList alone for each placement. Further cases cover missing and
 * damaged indexes, refused and read-only lists, write and rename failures, names that try to leave
 * the drives, and lists reached through links.
 */
#include "cdrom/rset_tool.h"

#include <gtest/gtest.h>

#include "cdrom/cdrom_test_board.h"

namespace vorla {
namespace {

using testing::CdromBoard;
using testing::crlf;
using testing::pathLetters;

TEST(RsetTest, TwoDiscExampleRun) {
  CdromBoard b;
  std::string list = crlf({"REM main", "%C:\\PCB\\MAIN.IDX", "%C:\\CD\\TWO.IDX", "REM end"});
  b.m.fs.addFile("/c/PCB/PATHS.LST", list);
  b.m.fs.addFile("/c/PCB/PATHS2.LST", list);

  // A lowercase name without an extension, plus /q: .CFG is added and no banner is printed, so the
  // output starts with the disc lines.
  EXPECT_EQ(0, b.m.run(runRset, "c:\\pcb\\cdrom /q"));
  // DISC ONE's index exists but no drive holds the disc, since D is empty. DISC TWO's probe is
  // found on E, the second letter of DEF. The empty line comes from endLine.
  EXPECT_EQ(crlf({"DISC ONE is OffLine.", "DISC TWO is OnLine in Drive E:", "",
                  "C:\\PCB\\PATHS.LST adjusted.", "C:\\PCB\\PATHS2.LST adjusted."}),
            b.m.console.out);
  EXPECT_EQ("", b.m.console.err);

  std::string one = b.m.fs.contents("/c/CD/ONE.IDX");
  std::string two = b.m.fs.contents("/c/CD/TWO.IDX");
  EXPECT_EQ("@@", pathLetters(one));
  EXPECT_EQ("EE", pathLetters(two));
  std::string before = testing::discIndex();
  // Byte 0 of each path, where pathLetters reads it, becomes E. Every other byte, the stray bytes
  // after the table included, is as built.
  before[128 + 26] = before[128 + 26 + 64] = 'E';
  EXPECT_EQ(before, two);  // nothing but byte 0 of each path changed

  // TWO's old line is dropped from the first run, then both discs follow that run in list order,
  // before REM end.
  EXPECT_EQ(crlf({"REM main", "%C:\\PCB\\MAIN.IDX", "%C:\\CD\\ONE.IDX", "%C:\\CD\\TWO.IDX",
                  "REM end"}),
            b.m.fs.contents("/c/PCB/PATHS.LST"));
  // The further list names only the online disc.
  EXPECT_EQ(crlf({"REM main", "%C:\\PCB\\MAIN.IDX", "%C:\\CD\\TWO.IDX", "REM end"}),
            b.m.fs.contents("/c/PCB/PATHS2.LST"));
  // The BAK-named files were renamed over the lists.
  EXPECT_FALSE(b.m.fs.exists("/c/PCB/PATHS.BAK"));
  EXPECT_FALSE(b.m.fs.exists("/c/PCB/PATHS2.BAK"));
}

TEST(RsetTest, QuotedDiscCountStampsEveryDisc) {
  CdromBoard b;
  // The quoted count still reads as 2. The board's path lists do not exist, so no "adjusted" line
  // appears.
  b.discs(crlf({"\"2\", DEF", "DISC ONE,C:\\CD\\ONE.IDX,ONE\\DISC.ONE",
                "DISC TWO,C:\\CD\\TWO.IDX,TWO\\DISC.TWO"}));
  EXPECT_EQ(0, b.m.run(runRset, "C:\\PCB\\CDROM /Q"));
  EXPECT_EQ(crlf({"DISC ONE is OffLine.", "DISC TWO is OnLine in Drive E:", ""}),
            b.m.console.out);
  EXPECT_EQ("@@", pathLetters(b.m.fs.contents("/c/CD/ONE.IDX")));
  EXPECT_EQ("EE", pathLetters(b.m.fs.contents("/c/CD/TWO.IDX")));
}

TEST(RsetTest, PlacementsAndListsZeroVersusFurther) {
  // ONE is offline with its index, TWO is online in drive position 2, and GONE has no index.
  std::vector<DiscState> discs = {
      {"C:\\CD\\ONE.IDX", 0}, {"C:\\CD\\TWO.IDX", 2}, {"C:\\CD\\GONE.IDX", -1}};
  // What list 0 and a further list receive: the offline disc goes only into list 0.
  const std::string main = "%C:\\CD\\ONE.IDX\r\n%C:\\CD\\TWO.IDX\r\n";
  const std::string further = "%C:\\CD\\TWO.IDX\r\n";
  // Two other lines, a run of three index lines (disc lines among them),
  // more other lines, and a later index line.
  const std::string list = crlf({"REM 1", "", "%C:\\A.IDX", "%C:\\CD\\GONE.IDX",
                                 "%C:\\CD\\TWO.IDX", "REM 2", "%C:\\CD\\ONE.IDX", "%C:\\B.IDX"});
  const std::string head = crlf({"REM 1", "", "%C:\\A.IDX"});
  const std::string rest = crlf({"REM 2", "%C:\\B.IDX"});
  struct Case {
    const char* name;
    std::string text;
    IndexPlacement placement;
    std::string list0, list1;
  } cases[] = {
      {"top", list, IndexPlacement::kTop, main + head + rest, further + head + rest},
      {"after the first run", list, IndexPlacement::kAfterFirstRun, head + main + rest,
       head + further + rest},
      {"end", list, IndexPlacement::kEnd, head + rest + main, head + rest + further},
      {"after, no index line", crlf({"REM", ""}), IndexPlacement::kAfterFirstRun,
       crlf({"REM", ""}) + main, crlf({"REM", ""}) + further},
      {"after, index lines to the end", crlf({"REM", "%C:\\A.IDX", "%C:\\CD\\ONE.IDX"}),
       IndexPlacement::kAfterFirstRun, crlf({"REM", "%C:\\A.IDX"}) + main,
       crlf({"REM", "%C:\\A.IDX"}) + further},
      {"empty list", "", IndexPlacement::kAfterFirstRun, main, further},
      {"other case kept", crlf({"%c:\\cd\\two.idx", "%C:\\CD\\TWO.IDX "}),
       IndexPlacement::kEnd, crlf({"%c:\\cd\\two.idx", "%C:\\CD\\TWO.IDX "}) + main,
       crlf({"%c:\\cd\\two.idx", "%C:\\CD\\TWO.IDX "}) + further},
      {"LF, CR and Ctrl-Z", "REM a\nREM b\r%C:\\CD\\TWO.IDX\nREM c\x1a" "REM d\r\n",
       IndexPlacement::kAfterFirstRun, crlf({"REM a", "REM b"}) + main + crlf({"REM c"}),
       crlf({"REM a", "REM b"}) + further + crlf({"REM c"})},
  };
  // Each case is checked as the main list and as a further list. When no index line appears or the
  // run never ends, the disc lines go at the end. Lines that differ only in case or blanks are not
  // disc lines. Line ends become CR LF, and text after Ctrl-Z goes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.list0, rewritePathList(c.text, discs, c.placement, 0));
    EXPECT_EQ(c.list1, rewritePathList(c.text, discs, c.placement, 1));
  }
}

TEST(RsetTest, MissingIndexIsNamedInNoList) {
  CdromBoard b;
  b.discs(crlf({"2,DEF", "DISC ONE,C:\\CD\\ONE.IDX,ONE\\DISC.ONE",
                "DISC TWO,C:\\CD\\NONE.IDX,TWO\\DISC.TWO"}));
  b.config("Y", {"C:\\PCB\\PATHS.LST", "0", "C:\\PCB\\NOT.USED"});
  b.m.fs.addFile("/c/PCB/PATHS.LST", crlf({"%C:\\CD\\NONE.IDX", "REM"}));
  b.m.fs.addFile("/c/PCB/NOT.USED", "REM\r\n");

  EXPECT_EQ(0, b.m.run(runRset, "C:\\PCB\\CDROM.CFG /Q"));
  // The missing index is reported before DISC TWO's state line, which says OffLine even though E
  // holds the disc.
  EXPECT_EQ(crlf({"DISC ONE is OffLine.", "Missing Index File: C:\\CD\\NONE.IDX",
                  "DISC TWO is OffLine.", "", "C:\\PCB\\PATHS.LST adjusted."}),
            b.m.console.out);
  // NONE.IDX's line is dropped and not replaced; only ONE, offline with its index present, is
  // named.
  EXPECT_EQ(crlf({"%C:\\CD\\ONE.IDX", "REM"}), b.m.fs.contents("/c/PCB/PATHS.LST"));
  EXPECT_EQ("REM\r\n", b.m.fs.contents("/c/PCB/NOT.USED"));
}

TEST(RsetTest, ListsThatAreSkippedRefusedOrNamedWithoutExtension) {
  CdromBoard b;
  // A missing list is passed over silently; a list named *.BAK would be
  // its own BAK-named file and is refused; a list without an extension
  // goes through NAME.BAK.
  b.config("", {"C:\\PCB\\NONE.LST", "2", "C:\\PCB\\OLD.bak", "C:\\PCB\\PATHS"});
  b.m.fs.addFile("/c/PCB/OLD.bak", "REM old\r\n");
  b.m.fs.addFile("/c/PCB/PATHS", "REM\n");

  // The refused list makes the status 1, and the other lists are still handled.
  EXPECT_EQ(1, b.m.run(runRset, "C:\\PCB\\CDROM /Q"));
  EXPECT_EQ(crlf({"DISC ONE is OffLine.", "DISC TWO is OnLine in Drive E:", "",
                  "C:\\PCB\\PATHS adjusted."}),
            b.m.console.out);
  EXPECT_EQ(
      "VORLA-RSET: cannot rewrite C:\\PCB\\OLD.bak: the list is its own BAK-named file "
      "C:\\PCB\\OLD.BAK\n",
      b.m.console.err);
  EXPECT_EQ("REM old\r\n", b.m.fs.contents("/c/PCB/OLD.bak"));
  // The list without an extension gets CR LF ends and, as a further list, only the online disc.
  EXPECT_EQ(crlf({"REM", "%C:\\CD\\TWO.IDX"}), b.m.fs.contents("/c/PCB/PATHS"));
  EXPECT_FALSE(b.m.fs.exists("/c/PCB/PATHS.BAK"));
}

TEST(RsetTest, NegativeListCountRewritesNoList) {
  CdromBoard b;
  // N = -1 drops even the main list.
  b.config("", {"C:\\PCB\\PATHS.LST", "-1"});
  b.m.fs.addFile("/c/PCB/PATHS.LST", "REM\r\n");
  EXPECT_EQ(0, b.m.run(runRset, "C:\\PCB\\CDROM /Q"));
  EXPECT_EQ(crlf({"DISC ONE is OffLine.", "DISC TWO is OnLine in Drive E:", ""}),
            b.m.console.out);
  EXPECT_EQ("REM\r\n", b.m.fs.contents("/c/PCB/PATHS.LST"));
}

TEST(RsetTest, FailuresAreReportedAndLoseNoList) {
  const std::string list = "REM keep me\r\n";
  {
    SCOPED_TRACE("read-only disc index");
    CdromBoard b;
    // TWO.IDX stays unchanged. ONE, handled first, keeps its stamp, and the lists are still
    // rewritten.
    b.m.fs.setReadOnly("/c/CD/TWO.IDX", true);
    b.m.fs.addFile("/c/PCB/PATHS.LST", list);
    EXPECT_EQ(1, b.m.run(runRset, "C:\\PCB\\CDROM /Q"));
    EXPECT_EQ(0u, b.m.console.err.find("VORLA-RSET: cannot write C:\\CD\\TWO.IDX: "));
    EXPECT_EQ(testing::discIndex(), b.m.fs.contents("/c/CD/TWO.IDX"));
    EXPECT_EQ("@@", pathLetters(b.m.fs.contents("/c/CD/ONE.IDX")));
    EXPECT_NE(std::string::npos, b.m.console.out.find("C:\\PCB\\PATHS.LST adjusted."));
  }
  {
    SCOPED_TRACE("full disk while writing the BAK-named file");
    CdromBoard b;
    b.m.fs.addFile("/c/PCB/PATHS.LST", list);
    // Each board index has two paths 64 bytes apart, so the limit leaves room for stamping both
    // indexes but not for the new list text.
    b.m.fs.failWritesAfter = 4 * 64 + 5;  // the indexes get their letters
    EXPECT_EQ(1, b.m.run(runRset, "C:\\PCB\\CDROM /Q"));
    EXPECT_EQ("VORLA-RSET: cannot write C:\\PCB\\PATHS.BAK: No space left on device\n",
              b.m.console.err);
    // The old list is intact and the half-written working file is gone.
    EXPECT_EQ(list, b.m.fs.contents("/c/PCB/PATHS.LST"));
    EXPECT_FALSE(b.m.fs.exists("/c/PCB/PATHS.BAK"));
    EXPECT_EQ(std::string::npos, b.m.console.out.find("adjusted"));
  }
  {
    SCOPED_TRACE("failed rename");
    CdromBoard b;
    b.m.fs.addFile("/c/PCB/PATHS.LST", list);
    // The working file is fully written, and only the rename over the list fails.
    b.m.fs.failRenames = true;
    EXPECT_EQ(1, b.m.run(runRset, "C:\\PCB\\CDROM /Q"));
    EXPECT_EQ(0u, b.m.console.err.find("VORLA-RSET: cannot rename C:\\PCB\\PATHS.BAK: "));
    EXPECT_EQ(list, b.m.fs.contents("/c/PCB/PATHS.LST"));
    EXPECT_FALSE(b.m.fs.exists("/c/PCB/PATHS.BAK"));  // the new text goes with it
  }
}

TEST(RsetTest, DamagedIndexesAreStampedWithinTheirBytes) {
  CdromBoard b;
  std::string overCount = testing::discIndex();
  overCount[0] = '\x40';  // 64 records claimed, none there
  std::string shortFile = "\x02";
  b.m.fs.addFile("/c/CD/ONE.IDX", overCount);
  b.m.fs.addFile("/c/CD/TWO.IDX", shortFile);
  // Stamping stays inside each file's bytes. A table claimed past the end and a one-byte file both
  // stay as they were, with no error.
  EXPECT_EQ(0, b.m.run(runRset, "C:\\PCB\\CDROM /Q"));
  EXPECT_EQ(overCount, b.m.fs.contents("/c/CD/ONE.IDX"));
  EXPECT_EQ(shortFile, b.m.fs.contents("/c/CD/TWO.IDX"));
  EXPECT_EQ("", b.m.console.err);
}

TEST(RsetTest, ErrorBlockAndNotFoundLines) {
  CdromBoard b;
  // With only /q there is no configuration name: the help block is printed and the status is 2.
  EXPECT_EQ(2, b.m.run(runRset, "/q"));
  EXPECT_EQ(crlf({"VORLA-RSET - no configuration file specified!", "",
                  "Syntax: VORLA-RSET ConfigFile  [/Q]", "",
                  "Where: ConfigFile = Drive:\\Path\\FileName of the configuration file.", "",
                  "[/Q] supresses the header info from the output.", ""}),
            b.m.console.out);

  b.m.console.out.clear();
  // Without /q the banner comes first, and the prefix length covers exactly its three CR LF lines.
  EXPECT_EQ(1, b.m.run(runRset, "c:\\pcb\\none"));
  EXPECT_EQ(crlf({"", "Vorla-RSet Version 1.20   (09/19/93)",
                  "   Set Active CD-Roms and Drives in PCBoard File Indexes"}),
            b.m.console.out.substr(0, 2 + 38 + 58));
  // The not-found line shows the name upper-cased, with .CFG added.
  EXPECT_NE(std::string::npos, b.m.console.out.find("\r\n\r\n\"C:\\PCB\\NONE.CFG\" not found!\r\n"));

  b.m.console.out.clear();
  SystemError err;
  ASSERT_TRUE(b.m.fs.remove("/c/PCB/DISCS.LST", &err));
  // A missing disc list stops the run before any index is stamped.
  EXPECT_EQ(1, b.m.run(runRset, "C:\\PCB\\CDROM /Q"));
  EXPECT_EQ("\"C:\\PCB\\DISCS.LST\" not found!\r\n", b.m.console.out);
  EXPECT_EQ(testing::discIndex(), b.m.fs.contents("/c/CD/ONE.IDX"));
}

// A hostile disc list or configuration reaches nothing off the drives:
// host paths and ".." runs stay on the current drive.
TEST(RsetTest, NamesFromFilesStayOnTheDrives) {
  CdromBoard b;
  // Relative names resolve from C:\PCB.
  b.m.fs.workingDir = "/c/PCB";
  const std::string victim = testing::discIndex();
  b.m.fs.addFile("/outside/victim.bin", victim);
  b.m.fs.addFile("/etc/passwd", "root:x:0:0\n");
  b.m.fs.addFile("/c/PCB/PATHS.LST", "%C:\\CD\\ONE.IDX\r\n");
  b.m.fs.addFile("/c/PCB/CDROM.CFG",
                 crlf({"DISCS.LST", "", "", "A", "/etc/passwd", "1", "PATHS.LST"}));
  // The index name climbs above the drive's root and stays at C:\outside, where nothing exists
  // yet.
  b.discs(crlf({"1,DEF", "EVIL,..\\..\\outside\\victim.bin,VOL1.LBL"}));
  EXPECT_EQ(0, b.m.run(runRset, "CDROM /Q"));
  EXPECT_EQ(crlf({"Missing Index File: ..\\..\\outside\\victim.bin", "EVIL is OffLine.", "",
                  "PATHS.LST adjusted."}),
            b.m.console.out);
  EXPECT_EQ(victim, b.m.fs.contents("/outside/victim.bin"));
  EXPECT_EQ("root:x:0:0\n", b.m.fs.contents("/etc/passwd"));
  EXPECT_FALSE(b.m.fs.exists("/c/etc/passwd"));

  // On the drive, the same names do their work.
  b.m.fs.addFile("/c/outside/victim.bin", victim);
  b.m.console.out.clear();
  EXPECT_EQ(0, b.m.run(runRset, "CDROM /Q"));
  EXPECT_EQ("@@", pathLetters(b.m.fs.contents("/c/outside/victim.bin")));
  EXPECT_EQ(victim, b.m.fs.contents("/outside/victim.bin"));
}

// A path list that is the configuration, the disc list or a disc's index
// is refused; the other lists are still adjusted.
TEST(RsetTest, PathListThatIsAnInputIsRefused) {
  struct Case {
    const char* list;
    const char* file;
    const char* why;
  } cases[] = {
      {"C:\\PCB\\CDROM.CFG", "/c/PCB/CDROM.CFG", "it is the configuration file"},
      {"c:\\pcb\\discs.lst", "/c/PCB/DISCS.LST", "it is the disc list"},
      {"C:\\CD\\TWO.IDX", "/c/CD/TWO.IDX", "it is a disc's index"},
  };
  for (const Case& c : cases) {
    // Each case uses a fresh board. The first list names one of the tool's inputs and the second a
    // normal list.
    CdromBoard b;
    b.config("A", {c.list, "1", "C:\\PCB\\PATHS2.LST"});
    b.m.fs.addFile("/c/PCB/PATHS2.LST", "REM\r\n");
    std::string before = b.m.fs.contents(c.file);
    // The lowercase disc list name is matched through the resolved file.
    EXPECT_EQ(1, b.m.run(runRset, "C:\\PCB\\CDROM /Q")) << c.list;
    EXPECT_EQ(std::string("VORLA-RSET: cannot rewrite ") + c.list + ": " + c.why + "\n",
              b.m.console.err);
    // (a disc's index is stamped, not rewritten as a list)
    EXPECT_EQ(before.size(), b.m.fs.contents(c.file).size());
    EXPECT_EQ(std::string::npos, b.m.fs.contents(c.file).find('%'));
    EXPECT_NE(std::string::npos, b.m.console.out.find("C:\\PCB\\PATHS2.LST adjusted."));
  }
}

// The list is replaced through a link, keeps its mode, and a read-only one
// is left alone (as root too: the memory host has no owner).
TEST(RsetTest, PathListsThroughLinksAndReadOnly) {
  CdromBoard b;
  b.m.fs.addFile("/c/REAL/PATHS.LST", "REM\r\n");
  // The main list is a link to a file in another folder.
  b.m.fs.addLink("/c/PCB/PATHS.LST", "../REAL/PATHS.LST");
  b.m.fs.addFile("/c/PCB/PATHS2.LST", "REM\r\n");
  b.m.fs.setReadOnly("/c/PCB/PATHS2.LST", true);
  EXPECT_EQ(1, b.m.run(runRset, "C:\\PCB\\CDROM /Q"));
  // The link itself survives, and the file it points to holds the new text.
  EXPECT_TRUE(b.m.fs.isLink("/c/PCB/PATHS.LST"));
  EXPECT_EQ("REM\r\n%C:\\CD\\ONE.IDX\r\n%C:\\CD\\TWO.IDX\r\n",
            b.m.fs.contents("/c/REAL/PATHS.LST"));
  EXPECT_EQ("REM\r\n", b.m.fs.contents("/c/PCB/PATHS2.LST"));
  // The read-only list is refused before a working file is made, and the status 1 comes from it
  // alone.
  EXPECT_EQ("VORLA-RSET: cannot write C:\\PCB\\PATHS2.LST: Permission denied\n",
            b.m.console.err);
  EXPECT_FALSE(b.m.fs.exists("/c/PCB/PATHS2.BAK"));
  EXPECT_FALSE(b.m.fs.exists("/c/REAL/PATHS.BAK"));
}

}  // namespace
}  // namespace vorla
