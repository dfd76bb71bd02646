/*
 * Runs runStatus end to end on a CdromBoard fixture, where disc two's probe file sits on drive E:
 * and disc one's does not, and compares the page file, the console streams and the exit status.
 * The cases cover the list and single-disc modes that the disc number chooses, and how disc lists
 * and templates are split into lines. They also cover failures that must leave the old page or no
 * page, usage messages, refusals to write over an input, and fillTemplateLine on its own.
 */
#include "cdrom/status_tool.h"

#include <gtest/gtest.h>

#include <set>

#include "cdrom/cdrom_test_board.h"

namespace vorla {
namespace {

using testing::CdromBoard;
using testing::crlf;

// An empty number word becomes kEveryDisc and "-2" parses to a negative value, so both list every
// disc, offline ones included. "0" and "ALL" come out as zero, which is neither above nor below
// zero, so writeDiscLines prints only the online discs.
TEST(StatusToolTest, ListModes) {
  struct Case {
    const char* number;
    std::string page;
  } cases[] = {
      {"", crlf({"DISC ONE is OffLine.", "DISC TWO is OnLine in Drive E:"})},
      {"-2", crlf({"DISC ONE is OffLine.", "DISC TWO is OnLine in Drive E:"})},
      {"0", crlf({"DISC TWO is OnLine in Drive E:"})},
      {"ALL", crlf({"DISC TWO is OnLine in Drive E:"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    CdromBoard b;
    // With /q the console gets only the blank line from host.endLine(), and the output name is
    // used as given, with no extension added.
    EXPECT_EQ(0, b.m.run(runStatus, std::string("C:\\PCB\\CDROM c:\\status ") + c.number + " /q"));
    EXPECT_EQ("\r\n", b.m.console.out);
    EXPECT_EQ("", b.m.console.err);
    EXPECT_EQ(c.page, b.m.fs.contents("/c/STATUS"));  // no extension added
  }
  // The disc count on the first line is read even when it is quoted, so both records are listed.
  CdromBoard quoted;  // a quoted disc count counts
  quoted.discs(testing::crlf({"\"2\", \"DEF\"", "DISC ONE,C:\\CD\\ONE.IDX,ONE\\DISC.ONE",
                              "DISC TWO,C:\\CD\\TWO.IDX,TWO\\DISC.TWO"}));
  EXPECT_EQ(0, quoted.m.run(runStatus, "C:\\PCB\\CDROM C:\\STATUS.TXT /Q"));
  EXPECT_EQ(crlf({"DISC ONE is OffLine.", "DISC TWO is OnLine in Drive E:"}),
            quoted.m.fs.contents("/c/STATUS.TXT"));
  // With disc two's probe file gone no disc is online, and in mode 0 offline discs write nothing,
  // so the page is created but left empty.
  CdromBoard none;  // nothing mounted: an empty page
  SystemError err;
  ASSERT_TRUE(none.m.fs.remove("/e/TWO/DISC.TWO", &err));
  EXPECT_EQ(0, none.m.run(runStatus, "C:\\PCB\\CDROM C:\\STATUS.TXT 0 /Q"));
  EXPECT_EQ("", none.m.fs.contents("/c/STATUS.TXT"));
}

// A number above zero selects writeDiscPage. Disc two is online, so it gets the online template
// with only its first token filled. "+1x" reads as disc 1, and 9 runs past the list, which gives
// an empty name on the offline template.
TEST(StatusToolTest, SingleDiscPageFromTheTemplate) {
  struct Case {
    const char* number;
    std::string page;
  } cases[] = {
      {"2", crlf({"DISC TWO is here, @CDROM@!", "Enjoy."})},
      {"1", crlf({"Sorry, DISC ONE is out."})},
      {"+1x", crlf({"Sorry, DISC ONE is out."})},
      {"9", crlf({"Sorry,  is out."})},  // past the end of the list
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    CdromBoard b;
    EXPECT_EQ(0, b.m.run(runStatus, std::string("C:\\PCB\\CDROM C:\\PAGE.TXT ") + c.number + " /Q"));
    EXPECT_EQ(c.page, b.m.fs.contents("/c/PAGE.TXT"));
  }
}

// skipLines counts physical lines while next() takes a record's fields across line ends, so disc 2
// here is the line "ONE\DISC.ONE", whose text becomes the name. In the template, CR and LF each
// end a line and Ctrl-Z ends the text, and every line is written back with CRLF.
TEST(StatusToolTest, SingleDiscCountsLinesAndTemplatesOfEveryLineEnd) {
  CdromBoard b;
  // DISC ONE spread over two lines: disc number 2 now finds its tail.
  b.discs("2,DEF\nDISC ONE,C:\\CD\\ONE.IDX\nONE\\DISC.ONE\nDISC TWO,C:\\CD\\TWO.IDX,TWO\\DISC.TWO\n");
  b.m.fs.addFile("/c/PCB/OFFLINE.TPL", "[@CDROM@]\rline\nend\x1aignored");
  EXPECT_EQ(0, b.m.run(runStatus, "C:\\PCB\\CDROM C:\\PAGE.TXT 2 /Q"));
  EXPECT_EQ(crlf({"[ONE\\DISC.ONE]", "line", "end"}), b.m.fs.contents("/c/PAGE.TXT"));

  // The list mode over the same broken file still finds both discs, because one record there spans
  // two lines.
  EXPECT_EQ(0, b.m.run(runStatus, "C:\\PCB\\CDROM C:\\PAGE.TXT /Q"));
  EXPECT_EQ(crlf({"DISC ONE is OffLine.", "DISC TWO is OnLine in Drive E:"}),
            b.m.fs.contents("/c/PAGE.TXT"));
}

// Each block shows what one kind of failure does to the page already on disk.
TEST(StatusToolTest, FailuresLeaveNoHalfPage) {
  {
    SCOPED_TRACE("template missing: an empty page, reported");
    CdromBoard b;
    b.m.fs.addFile("/c/PAGE.TXT", "old page\r\n");
    SystemError err;
    ASSERT_TRUE(b.m.fs.remove("/c/PCB/ONLINE.TPL", &err));
    // The template error is reported only after the page was begun, so the status is 1 yet the
    // empty page is still committed over the old one.
    EXPECT_EQ(1, b.m.run(runStatus, "C:\\PCB\\CDROM C:\\PAGE.TXT 2 /Q"));
    EXPECT_EQ("", b.m.fs.contents("/c/PAGE.TXT"));
    EXPECT_EQ(0u, b.m.console.err.find("VORLA-TEST: cannot open C:\\PCB\\ONLINE.TPL: "));
  }
  {
    SCOPED_TRACE("disc list missing: no page");
    CdromBoard b;
    // A configuration that names a missing disc list fails in loadConfigAndDiscList, before the
    // page is begun, so no output file appears.
    b.m.fs.addFile("/c/PCB/CDROM.CFG", "C:\\PCB\\NONE.LST\r\n");
    EXPECT_EQ(1, b.m.run(runStatus, "C:\\PCB\\CDROM C:\\PAGE.TXT /Q"));
    EXPECT_EQ("\"C:\\PCB\\NONE.LST\" not found!\r\n", b.m.console.out);
    EXPECT_FALSE(b.m.fs.exists("/c/PAGE.TXT"));
  }
  {
    SCOPED_TRACE("full disk: the old page stays");
    CdromBoard b;
    b.m.fs.addFile("/c/PAGE.TXT", "old page\r\n");
    // Once the fixture's write limit of 3 is reached, the flush fails and the page is abandoned;
    // the file set shows the old page kept and no temporary file left behind.
    b.m.fs.failWritesAfter = 3;
    EXPECT_EQ(1, b.m.run(runStatus, "C:\\PCB\\CDROM C:\\PAGE.TXT /Q"));
    EXPECT_EQ("VORLA-TEST: cannot write C:\\PAGE.TXT: No space left on device\n",
              b.m.console.err);
    EXPECT_EQ("old page\r\n", b.m.fs.contents("/c/PAGE.TXT"));
    EXPECT_EQ((std::set<std::string>{"/c/CD/ONE.IDX", "/c/CD/TWO.IDX", "/c/PAGE.TXT",
                                     "/c/PCB/CDROM.CFG", "/c/PCB/DISCS.LST",
                                     "/c/PCB/OFFLINE.TPL", "/c/PCB/ONLINE.TPL",
                                     "/e/TWO/DISC.TWO"}),
              b.m.fs.fileNames());
  }
  {
    SCOPED_TRACE("output on a drive that does not exist");
    CdromBoard b;
    // F: is not mapped, so page.begin fails and the error is reported as a create failure.
    EXPECT_EQ(1, b.m.run(runStatus, "C:\\PCB\\CDROM F:\\PAGE.TXT /Q"));
    EXPECT_EQ("VORLA-TEST: cannot create F:\\PAGE.TXT: drive F: is not mapped\n",
              b.m.console.err);
  }
}

// With no configuration name the help block alone goes to the console, even under /Q, with status
// 2.
TEST(StatusToolTest, ErrorBlockAndMissingNames) {
  CdromBoard b;
  EXPECT_EQ(2, b.m.run(runStatus, "/Q"));
  EXPECT_EQ(crlf({"VORLA-TEST - no configuration file specified!", "",
                  "Syntax: VORLA-TEST ConfigFile OutputFile [CD-ROM] [/Q]", "",
                  "Where: ConfigFile = Drive:\\Path\\FileName of the configuration file.",
                  "       OutputFile = Drive:\\Path\\Filename of the output text file",
                  "       CD-ROM     = CD-ROM # to check for (0 = ALL Online CD-Rom's)", "",
                  "[/Q] supresses the header info from the output.", ""}),
            b.m.console.out);

  b.m.console.out.clear();
  // A configuration name with no output name fails before any file is read; /Q keeps the console
  // empty and the reason goes to the error stream.
  EXPECT_EQ(2, b.m.run(runStatus, "C:\\PCB\\CDROM /Q"));
  EXPECT_EQ("", b.m.console.out);
  EXPECT_EQ("VORLA-TEST: cannot write the status page: no output file named\n",
            b.m.console.err);

  b.m.console.out.clear();
  // Without /Q the header comes first, the bare name is reported with .CFG added, and no page is
  // created.
  EXPECT_EQ(1, b.m.run(runStatus, "C:\\PCB\\NONE C:\\PAGE.TXT"));
  EXPECT_EQ(0u, b.m.console.out.find("\r\nVorla-Test Version 1.00   (07/03/93)\r\n"
                                     "   Report CD-Rom ONLINE/OFFLINE Status to Users\r\n"));
  EXPECT_NE(std::string::npos, b.m.console.out.find("\r\n\r\n\"C:\\PCB\\NONE.CFG\" not found!\r\n"));
  EXPECT_FALSE(b.m.fs.exists("/c/PAGE.TXT"));
}

// Names in the configuration are data: a host path stays on the current
// drive; a page over one of its own inputs is refused before anything.
TEST(StatusToolTest, TemplatesStayOnTheDrivesAndThePageSparesItsInputs) {
  {
    // Disc 1 is offline, so its template is the host-style name from the configuration, which
    // fails to open. That failure comes after the page was begun, which leaves an empty page, and
    // the host file is untouched.
    CdromBoard b;
    b.m.fs.workingDir = "/c/PCB";
    b.m.fs.addFile("/etc/passwd", "root:x:0:0");
    b.m.fs.addFile("/c/PCB/CDROM.CFG",
                   crlf({"DISCS.LST", "ONLINE.TPL", "/etc/passwd", "A", "", "-1"}));
    EXPECT_EQ(1, b.m.run(runStatus, "CDROM PAGE.TXT 1 /Q"));
    EXPECT_EQ("VORLA-TEST: cannot open /etc/passwd: No such file or directory\n",
              b.m.console.err);
    EXPECT_EQ("", b.m.fs.contents("/c/PCB/PAGE.TXT"));
    EXPECT_EQ("root:x:0:0", b.m.fs.contents("/etc/passwd"));
  }
  {
    // page.begin fails with the permission error, so nothing replaces the read-only page.
    CdromBoard b;  // a read-only page stays as it is
    b.m.fs.addFile("/c/PAGE.TXT", "old page");
    b.m.fs.setReadOnly("/c/PAGE.TXT", true);
    EXPECT_EQ(1, b.m.run(runStatus, "C:\\PCB\\CDROM C:\\PAGE.TXT /Q"));
    EXPECT_EQ("VORLA-TEST: cannot create C:\\PAGE.TXT: Permission denied\n", b.m.console.err);
    EXPECT_EQ("old page", b.m.fs.contents("/c/PAGE.TXT"));
  }
  // Each output name resolves to one of the inputs, so sameFile refuses it before the page is
  // begun and no contents or file names change. The configuration is matched under its name with
  // .CFG added.
  struct Case {
    const char* output;
    const char* why;
  } cases[] = {
      {"C:\\PCB\\DISCS.LST", "it is the disc list"},
      {"C:\\PCB\\CDROM.CFG", "it is the configuration file"},
      {"C:\\PCB\\OFFLINE.TPL", "it is a template"},
  };
  for (const Case& c : cases) {
    CdromBoard b;
    std::set<std::string> before = b.m.fs.fileNames();
    std::string old = b.m.fs.contents("/c/PCB/DISCS.LST") + b.m.fs.contents("/c/PCB/CDROM.CFG") +
                      b.m.fs.contents("/c/PCB/OFFLINE.TPL");
    EXPECT_EQ(1, b.m.run(runStatus, std::string("C:\\PCB\\CDROM ") + c.output + " /Q"));
    EXPECT_EQ(std::string("VORLA-TEST: cannot write ") + c.output + ": " + c.why + "\n",
              b.m.console.err);
    EXPECT_EQ(old, b.m.fs.contents("/c/PCB/DISCS.LST") + b.m.fs.contents("/c/PCB/CDROM.CFG") +
                       b.m.fs.contents("/c/PCB/OFFLINE.TPL"));
    EXPECT_EQ(before, b.m.fs.fileNames());
  }
}

// The token match is case-sensitive, only the first occurrence is replaced, and an empty name
// simply removes the token.
TEST(StatusToolTest, OnlyTheFirstTokenOfALineIsReplaced) {
  EXPECT_EQ("a NAME b @CDROM@", fillTemplateLine("a @CDROM@ b @CDROM@", "NAME"));
  EXPECT_EQ("@cdrom@", fillTemplateLine("@cdrom@", "NAME"));
  EXPECT_EQ("", fillTemplateLine("@CDROM@", ""));
}

}  // namespace
}  // namespace vorla
