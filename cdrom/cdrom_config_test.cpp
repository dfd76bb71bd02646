/*
 * Checks the configuration parser against each kind of line ending, early ends and odd counts.
 * Also checks the disc list's item rules and line skipping, and the drive probe over empty,
 * unmapped and missing drives, with fresh and shared folder listings.
 */
#include "cdrom/cdrom_config.h"

#include <gtest/gtest.h>

#include "tests/fixtures.h"

namespace vorla {
namespace {

using Lists = std::vector<std::string>;

// Every case yields the same three file names, and only the placement and lists vary. "main.lst "
// keeps its trailing blank because lines are taken whole, " 1 list" still counts as 1, and after
// Ctrl-Z nothing is read, so N is 0.
TEST(CdromConfigTest, LinesTakenWholeWithEveryLineEnd) {
  struct Case {
    const char* name;
    std::string bytes;
    IndexPlacement placement;
    Lists lists;
  } cases[] = {
      {"CR LF", "D.LST\r\nON.TPL\r\nOFF.TPL\r\na\r\nmain.lst \r\n2\r\nP1\r\nP2\r\nP3\r\n",
       IndexPlacement::kAfterFirstRun, {"main.lst ", "P1", "P2"}},
      {"CR only", "D.LST\rON.TPL\rOFF.TPL\rYes\rMAIN\r1\rP1", IndexPlacement::kTop,
       {"MAIN", "P1"}},
      {"LF only", "D.LST\nON.TPL\nOFF.TPL\nyes\nMAIN\n 1 list\nP1\n", IndexPlacement::kTop,
       {"MAIN", "P1"}},
      {"three lines", "D.LST\r\nON.TPL\r\nOFF.TPL\r\n", IndexPlacement::kEnd, {""}},
      {"Ctrl-Z ends the data", "D.LST\r\nON.TPL\r\nOFF.TPL\r\nA\r\nMAIN\r\n\x1a" "2\r\nP1\r\n",
       IndexPlacement::kAfterFirstRun, {"MAIN"}},
      {"N not a number", "D.LST\nON.TPL\nOFF.TPL\nN\nMAIN\nx\nP1\n", IndexPlacement::kEnd,
       {"MAIN"}},
      {"N negative: no list", "D.LST\nON.TPL\nOFF.TPL\n\nMAIN\n-1\nP1\n", IndexPlacement::kEnd,
       {}},
      {"N beyond the file", "D.LST\nON.TPL\nOFF.TPL\n\nMAIN\n3\nP1\n", IndexPlacement::kEnd,
       {"MAIN", "P1", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CdromConfig config = parseCdromConfig(c.bytes);
    EXPECT_EQ("D.LST", config.discListPath);
    EXPECT_EQ("ON.TPL", config.onlineTemplatePath);
    EXPECT_EQ("OFF.TPL", config.offlineTemplatePath);
    EXPECT_EQ(c.placement, config.placement);
    EXPECT_EQ(c.lists, config.pathLists);
  }
  CdromConfig empty = parseCdromConfig("");
  EXPECT_EQ("", empty.discListPath);
  EXPECT_EQ(Lists{""}, empty.pathLists);
}

// Quotes keep the comma inside a disc name. Blanks before an item are dropped, but blanks after it
// stay.
TEST(DiscListTest, ItemsRecordsAndShortLists) {
  DiscList list(
      "3, DEFG\r\n"
      "\"Night Owl, Vol 10\",C:\\CD\\NO10.IDX ,NO10\\FILES.BBS\r\n"
      "  Simtel ,C:\\CD\\SIM.IDX\r\nSIMTEL.TXT\n");
  EXPECT_EQ(3, list.count());
  EXPECT_EQ("DEFG", list.driveLetters());
  DiscRecord r = list.next();
  EXPECT_EQ("Night Owl, Vol 10", r.discName);
  EXPECT_EQ("C:\\CD\\NO10.IDX ", r.indexPath);  // the blank before the comma stays
  EXPECT_EQ("NO10\\FILES.BBS", r.probePath);
  r = list.next();  // one record over two lines
  EXPECT_EQ("Simtel ", r.discName);
  EXPECT_EQ("C:\\CD\\SIM.IDX", r.indexPath);
  EXPECT_EQ("SIMTEL.TXT", r.probePath);
  r = list.next();  // fewer records than the count
  EXPECT_EQ("", r.discName);
  EXPECT_EQ("", r.indexPath);
  EXPECT_EQ("", r.probePath);

  DiscList wide("70000,D\r\n");  // the count is 16-bit, signed
  EXPECT_EQ(static_cast<int16_t>(70000), wide.count());
  DiscList negative("-1,D\r\n");
  EXPECT_EQ(-1, negative.count());
  DiscList quoted("\"2\", DHEEE\r\n");  // the quotes come off, then the number
  EXPECT_EQ(2, quoted.count());
  EXPECT_EQ("DHEEE", quoted.driveLetters());
}

// After the header, two skipped lines pass over the A and B records even though those lines end
// differently, CR then LF.
TEST(DiscListTest, SkipLinesCountsLinesNotRecords) {
  DiscList list("3,D\rA,A.IDX,A\rB,B.IDX,B\nC,C.IDX,C\r\n");
  list.skipLines(2);
  EXPECT_EQ("C", list.next().discName);
  DiscList past("1,D\r\nA,A.IDX,A\r\n");
  // A skip count far beyond the data stops at the end, and the next record comes back empty.
  past.skipLines(30000);
  EXPECT_EQ("", past.next().discName);
}

TEST(FindDiscDriveTest, FirstDriveHoldingTheProbeWins) {
  // D: an empty drive; E and F: the disc; G: not mapped; H: mapped to a
  // folder that does not exist (an unmounted CD-ROM).
  testing::MemoryHost m({{'D', "/mnt/d"}, {'E', "/mnt/e"}, {'F', "/mnt/f"},
                         {'H', "/mnt/h"}});
  m.fs.addDirectory("/mnt/d");
  m.fs.addFile("/mnt/e/SIMTEL/readme.txt", "x");
  m.fs.addFile("/mnt/f/SIMTEL/README.TXT", "x");
  m.fs.addFile("/mnt/OUTSIDE", "x");
  // Order in the letters decides, not the drive. Lowercase letters and names match, and "1:E"
  // counts its two non-letters as positions. A bare folder, an empty probe and a name above the
  // drive's root all fail, while a leading backslash still finds the file.
  struct Case {
    const char* letters;
    const char* probe;
    int drive;
  } cases[] = {
      {"DEF", "SIMTEL\\README.TXT", 2}, {"FED", "SIMTEL\\README.TXT", 1},
      {"GHDF", "SIMTEL\\README.TXT", 4}, {"", "SIMTEL\\README.TXT", 0},
      {"dGe", "simtel/readme.txt", 3},   {"EE", "SIMTEL\\README.TXT", 1},
      {"1:E", "SIMTEL\\README.TXT", 3},  {"DGH", "SIMTEL\\README.TXT", 0},
      {"E", "", 0},                      {"E", "SIMTEL", 0},
      {"E", "..\\OUTSIDE", 0},           {"E", "\\SIMTEL\\README.TXT", 1},
  };
  // Each case alone, then all with one set of folder listings, as a run
  // of many discs looks them up.
  FolderListings shared;
  // Results must agree whether the listings are fresh or already filled by earlier cases.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.letters) + " " + c.probe);
    FolderListings own;
    EXPECT_EQ(c.drive, findDiscDrive(m.host, c.letters, c.probe, &own));
    EXPECT_EQ(c.drive, findDiscDrive(m.host, c.letters, c.probe, &shared));
  }
  // The probe never prints, not even for unmapped or missing drives.
  EXPECT_EQ("", m.console.out);
  EXPECT_EQ("", m.console.err);
}

}  // namespace
}  // namespace vorla
