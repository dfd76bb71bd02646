// VORLA-EDIT on a real terminal: tmux gives it a pseudo-terminal, keys go
// in with send-keys and the screen comes back with capture-pane.
#include <gtest/gtest.h>
#include <unistd.h>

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
  // The screen once it shows the text, or "" after five seconds.
  std::string waitFor(const std::string& text) {
    for (int i = 0; i < 100; ++i) {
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

std::string editCommand(const testing::TempFolder& board, const std::string& args) {
  const char* bin = std::getenv("VORLA_BIN");
  std::string program = (bin ? std::string(bin) : std::string("build/bin")) + "/vorla-edit";
  // The terminal's settings before and after the run must be the same. The
  // shell survives the program's Ctrl-C by a trap; "\\$" keeps the status
  // for the inner shell.
  return "trap 'echo interrupted' INT; cd '" + board.path() + "' && stty -g >before && '" +
         program + "' " + args + "; s=\\$?; stty -g >after; echo EXIT=\\$s; sleep 30";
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
    Tmux tmux;
    tmux.start(editCommand(board, "main"), 80, 25);
    tmux.waitFor("1. Select .IDX File");
    tmux.keys("C-c");
    std::string s = tmux.waitFor("EXIT=130");
    EXPECT_EQ(std::string::npos, s.find("Select .IDX File")) << s;
    EXPECT_EQ(board.read("before"), board.read("after"));
  }
}

}  // namespace
}  // namespace vorla
