// VORLA-EDIT on a real terminal: tmux gives it a pseudo-terminal, keys go
// in with send-keys and the screen comes back with capture-pane.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "tests/fixtures.h"

namespace vorla {
namespace {

using testing::entry;

std::string shellOutput(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

bool haveTmux() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

// One tmux server of our own, ended with the test.
class Tmux {
 public:
  // The server's socket lies in a folder of our own, removed with it.
  Tmux() : socket_("'" + folder_.file("tmux") + "'") {}
  ~Tmux() { std::system(("tmux -S " + socket_ + " kill-server >/dev/null 2>&1").c_str()); }

  void start(const std::string& command, int columns, int rows) {
    std::string line = "tmux -S " + socket_ + " -f /dev/null new-session -d -x " +
                       std::to_string(columns) + " -y " + std::to_string(rows) +
                       " -s edit \"" + command + "\"";
    ASSERT_EQ(0, std::system(line.c_str())) << line;
  }
  std::string screen() {
    return shellOutput("tmux -S " + socket_ + " capture-pane -p -t edit 2>/dev/null");
  }
  void keys(const std::string& keys) {
    std::system(("tmux -S " + socket_ + " send-keys -t edit " + keys).c_str());
  }
  // Everything the program writes to the terminal from now on goes to
  // the file as well, so that its bells can be counted.
  void record(const std::string& file) {
    std::system(("tmux -S " + socket_ + " pipe-pane -o -t edit 'cat >>" + file + "'").c_str());
  }
  void resize(int columns, int rows) {
    std::system(("tmux -S " + socket_ + " resize-window -t edit -x " + std::to_string(columns) +
                 " -y " + std::to_string(rows))
                    .c_str());
  }
  // The screen once it shows the text, or "" after twenty seconds (a
  // loaded machine running the sanitizer build can be that slow).
  std::string waitFor(const std::string& text) {
    for (int i = 0; i < 400; ++i) {
      std::string s = screen();
      if (s.find(text) != std::string::npos) return s;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << "never shown: " << text << "\n" << screen();
    return "";
  }

 private:
  testing::TempFolder folder_;
  std::string socket_;
};

// The program runs from a script that leaves its process id in "pid", so
// that a test can signal it; `environment` goes before it (TERM=vt100).
std::string editCommand(const testing::TempFolder& board, const std::string& args,
                        const std::string& environment = "") {
  const char* bin = std::getenv("VORLA_BIN");
  std::string program = (bin ? std::string(bin) : std::string("build/bin")) + "/vorla-edit";
  char cwd[4096];
  if (program[0] != '/' && ::getcwd(cwd, sizeof cwd)) program = std::string(cwd) + "/" + program;
  board.write("run.sh",
              "echo $$ >pid\nexec env " + environment + " '" + program + "' " + args + "\n");
  // The terminal's settings before and after the run must be the same. The
  // shell survives a Ctrl-C by a trap; "\\$" keeps the status for the
  // inner shell.
  return "trap 'echo interrupted' INT; cd '" + board.path() +
         "' && stty -g >before && sh run.sh; s=\\$?; stty -g >after; echo EXIT=\\$s; sleep 30";
}

TEST(EditProgramTest, MenuChooserAndEscOnARealTerminal) {
  if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
  testing::TempFolder board;
  board.write("main.idx", testing::buildSortedIndex({entry("README.TXT", 0), entry("DOOM.ZIP", 1)},
                                                    {"C:\\FILES\\", "C:\\CDROM\\"}));
  board.write("OTHER.IDX", testing::buildIndex({}, {}));
  Tmux tmux;
  tmux.start(editCommand(board, "main"), 80, 25);
  std::string s = tmux.waitFor("4. Display Alphabetical Breakdown");
  EXPECT_NE(std::string::npos, s.find("[ Vorla-Edit Ver 1.20 ]"));
  EXPECT_NE(std::string::npos, s.find("Index File: MAIN.IDX             Files: 2"));
  EXPECT_NE(std::string::npos, s.find("╔═"));

  tmux.keys("1");
  s = tmux.waitFor("2 file(s) found");
  EXPECT_NE(std::string::npos, s.find("│ MAIN.IDX"));
  EXPECT_NE(std::string::npos, s.find("│ OTHER.IDX"));
  EXPECT_NE(std::string::npos, s.find("Use cursor keys to select file then press <ENTER>"));
  tmux.keys("Down Enter");
  s = tmux.waitFor("Index File: OTHER.IDX");
  tmux.keys("F4");
  s = tmux.waitFor("An alphabetical breakdown is as follows:");
  tmux.keys("x Escape");
  s = tmux.waitFor("EXIT=0");
  EXPECT_EQ(std::string::npos, s.find("Vorla-Edit Ver")) << s;
  EXPECT_EQ(board.read("before"), board.read("after"));
}

TEST(EditProgramTest, FileListAndPathListOnARealTerminal) {
  if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
  testing::TempFolder board;
  board.write("MAIN.IDX", testing::buildSortedIndex({entry("README.TXT", 0), entry("DOOM.ZIP", 1),
                                                     entry("MOON.ARC", 0)},
                                                    {"C:\\FILES\\", "C:\\CDROM"}));
  Tmux tmux;
  tmux.start(editCommand(board, "main"), 80, 25);
  tmux.waitFor("4. Display Alphabetical Breakdown");
  tmux.keys("2");
  tmux.waitFor("Edit Files");
  // F2 tags DOOM.ZIP, Alt-M jumps to MOON.ARC, which is renamed; F6 moves it.
  tmux.keys("F2");
  tmux.waitFor("Tagged: 1");
  tmux.keys("M-m C-x m o o n . z i p F6");
  std::string s = tmux.waitFor("MOON.ZIP░░░░  C:\\CDROM");
  EXPECT_NE(std::string::npos, s.find("    1■ DOOM.ZIP")) << s;
  // Esc alone: an Esc followed at once by a key is that key with Alt.
  tmux.keys("Escape");
  tmux.waitFor("1. Select .IDX File");
  tmux.keys("3");
  tmux.waitFor("Edit Paths");
  tmux.keys("C-x c : \\\\ o n e");
  tmux.waitFor("C:\\ONE░");
  tmux.keys("Escape");
  tmux.waitFor("1. Select .IDX File");
  tmux.keys("Escape");
  tmux.waitFor("EXIT=0");
  std::string bytes = board.read("MAIN.IDX");
  EXPECT_EQ("MOON    ZIP", bytes.substr(128 + 13, 11));
  EXPECT_EQ(1, bytes[128 + 13 + 11]);
  // Esc in the field kept the first path; the second got its "\".
  EXPECT_EQ(std::string("C:\\FILES\\") + std::string(55, '\0'), bytes.substr(128 + 39, 64));
  EXPECT_EQ(std::string("C:\\CDROM\\") + std::string(55, '\0'), bytes.substr(128 + 39 + 64, 64));
  EXPECT_EQ(board.read("before"), board.read("after"));
}

TEST(EditProgramTest, TooSmallTerminalAndSignalRestoreTheTerminal) {
  if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
  testing::TempFolder board;
  board.write("MAIN.IDX", testing::buildIndex({}, {}));
  {
    Tmux tmux;
    tmux.start(editCommand(board, "main"), 70, 20);
    std::string s = tmux.waitFor("EXIT=1");
    EXPECT_NE(std::string::npos,
              s.find("VORLA-EDIT: cannot open the screen: the terminal has 70 columns and 20"))
        << s;
    EXPECT_EQ(board.read("before"), board.read("after"));
  }
  {
    // A terminal that cannot place the cursor is refused at the start.
    Tmux tmux;
    tmux.start(editCommand(board, "main", "TERM=dumb"), 80, 25);
    std::string s = tmux.waitFor("EXIT=1");
    EXPECT_NE(std::string::npos,
              s.find("VORLA-EDIT: cannot open the screen: the terminal (TERM=dumb) cannot place"))
        << s;
  }
  {
    // SIGTERM ends the run with the terminal as it was.
    Tmux tmux;
    tmux.start(editCommand(board, "main"), 80, 25);
    tmux.waitFor("1. Select .IDX File");
    std::system(("kill -TERM " + board.read("pid")).c_str());
    std::string s = tmux.waitFor("EXIT=143");
    EXPECT_EQ(std::string::npos, s.find("Select .IDX File")) << s;
    EXPECT_EQ(board.read("before"), board.read("after"));
  }
}

// The number of bells in what the program wrote so far.
size_t bells(const testing::TempFolder& board) {
  std::string out = board.read("out");
  return static_cast<size_t>(std::count(out.begin(), out.end(), '\a'));
}

// Waits until the program has rung `n` bells.
void waitForBells(const testing::TempFolder& board, size_t n) {
  for (int i = 0; i < 400 && bells(board) < n; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(n, bells(board));
}

// Ctrl-C, Alt with keys that are no letter or digit, and keys nothing uses
// ring the bell and change nothing; Alt-; and Alt-' jump in the list.
TEST(EditProgramTest, KeysWithoutAUseOnlyRingTheBell) {
  if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
  testing::TempFolder board;
  board.write("MAIN.IDX", testing::buildSortedIndex(
                              {entry("ALPHA.ZIP", 0), entry("BETA.ZIP", 0), entry("ZULU.ZIP", 0)},
                              {"C:\\FILES\\"}));
  board.write("out", "");
  Tmux tmux;
  tmux.start(editCommand(board, "main"), 80, 25);
  tmux.record(board.file("out"));
  tmux.waitFor("1. Select .IDX File");
  size_t rung = 0;
  for (const char* key : {"C-c", "M-,", "M-/", "M-Up", "M-NPage", "S-Up", "S-Down", "S-Home",
                          "S-PPage", "C-DC", "KP5"}) {
    SCOPED_TRACE(key);
    tmux.keys(key);
    waitForBells(board, ++rung);
  }
  tmux.keys("4");
  tmux.waitFor("An alphabetical breakdown is as follows:");
  tmux.keys("x 2");
  tmux.waitFor("Edit Files");
  // A name being typed stays through a refused key and is written by Enter.
  tmux.keys("C-x a b M-, C-c");
  waitForBells(board, rung += 2);
  tmux.keys("Enter");
  tmux.waitFor("    1: AB");
  // Alt-' to the Z group, Alt-; back to the first entry; each is tagged.
  tmux.keys("-H 1b 27");
  tmux.keys("F2");
  tmux.keys("-H 1b 3b");
  tmux.keys("F2");
  std::string s = tmux.waitFor("Tagged: 2");
  EXPECT_NE(std::string::npos, s.find("    1■ AB")) << s;
  EXPECT_NE(std::string::npos, s.find("    3■ ZULU.ZIP")) << s;
  tmux.keys("Escape");
  tmux.waitFor("1. Select .IDX File");
  tmux.keys("Escape");
  tmux.waitFor("EXIT=0");
  EXPECT_EQ("AB      ", board.read("MAIN.IDX").substr(128, 8));
  EXPECT_EQ(rung, bells(board));
  EXPECT_EQ(board.read("before"), board.read("after"));
}

// Under a terminal description that does not name the F-keys, their
// sequences are refused keys, not an Esc that ends the run.
TEST(EditProgramTest, UnknownEscapeSequencesAreRefusedKeys) {
  if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
  testing::TempFolder board;
  board.write("MAIN.IDX", testing::buildIndex({entry("A", 0)}, {"C:\\"}));
  board.write("out", "");
  Tmux tmux;
  tmux.start(editCommand(board, "main", "TERM=vt100"), 80, 25);
  tmux.record(board.file("out"));
  tmux.waitFor("1. Select .IDX File");
  tmux.keys("F5");
  waitForBells(board, 1);
  tmux.keys("F9");
  waitForBells(board, 2);
  tmux.keys("4");
  tmux.waitFor("An alphabetical breakdown is as follows:");
  tmux.keys("x Escape");
  tmux.waitFor("EXIT=0");
}

// A terminal made too small shows why instead of a clipped screen, and
// the screen comes back whole once it is large enough.
TEST(EditProgramTest, ATerminalMadeTooSmallSaysSoUntilItIsLargeAgain) {
  if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
  testing::TempFolder board;
  board.write("MAIN.IDX", testing::buildIndex({entry("A", 0)}, {"C:\\"}));
  Tmux tmux;
  tmux.start(editCommand(board, "main"), 80, 25);
  tmux.waitFor("1. Select .IDX File");
  tmux.resize(60, 20);
  std::string s = tmux.waitFor("Vorla-Edit needs at least 80 x 25");
  EXPECT_NE(std::string::npos, s.find("The terminal has 60 columns and 20 rows;")) << s;
  EXPECT_EQ(std::string::npos, s.find("Select .IDX File")) << s;
  tmux.keys("4");  // refused while the screen cannot be shown
  tmux.resize(80, 25);
  s = tmux.waitFor("1. Select .IDX File");
  EXPECT_NE(std::string::npos, s.find("[ Vorla-Edit Ver 1.20 ]")) << s;
  EXPECT_NE(std::string::npos, s.find("Index File: MAIN.IDX")) << s;
  EXPECT_EQ(std::string::npos, s.find("needs at least")) << s;
  tmux.keys("4");
  tmux.waitFor("An alphabetical breakdown is as follows:");
  tmux.keys("x Escape");
  tmux.waitFor("EXIT=0");
  EXPECT_EQ(board.read("before"), board.read("after"));
}

}  // namespace
}  // namespace vorla
