// VORLA-RSET and VORLA-TEST run as programs on a board on disk, with CD-ROM
// drives mapped to folders the way a sysop maps the mount points.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/fixtures.h"

namespace vorla {
namespace {

using testing::crlf;
using testing::runProgram;

// Both disc index files get these same bytes: two entries, one in each of two paths. After a run
// they differ only in the drive letters stamped into those paths.
std::string discIndex() {
  return testing::buildSortedIndex({testing::entry("A.ZIP", 0), testing::entry("B.ZIP", 1)},
                                   {"X:\\ONE\\", "X:\\TWO\\"});
}

// Reads the first byte of each of the two 64-byte path records that follow the 128-byte header and
// the 26 bytes of the two entries, so "EE" means both paths now start with E. A file too short to
// hold the second record's first byte gives "", so a truncated index fails the comparison instead
// of reading past its end.
std::string pathLetters(const std::string& index) {
  return index.size() < 128 + 26 + 65 ? "" : std::string{index[128 + 26], index[128 + 26 + 64]};
}

// C: the board, lower-case names on disk. D: an empty drive. E: DISC TWO.
// F: not mapped. G: DISC THREE, found only after F and E were tried.
struct Board {
  Board() {
    // The configuration's lines end in a bare CR. The second and third lines are the templates
    // that vorla-test fills in, with @CDROM@ replaced by the disc's name. The fifth and seventh
    // lines are the two path lists that vorla-rset rewrites.
    folder.write("c/pcb/cdrom.cfg",
                 "C:\\PCB\\DISCS.LST\rC:\\PCB\\ONLINE.TPL\rC:\\PCB\\OFFLINE.TPL\r"
                 "after\rC:\\PCB\\PATHS.LST\r1\rC:\\PCB\\PATHS2\r");
    // The first line gives the disc count and the drive letters searched, in the order D, F, E, G.
    // The quotes keep the comma in DISC ONE's name. DISC TWO's marker file lies in a subfolder, so
    // its disc is found only where TWO\TWO.DSC exists.
    folder.write("c/pcb/discs.lst",
                 "3, DFEG\n\"DISC ONE, vol 1\",C:\\CD\\ONE.IDX,ONE.DSC\n"
                 "DISC TWO,C:\\CD\\TWO.IDX,TWO\\TWO.DSC\n"
                 "DISC THREE,C:\\CD\\THREE.IDX,THREE.DSC\n");
    folder.write("c/cd/one.idx", discIndex());
    folder.write("c/cd/two.idx", discIndex());
    folder.write("c/cd/three.idx", discIndex());
    // The first list already names TWO.IDX between REM lines; the second names only MAIN.IDX.
    folder.write("c/pcb/paths.lst", "REM areas\n%C:\\PCB\\MAIN.IDX\n%C:\\CD\\TWO.IDX\nREM end\n");
    folder.write("c/pcb/paths2", "%C:\\PCB\\MAIN.IDX\n");
    folder.write("c/pcb/online.tpl", "@CDROM@ is ready.\r\n");
    folder.write("c/pcb/offline.tpl", "@CDROM@ is not in a drive.\r\n");
    folder.write("cd-e/two/two.dsc", "");
    folder.write("cd-g/THREE.DSC", "");
    ::mkdir(folder.file("cd-d").c_str(), 0755);
    // The map gives d in lower case and leaves F out, so F has no folder at all.
    drives = "VORLA_DRIVES='C=" + folder.file("c") + ";d=" + folder.file("cd-d") +
             ";E=" + folder.file("cd-e") + ";G=" + folder.file("cd-g") + "'";
  }
  testing::TempFolder folder;
  std::string drives;
};

TEST(RsetProgramTest, StampsIndexesAndRewritesPathLists) {
  Board b;
  ::chmod(b.folder.file("c/pcb/paths.lst").c_str(), 0640);
  // A lower-case configuration name without its .CFG extension is accepted.
  testing::ProgramRun run =
      runProgram("vorla-rset", "'c:\\pcb\\cdrom' /q", b.folder.path(), b.drives);
  EXPECT_EQ(0, run.status);
  EXPECT_EQ(crlf({"DISC ONE, vol 1 is OffLine.", "DISC TWO is OnLine in Drive E:",
                  "DISC THREE is OnLine in Drive G:", "", "C:\\PCB\\PATHS.LST adjusted.",
                  "C:\\PCB\\PATHS2 adjusted."}),
            run.out);
  EXPECT_EQ("", run.err);
  // The offline disc's paths are stamped with @, and each online disc's paths with its drive
  // letter.
  EXPECT_EQ("@@", pathLetters(b.folder.read("c/cd/one.idx")));
  EXPECT_EQ("EE", pathLetters(b.folder.read("c/cd/two.idx")));
  EXPECT_EQ("GG", pathLetters(b.folder.read("c/cd/three.idx")));
  // paths.lst gets all three disc indexes in the discs' order right after MAIN.IDX, in place of
  // its TWO.IDX line, and keeps its REM lines. paths2 gets only the two online discs.
  EXPECT_EQ(crlf({"REM areas", "%C:\\PCB\\MAIN.IDX", "%C:\\CD\\ONE.IDX", "%C:\\CD\\TWO.IDX",
                  "%C:\\CD\\THREE.IDX", "REM end"}),
            b.folder.read("c/pcb/paths.lst"));
  EXPECT_EQ(crlf({"%C:\\PCB\\MAIN.IDX", "%C:\\CD\\TWO.IDX", "%C:\\CD\\THREE.IDX"}),
            b.folder.read("c/pcb/paths2"));
  // The rewritten list keeps its 0640 mode, and no backup of either list is left, in lower or
  // upper case.
  struct stat st {};
  ASSERT_EQ(0, ::stat(b.folder.file("c/pcb/paths.lst").c_str(), &st));
  EXPECT_EQ(0640u, st.st_mode & 0777);
  EXPECT_FALSE(std::filesystem::exists(b.folder.file("c/pcb/paths.bak")));
  EXPECT_FALSE(std::filesystem::exists(b.folder.file("c/pcb/PATHS.BAK")));
  EXPECT_FALSE(std::filesystem::exists(b.folder.file("c/pcb/PATHS2.BAK")));

  // The disc moves from E to D: the next run follows it.
  std::filesystem::rename(b.folder.file("cd-e/two"), b.folder.file("cd-d/two"));
  run = runProgram("vorla-rset", "'C:\\PCB\\CDROM.CFG' /Q", b.folder.path(), b.drives);
  EXPECT_EQ(0, run.status);
  EXPECT_NE(std::string::npos, run.out.find("DISC TWO is OnLine in Drive D:\r\n"));
  EXPECT_EQ("DD", pathLetters(b.folder.read("c/cd/two.idx")));

  // Without the drive map every disc is offline, and nothing asks or waits.
  run = runProgram("vorla-rset", "'C:\\PCB\\CDROM' /Q", b.folder.path(),
                   "VORLA_DRIVES='C=" + b.folder.file("c") + "'");
  EXPECT_EQ(0, run.status);
  // A find result of 0 checks that the output begins with the three offline lines and a blank
  // line.
  EXPECT_EQ(0u, run.out.find(crlf({"DISC ONE, vol 1 is OffLine.", "DISC TWO is OffLine.",
                                   "DISC THREE is OffLine.", ""})));
  // With no disc online, paths2 holds only MAIN.IDX again.
  EXPECT_EQ(crlf({"%C:\\PCB\\MAIN.IDX"}), b.folder.read("c/pcb/paths2"));
}

TEST(RsetProgramTest, StatusesOfRefusalsAndMissingFiles) {
  Board b;
  testing::ProgramRun run = runProgram("vorla-rset", "", b.folder.path(), b.drives);
  EXPECT_EQ(2, run.status);
  EXPECT_NE(std::string::npos, run.out.find("VORLA-RSET - no configuration file specified!\r\n"));

  run = runProgram("vorla-rset", "'C:\\PCB\\NONE' /Q", b.folder.path(), b.drives);
  EXPECT_EQ(1, run.status);
  // A missing configuration gives status 1, and the message shows the name with .CFG added.
  EXPECT_EQ("\"C:\\PCB\\NONE.CFG\" not found!\r\n", run.out);

  // This configuration ends its lines in LF and names a list whose own name ends in .BAK. The run
  // refuses it with status 1, and the file keeps its content.
  b.folder.write("c/pcb/cdrom.cfg", "C:\\PCB\\DISCS.LST\n\n\n\nC:\\PCB\\PATHS.BAK\n");
  b.folder.write("c/pcb/paths.bak", "REM\n");
  run = runProgram("vorla-rset", "'C:\\PCB\\CDROM' /Q", b.folder.path(), b.drives);
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("VORLA-RSET: cannot rewrite C:\\PCB\\PATHS.BAK: the list is its own BAK-named "
            "file C:\\PCB\\PATHS.BAK\n",
            run.err);
  EXPECT_EQ("REM\n", b.folder.read("c/pcb/paths.bak"));
}

TEST(TestProgramTest, StatusPages) {
  Board b;
  testing::ProgramRun run =
      runProgram("vorla-test", "'C:\\PCB\\CDROM' 'c:\\status.txt' /Q", b.folder.path(), b.drives);
  EXPECT_EQ(0, run.status);
  EXPECT_EQ("\r\n", run.out);
  EXPECT_EQ(crlf({"DISC ONE, vol 1 is OffLine.", "DISC TWO is OnLine in Drive E:",
                  "DISC THREE is OnLine in Drive G:"}),
            b.folder.read("c/STATUS.TXT"));

  // A disc number of 0 lists only the online discs.
  run = runProgram("vorla-test", "'C:\\PCB\\CDROM' 'C:\\STATUS.TXT' 0 /Q", b.folder.path(),
                   b.drives);
  EXPECT_EQ(crlf({"DISC TWO is OnLine in Drive E:", "DISC THREE is OnLine in Drive G:"}),
            b.folder.read("c/STATUS.TXT"));

  // A disc number picks one disc and fills the online or offline template with its name.
  run = runProgram("vorla-test", "'C:\\PCB\\CDROM' 'C:\\DISC.TXT' 3 /Q", b.folder.path(),
                   b.drives);
  EXPECT_EQ(0, run.status);
  EXPECT_EQ("DISC THREE is ready.\r\n", b.folder.read("c/DISC.TXT"));
  run = runProgram("vorla-test", "'C:\\PCB\\CDROM' 'C:\\DISC.TXT' 1 /Q", b.folder.path(),
                   b.drives);
  EXPECT_EQ("DISC ONE, vol 1 is not in a drive.\r\n", b.folder.read("c/DISC.TXT"));

  // No stray temporary file is left next to the page.
  size_t files = 0;
  // STATUS.TXT and DISC.TXT are the only regular files here; cd and pcb are folders.
  for (auto& e : std::filesystem::directory_iterator(b.folder.file("c"))) files += e.is_regular_file();
  EXPECT_EQ(2u, files);

  run = runProgram("vorla-test", "'C:\\PCB\\NONE' 'C:\\X.TXT' /Q", b.folder.path(), b.drives);
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("\"C:\\PCB\\NONE.CFG\" not found!\r\n", run.out);
  // A run that fails on its configuration creates no page.
  EXPECT_FALSE(std::filesystem::exists(b.folder.file("c/X.TXT")));
}

}  // namespace
}  // namespace vorla
