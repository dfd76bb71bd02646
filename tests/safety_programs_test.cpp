// What the tools never do to a board on real files: touch a file off the
// drives for a name read from a file, replace a read-only file (as root
// too), replace a link instead of its file, leave a temporary file behind
// after a signal, or report a failed standard output without its reason.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "tests/fixtures.h"

namespace vorla {
namespace {

using testing::buildIndex;
using testing::buildSortedIndex;
using testing::crlf;
using testing::entry;
using testing::runProgram;

std::string unsortedIndex() {
  return buildIndex({entry("README.TXT", 0), entry("DOOM.ZIP", 1)},
                    {"C:\\FILES\\", "C:\\CD\\"});
}

int entriesIn(const std::string& folder) {
  return static_cast<int>(std::distance(std::filesystem::directory_iterator(folder),
                                        std::filesystem::directory_iterator()));
}

// The board: C: mapped to `board`, run from C:\PCB; `outside` lies beside it.
struct Board {
  Board() { drives = "VORLA_DRIVES='C=" + board.path() + "'"; }
  testing::ProgramRun run(const std::string& program, const std::string& args,
                          const std::string& input = {}) {
    return runProgram(program, args, board.file("pcb"), drives, input);
  }
  testing::TempFolder outside;
  testing::TempFolder board;
  std::string drives;
};

TEST(SafetyProgramTest, NamesFromFilesNeverLeaveTheDrive) {
  Board b;
  const std::string victim = unsortedIndex();
  b.outside.write("victim.bin", victim);
  std::string up = "..\\..\\" + std::filesystem::path(b.outside.path()).filename().string();
  // Host paths and ".." runs in the disc list and the configuration.
  b.board.write("pcb/discs.lst",
                crlf({"1,D", "EVIL," + up + "\\victim.bin,VOL1.LBL"}));
  b.board.write("pcb/cdrom.cfg", crlf({"DISCS.LST", b.outside.file("victim.bin"),
                                       b.outside.file("victim.bin"), "A",
                                       b.outside.file("victim.bin"), "0"}));
  testing::ProgramRun run = b.run("vorla-rset", "cdrom /q");
  EXPECT_EQ(0, run.status);
  EXPECT_EQ(crlf({"Missing Index File: " + up + "\\victim.bin", "EVIL is OffLine.", ""}),
            run.out);
  run = b.run("vorla-test", "cdrom status.txt 1 /q");
  EXPECT_EQ(1, run.status);
  EXPECT_NE(std::string::npos, run.err.find("No such file or directory"));
  EXPECT_EQ("", b.board.read("pcb/status.txt"));
  EXPECT_EQ(victim, b.outside.read("victim.bin"));
  EXPECT_EQ(1, entriesIn(b.outside.path()));

  // A listing list naming a host file.
  b.board.write("pcb/main.idx", buildSortedIndex({entry("A.ZIP", 0)}, {"C:\\"}));
  b.outside.write("files.dir", "VICTIM.ZIP   1  01-01-94  x\r\n");
  b.board.write("pcb/dirs.lst", b.outside.file("files.dir") + "\r\n");
  run = b.run("vorla-dirs", "main @dirs.lst /q");
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("VICTIM.ZIP   1  01-01-94  x\r\n", b.outside.read("files.dir"));
}

TEST(SafetyProgramTest, SelfDestroyingRunsAreRefused) {
  Board b;
  const std::string other = buildSortedIndex({entry("A.ZIP", 0)}, {"C:\\"});
  b.board.write("pcb/OTHER.IDX", other);
  testing::ProgramRun run = b.run("vorla-dirs", "OTHER OTHER.IDX /q");
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("VORLA-DIRS: cannot strip OTHER.IDX: it is one of the indexes\n", run.err);
  EXPECT_EQ(other, b.board.read("pcb/OTHER.IDX"));

  const std::string discs = crlf({"0,D"});
  b.board.write("pcb/DISCS.LST", discs);
  b.board.write("pcb/CDROM.CFG", crlf({"C:\\PCB\\DISCS.LST", "", "", "A", "CDROM.CFG", "0"}));
  run = b.run("vorla-test", "CDROM 'C:\\PCB\\DISCS.LST' /q");
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("VORLA-TEST: cannot write C:\\PCB\\DISCS.LST: it is the disc list\n", run.err);
  EXPECT_EQ(discs, b.board.read("pcb/DISCS.LST"));
  const std::string config = b.board.read("pcb/CDROM.CFG");
  run = b.run("vorla-rset", "CDROM /q");
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("VORLA-RSET: cannot rewrite CDROM.CFG: it is the configuration file\n", run.err);
  EXPECT_EQ(config, b.board.read("pcb/CDROM.CFG"));
}

// A file without a write bit is left alone, also by root.
TEST(SafetyProgramTest, ReadOnlyFilesAreLeftAlone) {
  Board b;
  b.board.write("pcb/MAIN.IDX", unsortedIndex());
  ::chmod(b.board.file("pcb/MAIN.IDX").c_str(), 0444);
  testing::ProgramRun run = b.run("vorla-sort", "main /q");
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("VORLA-SORT: cannot open MAIN.IDX: Permission denied\n", run.err);
  EXPECT_EQ(unsortedIndex(), b.board.read("pcb/MAIN.IDX"));

  // The merged output: refused at Y, the old one kept.
  b.board.write("pcb/CD.IDX", buildSortedIndex({entry("ZOO.ZIP", 0)}, {"D:\\"}));
  b.board.write("pcb/ALL.IDX", "old");
  ::chmod(b.board.file("pcb/ALL.IDX").c_str(), 0444);
  run = b.run("vorla-merg", "main cd all /q", "y");
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("VORLA-MERG: cannot replace ALL.IDX: Permission denied\n", run.err);
  EXPECT_EQ("old", b.board.read("pcb/ALL.IDX"));

  // A listing, and a copy that the kill step would delete.
  b.board.write("pcb/FILES.DIR", "DOOM.ZIP   1  01-01-94  x\r\n");
  ::chmod(b.board.file("pcb/FILES.DIR").c_str(), 0444);
  run = b.run("vorla-dirs", "cd files.dir /q");
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("DOOM.ZIP   1  01-01-94  x\r\n", b.board.read("pcb/FILES.DIR"));

  b.board.write("one.idx", buildSortedIndex({entry("DOOM.ZIP", 0)}, {"C:\\FILES\\"}));
  b.board.write("two.idx", buildSortedIndex({entry("DOOM.ZIP", 0)}, {"C:\\CD\\"}));
  b.board.write("files/doom.zip", "12345");
  b.board.write("cd/doom.zip", "12345");
  ::chmod(b.board.file("cd/doom.zip").c_str(), 0444);
  run = b.run("vorla-dups", "'C:\\ONE' 'C:\\TWO' /k3 /q");
  EXPECT_EQ(0, run.status);
  EXPECT_NE(std::string::npos, run.out.find("unable to delete!")) << run.out;
  EXPECT_TRUE(std::filesystem::exists(b.board.file("cd/doom.zip")));
}

// A link is written through: its file is replaced in its own folder, with
// its mode, and the link stays.
TEST(SafetyProgramTest, WritesGoThroughLinks) {
  Board b;
  b.board.write("pcb/MAIN.IDX", unsortedIndex());
  ::chmod(b.board.file("pcb/MAIN.IDX").c_str(), 0640);
  const bool root = ::geteuid() == 0;  // only root can give a file away
  if (root) {
    ASSERT_EQ(0, ::chown(b.board.file("pcb/MAIN.IDX").c_str(), 65534, 65534));
  }
  std::filesystem::create_symlink("pcb/MAIN.IDX", b.board.file("L.IDX"));
  testing::ProgramRun run = runProgram("vorla-sort", "L /q", b.board.path());
  EXPECT_EQ(0, run.status) << run.err;
  EXPECT_TRUE(std::filesystem::is_symlink(b.board.file("L.IDX")));
  EXPECT_EQ(buildSortedIndex({entry("README.TXT", 0), entry("DOOM.ZIP", 1)},
                             {"C:\\FILES\\", "C:\\CD\\"})
                .substr(128),
            b.board.read("pcb/MAIN.IDX").substr(128));
  struct stat st {};
  ::stat(b.board.file("pcb/MAIN.IDX").c_str(), &st);
  EXPECT_EQ(0640u, st.st_mode & 07777);
  if (root) {
    EXPECT_EQ(65534u, st.st_uid);
    EXPECT_EQ(65534u, st.st_gid);
  }
  EXPECT_EQ(2, entriesIn(b.board.path()));  // pcb and the link
  EXPECT_EQ(1, entriesIn(b.board.file("pcb")));
}

// SIGTERM while the common index is being written (the kill step waits for
// an answer): the temporary file goes with the process.
TEST(SafetyProgramTest, ASignalLeavesNoTemporaryFile) {
  Board b;
  b.board.write("one.idx", buildSortedIndex({entry("DOOM.ZIP", 0)}, {"C:\\FILES\\"}));
  b.board.write("two.idx", buildSortedIndex({entry("DOOM.ZIP", 0)}, {"C:\\CD\\"}));
  b.board.write("files/doom.zip", "12345");
  b.board.write("cd/doom.zip", "12345");
  b.board.write("COMMON.IDX", "old");
  const char* bin = std::getenv("VORLA_BIN");
  std::string script =
      "cd '" + b.board.path() + "' || exit 1\nmkfifo in || exit 1\n" + b.drives + " exec '" +
      (bin ? bin : "build/bin") + "/vorla-dups' one two /i /k /q <in >out 2>err &\n" +
      "exec 3>in\n" +
      "for i in $(seq 200); do grep -q 'Delete it' out && break; sleep 0.05; done\n" +
      "kill -TERM $!; wait $!; echo $? >status";
  b.outside.write("signal.sh", script + "\n");
  ASSERT_EQ(0, std::system(("bash '" + b.outside.file("signal.sh") + "'").c_str()));
  EXPECT_EQ("143\n", b.board.read("status"))  // ended by the signal
      << b.board.read("out") << b.board.read("err");
  EXPECT_EQ("old", b.board.read("COMMON.IDX"));
  for (const auto& e : std::filesystem::directory_iterator(b.board.path()))
    EXPECT_EQ(std::string::npos, e.path().filename().string().find(".tmp")) << e.path();
  EXPECT_TRUE(std::filesystem::exists(b.board.file("cd/doom.zip")));
}

TEST(SafetyProgramTest, StandardOutputFailureGivesTheSystemsReason) {
  Board b;
  b.board.write("pcb/MAIN.IDX", unsortedIndex());
  const char* bin = std::getenv("VORLA_BIN");
  std::string command = "cd '" + b.board.file("pcb") + "' && '" + (bin ? bin : "build/bin") +
                        "/vorla-list' main >/dev/full 2>'" + b.board.file("err") + "'";
  int raw = std::system(command.c_str());
  EXPECT_EQ(1, WEXITSTATUS(raw));
  EXPECT_EQ("VORLA-LIST: cannot write standard output: No space left on device\n",
            b.board.read("err"));
}

}  // namespace
}  // namespace vorla
